-- Financial documents, their allocations and the accounting batches they were exported in.
-- APBatch_ID is 0 until a document is exported, so it carries no foreign key.

CREATE TABLE [APBatch] (
    [ID] {IDENTITY},
    [BaType] VARCHAR(50),
    [BaNumber] INTEGER NOT NULL,
    [BaDate] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Posted] SMALLINT NOT NULL DEFAULT 0,
    [PostDate] TIMESTAMP
);
CREATE INDEX [IX_APBatch_Number] ON [APBatch] ([BaNumber]);

CREATE TABLE [Rents] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [PaymentType_ID] INTEGER DEFAULT 0,
    [RentNum] VARCHAR(30) NOT NULL,
    [RentDate] TIMESTAMP,
    [DueDate] TIMESTAMP,
    [Amount] BIGINT NOT NULL DEFAULT 0,
    [Comment] VARCHAR(60),
    [Paid] SMALLINT NOT NULL DEFAULT 0,
    [Printed] SMALLINT NOT NULL DEFAULT 0,
    [APBatch_ID] INTEGER NOT NULL DEFAULT 0,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
-- One rent per tenant and month: the number is "<tenant number>-<MM><YY>".
CREATE UNIQUE INDEX [UX_Rents_RentNum] ON [Rents] ([RentNum]);
CREATE INDEX [IX_Rents_Tenancy] ON [Rents] ([Tenant_ID], [Unit_ID]);

CREATE TABLE [Charges] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [ChargeType_ID] INTEGER DEFAULT 0,
    [ChargeNum] VARCHAR(30) NOT NULL,
    [ChargeDate] TIMESTAMP,
    [DueDate] TIMESTAMP,
    [Amount] BIGINT NOT NULL DEFAULT 0,
    [Comment] VARCHAR(60),
    [Paid] SMALLINT NOT NULL DEFAULT 0,
    [Printed] SMALLINT NOT NULL DEFAULT 0,
    [APBatch_ID] INTEGER NOT NULL DEFAULT 0,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
CREATE UNIQUE INDEX [UX_Charges_ChargeNum] ON [Charges] ([ChargeNum]);
CREATE INDEX [IX_Charges_Tenancy] ON [Charges] ([Tenant_ID], [Unit_ID]);

CREATE TABLE [CreditNotes] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [CreditNumber] VARCHAR(30) NOT NULL,
    [CreditDate] TIMESTAMP,
    [Amount] BIGINT NOT NULL DEFAULT 0,
    [Comment] VARCHAR(60),
    [Applied] SMALLINT NOT NULL DEFAULT 0,
    [Printed] SMALLINT NOT NULL DEFAULT 0,
    [APBatch_ID] INTEGER NOT NULL DEFAULT 0,
    [APDocNum] VARCHAR(30),
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
CREATE UNIQUE INDEX [UX_CreditNotes_CreditNumber] ON [CreditNotes] ([CreditNumber]);
CREATE INDEX [IX_CreditNotes_Tenancy] ON [CreditNotes] ([Tenant_ID], [Unit_ID]);

CREATE TABLE [Prepayments] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [PaymentType_ID] INTEGER DEFAULT 0,
    [PrePayNumber] VARCHAR(30) NOT NULL,
    [PrePayDate] TIMESTAMP,
    [Amount] BIGINT NOT NULL DEFAULT 0,
    [Payor] VARCHAR(60),
    [Comment] VARCHAR(60),
    [BankCode] VARCHAR(10),
    [Complete] SMALLINT NOT NULL DEFAULT 0,
    [Printed] SMALLINT NOT NULL DEFAULT 0,
    [APBatch_ID] INTEGER NOT NULL DEFAULT 0,
    [APDocNum] VARCHAR(30),
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
CREATE UNIQUE INDEX [UX_Prepayments_PrePayNumber] ON [Prepayments] ([PrePayNumber]);
CREATE INDEX [IX_Prepayments_Tenancy] ON [Prepayments] ([Tenant_ID], [Unit_ID]);

-- Prepayments_ID and CreditNotes_ID name the document an Apply Document payment spends;
-- readers rely on 0, never Null, when there is none.
CREATE TABLE [Payments] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [TransType] SMALLINT NOT NULL DEFAULT 0,
    [PaymentType_ID] INTEGER DEFAULT 0,
    [PaymentNum] VARCHAR(30) NOT NULL,
    [PayDate] TIMESTAMP,
    [Amount] BIGINT NOT NULL DEFAULT 0,
    [Payor] VARCHAR(60),
    [Comment] VARCHAR(60),
    [Prepayments_ID] INTEGER NOT NULL DEFAULT 0,
    [CreditNotes_ID] INTEGER NOT NULL DEFAULT 0,
    [BankCode] VARCHAR(10),
    [Printed] SMALLINT NOT NULL DEFAULT 0,
    [APBatch_ID] INTEGER NOT NULL DEFAULT 0,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
CREATE UNIQUE INDEX [UX_Payments_PaymentNum] ON [Payments] ([PaymentNum]);
CREATE INDEX [IX_Payments_Tenancy] ON [Payments] ([Tenant_ID], [Unit_ID]);

-- One row per payment and document paid; the document columns not used hold 0.
CREATE TABLE [PaymentDetails] (
    [ID] {IDENTITY},
    [Payments_ID] INTEGER NOT NULL REFERENCES [Payments] ([ID]) ON DELETE CASCADE,
    [Rents_ID] INTEGER NOT NULL DEFAULT 0,
    [Charges_ID] INTEGER NOT NULL DEFAULT 0,
    [Prepayments_ID] INTEGER NOT NULL DEFAULT 0,
    [CreditNotes_ID] INTEGER NOT NULL DEFAULT 0,
    [AMOUNT] BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX [IX_PaymentDetails_Payment] ON [PaymentDetails] ([Payments_ID]);
CREATE INDEX [IX_PaymentDetails_Rent] ON [PaymentDetails] ([Rents_ID]);
CREATE INDEX [IX_PaymentDetails_Charge] ON [PaymentDetails] ([Charges_ID]);

-- One row per fiscal year; a month column is 1 once that month's rents were accepted.
CREATE TABLE [RentsDone] (
    [PMYear] VARCHAR(4) NOT NULL PRIMARY KEY,
    [January] SMALLINT DEFAULT 0,
    [February] SMALLINT DEFAULT 0,
    [March] SMALLINT DEFAULT 0,
    [April] SMALLINT DEFAULT 0,
    [May] SMALLINT DEFAULT 0,
    [June] SMALLINT DEFAULT 0,
    [July] SMALLINT DEFAULT 0,
    [August] SMALLINT DEFAULT 0,
    [September] SMALLINT DEFAULT 0,
    [October] SMALLINT DEFAULT 0,
    [November] SMALLINT DEFAULT 0,
    [December] SMALLINT DEFAULT 0
);
