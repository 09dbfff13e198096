-- Tables the custom statistics screens read besides their own: the rights catalogue that an item
-- can be bound to, and the filter items stored per form (for a statistic, per item name).
-- Every statement may run again on an existing database.

CREATE TABLE IF NOT EXISTS g_cfg_rightlist (
  RightID INT NOT NULL,
  RightName VARCHAR(100) NOT NULL DEFAULT '',
  Summary VARCHAR(500) NULL,
  RightClass INT NOT NULL DEFAULT 0,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RightID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_DBFilterField (
  RecID INT NOT NULL AUTO_INCREMENT,
  LogUser VARCHAR(50) NOT NULL DEFAULT '',
  FormName VARCHAR(255) NOT NULL,
  FilterName VARCHAR(255) NOT NULL,
  FilterSQL TEXT NULL,
  FilterType INT NOT NULL DEFAULT 0,
  FilterDesc TEXT NULL,
  FilterData TEXT NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_G_Cfg_DBFilterField_Form (FormName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
