-- Option lists: one table per list kind. Rows are retired through Active, never deleted,
-- so business rows keep pointing at them; 0 in a business column means none.

CREATE TABLE [Country] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Province] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Salutation] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Relationship] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [UnitType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [City] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Municipality] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Area] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [ClientType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [ProgramType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [ComplexType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [RentalType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Bank] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [Language] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [PaymentType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [WaterSupply] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [HeatingType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [MaritalStatus] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1,
    [SmallDed] SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE [NoticeType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE [ChargeType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1,
    [GLAccount] VARCHAR(45) DEFAULT '-1'
);

CREATE TABLE [MaintenanceType] (
    [ID] {IDENTITY},
    [Code] VARCHAR(20),
    [Name] VARCHAR(50),
    [Active] SMALLINT NOT NULL DEFAULT 1
);

-- Revenue account class (0-5) of each charge type; Null means none chosen.
CREATE TABLE [ChargeRevAccount] (
    [ChargeType_ID] INTEGER NOT NULL PRIMARY KEY REFERENCES [ChargeType] ([ID]) ON DELETE CASCADE,
    [RevAccount] SMALLINT
);
