-- Properties, units, offers and tenancies.

CREATE TABLE [Property] (
    [ID] {IDENTITY},
    -- May be filled in after the insert when numbering is automatic.
    [Number] VARCHAR(20),
    [Name] VARCHAR(50),
    [Address_ID] INTEGER DEFAULT 0,
    [Active] SMALLINT NOT NULL DEFAULT 1,
    [SingleUnit] SMALLINT NOT NULL DEFAULT 0,
    [UnitType_ID] INTEGER DEFAULT 0,
    [RentalType_ID] INTEGER DEFAULT 0,
    [ComplexType_ID] INTEGER DEFAULT 0,
    [ProgramType_ID] INTEGER DEFAULT 0,
    [City_ID] INTEGER DEFAULT 0,
    [Town_ID] INTEGER DEFAULT 0,
    [ClientType_ID] INTEGER DEFAULT 0,
    [Area_ID] INTEGER DEFAULT 0,
    [Municipality_ID] INTEGER DEFAULT 0,
    [TakeoverDate] TIMESTAMP DEFAULT '1899-12-31 00:00:00',
    [Floors] SMALLINT DEFAULT 1,
    [AssessedValue] BIGINT DEFAULT 0,
    [AssessDate] TIMESTAMP DEFAULT '1899-12-31 00:00:00',
    [Supervisor] VARCHAR(50),
    [MSPhone1] VARCHAR(20),
    [MSPhone2] VARCHAR(20),
    [MSEmail] VARCHAR(50),
    [MSAddress_ID] INTEGER DEFAULT 0,
    [Notes] VARCHAR(500),
    [AccRent] VARCHAR(30) DEFAULT '',
    [AccMaint] VARCHAR(30) DEFAULT '',
    [AccBadDebt] VARCHAR(30) DEFAULT '',
    [AccMisc] VARCHAR(30) DEFAULT '',
    [AccOther1] VARCHAR(30) DEFAULT '',
    [AccOther2] VARCHAR(30) DEFAULT '',
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
CREATE UNIQUE INDEX [UX_Property_Number] ON [Property] ([Number]);

CREATE TABLE [Unit] (
    [ID] {IDENTITY},
    [UnitNumber] VARCHAR(20) NOT NULL,
    [Address_ID] INTEGER DEFAULT 0,
    [Floor] SMALLINT DEFAULT 0,
    [Property_ID] INTEGER NOT NULL REFERENCES [Property] ([ID]),
    [Status] SMALLINT NOT NULL DEFAULT 0,
    [UOrder] INTEGER NOT NULL DEFAULT 0,
    [RentalType_ID] INTEGER DEFAULT 0,
    [UnitType_ID] INTEGER DEFAULT 0,
    [Rent] BIGINT DEFAULT 0,
    [PScale] BIGINT DEFAULT 0,
    [MScale] BIGINT DEFAULT 0,
    [DateAvail] TIMESTAMP DEFAULT '1899-12-31 00:00:00',
    [Notes] VARCHAR(400) DEFAULT '',
    [AccRent] VARCHAR(30) DEFAULT '',
    [AccMaint] VARCHAR(30) DEFAULT '',
    [AccBadDebt] VARCHAR(30) DEFAULT '',
    [AccMisc] VARCHAR(30) DEFAULT '',
    [AccOther1] VARCHAR(30) DEFAULT '',
    [AccOther2] VARCHAR(30) DEFAULT '',
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
-- Units are looked up by number within their property.
CREATE UNIQUE INDEX [UX_Unit_Number] ON [Unit] ([Property_ID], [UnitNumber]);

CREATE TABLE [PropertyAssets] (
    [ID] {IDENTITY},
    [Property_ID] INTEGER NOT NULL REFERENCES [Property] ([ID]),
    [Asset] VARCHAR(50),
    [SerialNum] VARCHAR(50),
    [Amount] BIGINT DEFAULT 0,
    [DatePurchase] TIMESTAMP DEFAULT '1899-12-31 00:00:00',
    [Comment] VARCHAR(100)
);

CREATE TABLE [OptionalFields] (
    [ID] {IDENTITY},
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1,
    [Required] SMALLINT DEFAULT 0,
    [FieldType] SMALLINT DEFAULT 0,
    [DataType] SMALLINT DEFAULT 0,
    -- Option list kind of a List field; -1 for none.
    [optList] SMALLINT DEFAULT -1,
    [optOrder] INTEGER DEFAULT 0,
    -- 0 property, 1 unit.
    [TableFrom] SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE [PropertyOptionalFields] (
    [ID] {IDENTITY},
    [OptionalFields_ID] INTEGER NOT NULL REFERENCES [OptionalFields] ([ID]),
    [Property_ID] INTEGER NOT NULL REFERENCES [Property] ([ID]) ON DELETE CASCADE,
    [FieldData1] SMALLINT DEFAULT 0,
    [FieldData2] VARCHAR(250) DEFAULT ''
);
CREATE UNIQUE INDEX [UX_PropertyOptionalFields] ON [PropertyOptionalFields] ([OptionalFields_ID], [Property_ID]);

CREATE TABLE [UnitOptionalFields] (
    [ID] {IDENTITY},
    [OptionalFields_ID] INTEGER NOT NULL REFERENCES [OptionalFields] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]) ON DELETE CASCADE,
    [FieldData1] SMALLINT DEFAULT 0,
    [FieldData2] VARCHAR(250) DEFAULT ''
);
CREATE UNIQUE INDEX [UX_UnitOptionalFields] ON [UnitOptionalFields] ([OptionalFields_ID], [Unit_ID]);

CREATE TABLE [Offer] (
    [ID] {IDENTITY},
    [Applicant_ID] INTEGER NOT NULL REFERENCES [Applicant] ([ID]) ON DELETE CASCADE,
    [Property_ID] INTEGER NOT NULL REFERENCES [Property] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [Status] SMALLINT NOT NULL DEFAULT 0,
    [StatusChange] TIMESTAMP,
    [OfferRent] BIGINT DEFAULT 0,
    [OfferDate] TIMESTAMP,
    [OfferExpires] TIMESTAMP,
    [DateAvail] TIMESTAMP,
    [ProMoveIn] TIMESTAMP,
    [Comment] VARCHAR(200),
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
CREATE INDEX [IX_Offer_Applicant] ON [Offer] ([Applicant_ID]);

CREATE TABLE [Tenant] (
    [ID] {IDENTITY},
    [TenantNumber] VARCHAR(20) NOT NULL,
    [PaymentType_ID] INTEGER DEFAULT 0,
    [ClientType_ID] INTEGER DEFAULT 0,
    [Bank_ID] INTEGER DEFAULT 0,
    [BkBranch] VARCHAR(20),
    [BkAccount] VARCHAR(50),
    [BkAccOwner] VARCHAR(50),
    [Notes] VARCHAR(200),
    [Exported] SMALLINT NOT NULL DEFAULT 0,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
-- The tenant number is also the accounting customer number.
CREATE UNIQUE INDEX [UX_Tenant_TenantNumber] ON [Tenant] ([TenantNumber]);

-- The tenancy; an applicant who became a tenant cannot be deleted while it exists.
CREATE TABLE [TenantUnit] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [Applicant_ID] INTEGER NOT NULL REFERENCES [Applicant] ([ID]),
    [TenDate] TIMESTAMP,
    [Status] SMALLINT NOT NULL DEFAULT 3,
    [StatusChange] TIMESTAMP,
    [IsMarketRent] SMALLINT DEFAULT 0,
    [StartDate] TIMESTAMP,
    [Rent] BIGINT DEFAULT 0,
    [MoveIn] TIMESTAMP,
    [MoveOut] TIMESTAMP,
    [MOReason] SMALLINT DEFAULT -1,
    [MODetail] VARCHAR(50),
    [FirstRent] BIGINT DEFAULT 0,
    [LastRent] BIGINT DEFAULT 0,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
-- Tenancy updates are keyed by tenant and unit.
CREATE UNIQUE INDEX [UX_TenantUnit] ON [TenantUnit] ([Tenant_ID], [Unit_ID]);
CREATE INDEX [IX_TenantUnit_Unit] ON [TenantUnit] ([Unit_ID]);

-- Rent schedule of a tenancy; an open end is Null or the empty date.
CREATE TABLE [UnitRent] (
    [ID] {IDENTITY},
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [Rent] BIGINT DEFAULT 0,
    [StartDate] TIMESTAMP,
    [EndDate] TIMESTAMP
);
CREATE INDEX [IX_UnitRent_Tenancy] ON [UnitRent] ([Tenant_ID], [Unit_ID]);

-- Payment plan of a tenancy.
CREATE TABLE [UnitPayment] (
    [ID] {IDENTITY},
    [Unit_ID] INTEGER NOT NULL REFERENCES [Unit] ([ID]),
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    [PaymentType_ID] INTEGER NOT NULL DEFAULT 0,
    [DueDay] SMALLINT DEFAULT 0,
    [Amount] BIGINT DEFAULT 0,
    [PayDay] SMALLINT DEFAULT 0,
    [StartDate] TIMESTAMP DEFAULT '1899-12-31 00:00:00',
    [EndDate] TIMESTAMP DEFAULT '1899-12-31 00:00:00'
);
CREATE INDEX [IX_UnitPayment_Tenancy] ON [UnitPayment] ([Tenant_ID], [Unit_ID]);

CREATE TABLE [Notice] (
    [ID] {IDENTITY},
    [Tenant_ID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]),
    -- Not written when a notice is added, so it may be Null.
    [Unit_ID] INTEGER,
    [NoticeType_ID] INTEGER DEFAULT 0,
    [DateGiven] TIMESTAMP,
    [DateInEffect] TIMESTAMP,
    [Comment] VARCHAR(250),
    [Printed] SMALLINT DEFAULT 0
);

-- A tenant's monthly amounts on top of the base rent.
CREATE TABLE [RentDetail] (
    [RentDetID] {IDENTITY},
    [TenantID] INTEGER NOT NULL REFERENCES [Tenant] ([ID]) ON DELETE CASCADE,
    [ChargeTypeName] VARCHAR(50),
    [Amount] BIGINT DEFAULT 0
);
CREATE INDEX [IX_RentDetail_Tenant] ON [RentDetail] ([TenantID]);
