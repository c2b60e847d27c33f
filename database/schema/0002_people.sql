-- Persons, applicants and their households.
-- Pointer columns into option lists and Address hold 0 for none, so they carry no foreign key.

CREATE TABLE [Address] (
    [ID] {IDENTITY},
    [Street1] VARCHAR(60),
    [Street2] VARCHAR(60),
    [City_ID] INTEGER DEFAULT 0,
    [Province_ID] INTEGER DEFAULT 0,
    [PostalCode] VARCHAR(10),
    [Country_ID] INTEGER DEFAULT 0,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);

CREATE TABLE [Contact] (
    [ID] {IDENTITY},
    [LastName] VARCHAR(50),
    [FirstName] VARCHAR(50),
    [MiddleName] VARCHAR(50),
    [Salutation_ID] INTEGER DEFAULT 0,
    [MaritalStatus_ID] INTEGER DEFAULT 0,
    [Address_ID] INTEGER DEFAULT 0,
    [Phone1] VARCHAR(20),
    [Phone2] VARCHAR(20),
    [Email] VARCHAR(50),
    [DOB] TIMESTAMP,
    [Gender] SMALLINT DEFAULT 0,
    [SIN] VARCHAR(15),
    [Pref_Language_ID] INTEGER DEFAULT 0,
    [Spok_Language_ID] INTEGER DEFAULT 0,
    [Writ_Language_ID] INTEGER DEFAULT 0,
    [Occupation] VARCHAR(50),
    [Employer] VARCHAR(50),
    [EmpPhone] VARCHAR(20),
    [EmpContact] VARCHAR(50),
    [DriversLic] VARCHAR(50),
    [VehModel] VARCHAR(50),
    [VehColour] VARCHAR(50),
    [VehLicence] VARCHAR(50),
    [Veh_Province_ID] INTEGER DEFAULT 0,
    [ODSP] SMALLINT DEFAULT 0,
    [OW] SMALLINT DEFAULT 0,
    [Indiv] VARCHAR(20),
    -- -1 is a stored value (none), so the column is signed.
    [OWType] SMALLINT DEFAULT -1,
    [RentCalculation] SMALLINT,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);

CREATE TABLE [Applicant] (
    [ID] {IDENTITY},
    -- Filled in after the insert when numbering is automatic.
    [AppNumber] VARCHAR(20),
    [Contact_ID] INTEGER NOT NULL REFERENCES [Contact] ([ID]),
    [AccpacID] VARCHAR(20),
    [AppDate] TIMESTAMP,
    [AppTime] TIMESTAMP,
    [Status] SMALLINT NOT NULL DEFAULT 0,
    [StatusChange] TIMESTAMP,
    [MarketRent] SMALLINT DEFAULT 0,
    [OffersMade] INTEGER NOT NULL DEFAULT 0,
    [Notes] VARCHAR(200),
    [Modified] SMALLINT DEFAULT 0,
    [Supportive] SMALLINT DEFAULT 0,
    [Accessible] SMALLINT DEFAULT 0,
    [Pets] SMALLINT DEFAULT 0,
    [Parking] SMALLINT DEFAULT 0,
    [Citizen] SMALLINT DEFAULT 0,
    [Bank_ID] INTEGER DEFAULT 0,
    [BkBranch] VARCHAR(20),
    [BkAccount] VARCHAR(50),
    [BkAccOwner] VARCHAR(50),
    [WL_Municipality] VARCHAR(50),
    [WL_Property] VARCHAR(50),
    [WL_UnitType] VARCHAR(50),
    [ClientType_ID] INTEGER DEFAULT 0,
    [WL_Priority] SMALLINT,
    [WL_Floor] SMALLINT DEFAULT 0,
    [WL_MoveIn] TIMESTAMP DEFAULT '1899-12-31 00:00:00',
    -- The accepted offer; 0 while there is none.
    [Offer_ID] INTEGER NOT NULL DEFAULT 0,
    [OpenBal] BIGINT DEFAULT 0,
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20),
    [Maintained] TIMESTAMP,
    [MaintainedBy] VARCHAR(20)
);
CREATE UNIQUE INDEX [UX_Applicant_AppNumber] ON [Applicant] ([AppNumber]);

CREATE TABLE [CoApplicant] (
    [ID] {IDENTITY},
    [Applicant_ID] INTEGER NOT NULL REFERENCES [Applicant] ([ID]) ON DELETE CASCADE,
    [Contact_ID] INTEGER NOT NULL REFERENCES [Contact] ([ID]) ON DELETE CASCADE,
    [Relationship_ID] INTEGER DEFAULT 0,
    [Dependant] SMALLINT NOT NULL DEFAULT 0,
    [MoveIn] TIMESTAMP,
    [MoveOut] TIMESTAMP DEFAULT '1899-12-31 00:00:00'
);
CREATE INDEX [IX_CoApplicant_Applicant] ON [CoApplicant] ([Applicant_ID]);

CREATE TABLE [EmergencyContact] (
    [ID] {IDENTITY},
    [Applicant_ID] INTEGER NOT NULL REFERENCES [Applicant] ([ID]) ON DELETE CASCADE,
    [Name] VARCHAR(50),
    [Relationship_ID] INTEGER DEFAULT 0,
    [Phone1] VARCHAR(20),
    [Phone2] VARCHAR(20),
    [Comment] VARCHAR(50)
);

CREATE TABLE [References] (
    [ID] {IDENTITY},
    [Applicant_ID] INTEGER NOT NULL REFERENCES [Applicant] ([ID]) ON DELETE CASCADE,
    [Name] VARCHAR(50),
    [Phone] VARCHAR(20),
    [Email] VARCHAR(50),
    [Checked] SMALLINT DEFAULT 0,
    [DateChecked] TIMESTAMP,
    [Comment] VARCHAR(50)
);

CREATE TABLE [IncomeField] (
    [ID] {IDENTITY},
    [FieldName] VARCHAR(50),
    [Type] SMALLINT,
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Income] (
    [ID] {IDENTITY},
    [Contact_ID] INTEGER NOT NULL REFERENCES [Contact] ([ID]) ON DELETE CASCADE,
    [IncomeField_ID] INTEGER NOT NULL REFERENCES [IncomeField] ([ID]),
    [IncomeData] BIGINT,
    [Applicant_ID] INTEGER NOT NULL REFERENCES [Applicant] ([ID]) ON DELETE CASCADE
);
CREATE INDEX [IX_Income_Contact] ON [Income] ([Contact_ID]);

CREATE TABLE [DeletedApplicants] (
    [ID] {IDENTITY},
    [ApplNumber] VARCHAR(20),
    [Deleted] TIMESTAMP,
    [DeletedBy] VARCHAR(50),
    [Entered] TIMESTAMP,
    [EnteredBy] VARCHAR(20)
);

-- Outstanding accounting documents of an applicant mapped to an existing customer.
CREATE TABLE [OpeningInvoices] (
    [ID] {IDENTITY},
    [Applicant_ID] INTEGER NOT NULL REFERENCES [Applicant] ([ID]) ON DELETE CASCADE,
    [DocumentNum] VARCHAR(50) NOT NULL,
    [DocDate] TIMESTAMP,
    [DueDate] TIMESTAMP,
    [Amount] BIGINT DEFAULT 0,
    [OriginalAmt] BIGINT DEFAULT 0,
    [Transfer] SMALLINT DEFAULT 0,
    [IsRent] SMALLINT DEFAULT 0
);
CREATE UNIQUE INDEX [UX_OpeningInvoices_Document] ON [OpeningInvoices] ([Applicant_ID], [DocumentNum]);
