-- User-written statistics: the items with their statements and the saved column layout of each
-- item's result. Every statement may run again on an existing database.

CREATE TABLE IF NOT EXISTS G_Cfg_MySta (
  ItemID INT NOT NULL,
  ItemName VARCHAR(255) NOT NULL,
  sSQL MEDIUMTEXT NULL,
  RightID INT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  RecordCount INT NOT NULL DEFAULT 30,
  isParamIn INT NOT NULL DEFAULT 0,
  OrderText VARCHAR(500) NULL,
  bTest TINYINT NOT NULL DEFAULT 0,
  bPaging TINYINT NOT NULL DEFAULT 0,
  pageRows INT NOT NULL DEFAULT 0,
  PRIMARY KEY (ItemID),
  UNIQUE KEY UK_G_Cfg_MySta_ItemName (ItemName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_MyStaColCfg (
  RecID INT NOT NULL AUTO_INCREMENT,
  ItemID INT NOT NULL,
  FieldName VARCHAR(255) NOT NULL,
  ColWidth INT NOT NULL DEFAULT 80,
  PRIMARY KEY (RecID),
  KEY IX_G_Cfg_MyStaColCfg_ItemID (ItemID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
