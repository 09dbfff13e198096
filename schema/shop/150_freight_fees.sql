-- Freight fees: templates bound to warehouses, their destination areas (a province with an
-- optional list of its cities, or a foreign country), fee rules and supplementary (flat fee)
-- rules per area and logistics company by weight range and optional effective period, and the
-- change log. Weights are grams; a range is open at the start and closed at the end.
-- Every statement may run again on an existing database.

CREATE TABLE IF NOT EXISTS g_cfg_logisticfeeTemplate (
  LogFTmplID   INT NOT NULL AUTO_INCREMENT,
  TemplateName VARCHAR(100) NOT NULL,
  WareHouseIDs VARCHAR(1000) NOT NULL DEFAULT '',
  Remark       VARCHAR(500) NOT NULL DEFAULT '',
  OrderPos     INT NOT NULL DEFAULT 0,
  PRIMARY KEY (LogFTmplID),
  UNIQUE KEY UK_LogisticFeeTemplate_Name (TemplateName),
  KEY IX_LogisticFeeTemplate_Order (OrderPos, LogFTmplID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The default template is never deleted; its name is what marks it.
INSERT IGNORE INTO g_cfg_logisticfeeTemplate (LogFTmplID, TemplateName, WareHouseIDs, Remark, OrderPos)
VALUES (1, '默认模板', '', '', 0);

-- AreaID comes from CreateIDByName (the editor, the batch add and the imports share it), so it
-- carries no AUTO_INCREMENT. byName holds the province's cities separated by ','; empty = every
-- city. A foreign area has an empty Province and names its Country.
CREATE TABLE IF NOT EXISTS G_Cfg_LogisticFeeArea (
  AreaID     INT NOT NULL,
  LogFTmplID INT NOT NULL,
  Province   VARCHAR(50) NOT NULL DEFAULT '',
  byName     VARCHAR(4000) NOT NULL DEFAULT '',
  Country    VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (AreaID),
  KEY IX_LogisticFeeArea_Template (LogFTmplID, Province),
  KEY IX_LogisticFeeArea_Country (LogFTmplID, Country)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Fee rules: first weight and its fee, then a fee per continued-weight step. Both period ends
-- NULL = always effective.
CREATE TABLE IF NOT EXISTS G_Cfg_LogisticFee (
  RecID       INT NOT NULL AUTO_INCREMENT,
  LogisticID  INT NOT NULL,
  AreaID      INT NOT NULL,
  BeginWeight DECIMAL(18,4) NOT NULL DEFAULT 0,
  EndWeight   DECIMAL(18,4) NOT NULL DEFAULT 0,
  Weight1     DECIMAL(18,4) NOT NULL DEFAULT 0,
  Fee         DECIMAL(18,4) NOT NULL DEFAULT 0,
  Weight2     DECIMAL(18,4) NOT NULL DEFAULT 0,
  Fee2        DECIMAL(18,4) NOT NULL DEFAULT 0,
  begintime   DATETIME NULL,
  endtime     DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY IX_LogisticFee_AreaLogistic (AreaID, LogisticID, BeginWeight),
  KEY IX_LogisticFee_Logistic (LogisticID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Supplementary rules: a flat fee for the weight range Weight1 < w <= Weight2.
CREATE TABLE IF NOT EXISTS G_Cfg_LogisticFeeExtra (
  RecID      INT NOT NULL AUTO_INCREMENT,
  LogisticID INT NOT NULL,
  AreaID     INT NOT NULL,
  Weight1    DECIMAL(18,4) NOT NULL DEFAULT 0,
  Weight2    DECIMAL(18,4) NOT NULL DEFAULT 0,
  Fee        DECIMAL(18,4) NOT NULL DEFAULT 0,
  begintime  DATETIME NULL,
  endtime    DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY IX_LogisticFeeExtra_AreaLogistic (AreaID, LogisticID, Weight1),
  KEY IX_LogisticFeeExtra_Logistic (LogisticID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE OR REPLACE VIEW V_LogisticFeeCfg AS
SELECT f.RecID, f.LogisticID, f.AreaID, f.BeginWeight, f.EndWeight, f.Weight1, f.Fee, f.Weight2, f.Fee2,
       f.begintime, f.endtime, a.LogFTmplID, a.Province, a.byName, a.Country,
       IFNULL(l.Name, '') AS LogisticName
FROM G_Cfg_LogisticFee f
JOIN G_Cfg_LogisticFeeArea a ON a.AreaID = f.AreaID
LEFT JOIN G_Cfg_LogisticList l ON l.LogisticID = f.LogisticID;

CREATE OR REPLACE VIEW v_logisticfeeextracfg AS
SELECT e.RecID, e.LogisticID, e.AreaID, e.Weight1, e.Weight2, e.Fee, e.begintime, e.endtime,
       a.LogFTmplID, a.Province, a.byName, a.Country, IFNULL(l.Name, '') AS LogisticName
FROM G_Cfg_LogisticFeeExtra e
JOIN G_Cfg_LogisticFeeArea a ON a.AreaID = e.AreaID
LEFT JOIN G_Cfg_LogisticList l ON l.LogisticID = e.LogisticID;

-- Change log: LogType 0 = template log (ID NULL), 1 = area log (ID = AreaID).
CREATE TABLE IF NOT EXISTS g_cfg_logisticfee_log (
  RecID     BIGINT NOT NULL AUTO_INCREMENT,
  ID        INT NULL,
  LogType   INT NOT NULL DEFAULT 0,
  Operator  VARCHAR(50) NOT NULL DEFAULT '',
  LogDetail TEXT NULL,
  LogTime   DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (RecID),
  KEY IX_LogisticFeeLog_Area (LogType, ID, LogTime),
  KEY IX_LogisticFeeLog_Time (LogTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
