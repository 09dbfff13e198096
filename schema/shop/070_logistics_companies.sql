-- Partner logistics companies (kept by the host; every freight, area-rule, advice and interception
-- setting of this module refers to them by LogisticID), the platforms' logistics dictionary their
-- codes join to, and the shared id lists that rules of many kinds hang on a key by UseType.
-- Every statement may run again.

CREATE TABLE IF NOT EXISTS G_Cfg_LogisticList (
  LogisticID INT NOT NULL AUTO_INCREMENT,
  Name VARCHAR(100) NOT NULL DEFAULT '',
  LogisticCode VARCHAR(50) NOT NULL DEFAULT '',
  LogisticType VARCHAR(50) NULL,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (LogisticID),
  KEY ix_logisticlist_code (LogisticCode),
  KEY ix_logisticlist_name (Name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Sys_GlobalLogistic (
  LogisticCode VARCHAR(50) NOT NULL,
  LogisticName VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (LogisticCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Long id lists of a rule: MainID is the rule's key, UseType tells the rule kind (and, within a
-- kind, the list: shops, warehouses, companies ...), ID the listed item, StrValue a text tag or
-- value where the kind needs one.
CREATE TABLE IF NOT EXISTS g_cfg_businessidinfo (
  RecID BIGINT NOT NULL AUTO_INCREMENT,
  MainID BIGINT NOT NULL,
  ID BIGINT NOT NULL DEFAULT 0,
  UseType INT NOT NULL DEFAULT 0,
  StrValue VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY ix_businessidinfo_main (MainID, UseType),
  KEY ix_businessidinfo_type (UseType, ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
