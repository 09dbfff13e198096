-- Shop database: system tables, system rules, dictionary, logs, shops and the shipping map.
-- Every statement may run again on an existing database.

CREATE TABLE IF NOT EXISTS G_Sys_IDGenerator (
  TableName VARCHAR(64) NOT NULL,
  KeyField VARCHAR(64) NOT NULL,
  LastID BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (TableName, KeyField)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_Sys (
  CfgKey VARCHAR(50) NOT NULL,
  CfgValue VARCHAR(2000) NULL,
  CfgType INT NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NULL,
  ModifyTime DATETIME NULL,
  PRIMARY KEY (CfgKey)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_SysRule (
  RecID INT NOT NULL AUTO_INCREMENT,
  RuleName VARCHAR(100) NULL,
  RuleType VARCHAR(100) NULL,
  RuleKey VARCHAR(100) NULL,
  RuleValue VARCHAR(2000) NULL,
  RuleRemark VARCHAR(500) NULL,
  PRIMARY KEY (RecID),
  KEY IX_SysRule_Type (RuleType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_SysRuleExtDetail (
  RecID INT NOT NULL AUTO_INCREMENT,
  BillID INT NOT NULL DEFAULT 0,
  RuleType VARCHAR(100) NULL,
  RuleKey VARCHAR(100) NULL,
  RuleValue VARCHAR(2000) NULL,
  Pri INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_SysRuleExtDetail_Bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_dict (
  RecID INT NOT NULL AUTO_INCREMENT,
  DictType VARCHAR(100) NULL,
  DictKey VARCHAR(100) NULL,
  DictValue VARCHAR(500) NULL,
  Reserved1 VARCHAR(500) NULL,
  Reserved2 VARCHAR(500) NULL,
  Reserved3 VARCHAR(500) NULL,
  Reserved4 VARCHAR(500) NULL,
  Reserved5 VARCHAR(500) NULL,
  Remark VARCHAR(500) NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_Dict_Type (DictType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Sys_Keylog (
  RecID INT NOT NULL AUTO_INCREMENT,
  CreateTime DATETIME NULL,
  event VARCHAR(4000) NULL,
  Operator VARCHAR(100) NULL,
  PRIMARY KEY (RecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_sys_handlelog (
  RecID INT NOT NULL AUTO_INCREMENT,
  CreateTime DATETIME NULL,
  Event VARCHAR(4000) NULL,
  Operator VARCHAR(100) NULL,
  LogIP VARCHAR(64) NULL,
  LogPCName VARCHAR(200) NULL,
  MacAddr VARCHAR(64) NULL,
  PRIMARY KEY (RecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_sys_handleexportsql (
  RecID INT NOT NULL,
  ExpSql MEDIUMTEXT NULL,
  PRIMARY KEY (RecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_ShopList (
  ShopID INT NOT NULL,
  ShopName VARCHAR(100) NULL,
  ShopType VARCHAR(50) NULL,
  SetAPI TINYINT NOT NULL DEFAULT 0,
  AuthStatus INT NOT NULL DEFAULT 0,
  SessionKey VARCHAR(500) NULL,
  SessionDate DATETIME NULL,
  expiredate DATETIME NULL,
  Userid VARCHAR(100) NULL,
  AppKey VARCHAR(200) NULL,
  appsecret VARCHAR(200) NULL,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  OrderPos INT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NULL,
  PRIMARY KEY (ShopID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Shipping map: one copy of the area tree per matching template.
CREATE TABLE IF NOT EXISTS G_Cfg_LogisticRuleTemplate (
  LogisticRuleTmpID INT NOT NULL,
  TemplateName VARCHAR(50) NOT NULL,
  WareHouseIDs VARCHAR(2000) NOT NULL DEFAULT '-1',
  ShopIDs VARCHAR(2000) NOT NULL DEFAULT '-1',
  Remark VARCHAR(200) NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (LogisticRuleTmpID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_logisticruletemplateWareHouseIDs (
  LogisticRuleTmpID INT NOT NULL,
  WarehouseID INT NOT NULL,
  PRIMARY KEY (LogisticRuleTmpID, WarehouseID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_logisticruletemplateShopIDs (
  LogisticRuleTmpID INT NOT NULL,
  ShopID INT NOT NULL,
  PRIMARY KEY (LogisticRuleTmpID, ShopID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_SndMap_Province (
  ProvinceID INT NOT NULL,
  ProvinceName VARCHAR(100) NULL,
  ProvinceName2 VARCHAR(100) NULL,
  LogisticRuleTmpID INT NOT NULL DEFAULT 1000,
  Remark VARCHAR(500) NULL,
  DefaultLogistic VARCHAR(100) NULL,
  PRIMARY KEY (LogisticRuleTmpID, ProvinceID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_SndMap_City (
  CityID INT NOT NULL,
  ProvinceID INT NOT NULL DEFAULT 0,
  CityName VARCHAR(100) NULL,
  CityName2 VARCHAR(100) NULL,
  LogisticRuleTmpID INT NOT NULL DEFAULT 1000,
  Remark VARCHAR(500) NULL,
  DefaultLogistic VARCHAR(100) NULL,
  PRIMARY KEY (LogisticRuleTmpID, CityID),
  KEY IX_SndMap_City_Province (LogisticRuleTmpID, ProvinceID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_SndMap_Area (
  AreaID INT NOT NULL,
  CityID INT NOT NULL DEFAULT 0,
  AreaName VARCHAR(100) NULL,
  AreaName2 VARCHAR(100) NULL,
  LogisticRuleTmpID INT NOT NULL DEFAULT 1000,
  Remark VARCHAR(500) NULL,
  DefaultLogistic VARCHAR(100) NULL,
  LogisticArea VARCHAR(200) NULL,
  PRIMARY KEY (LogisticRuleTmpID, AreaID),
  KEY IX_SndMap_Area_City (LogisticRuleTmpID, CityID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_SndMap_AreaRule (
  RecID INT NOT NULL AUTO_INCREMENT,
  LogisticName VARCHAR(100) NULL,
  LogisticArea VARCHAR(200) NULL,
  Adr VARCHAR(2000) NULL,
  Weight DECIMAL(18,4) NOT NULL DEFAULT 0,
  Weight2 DECIMAL(18,4) NOT NULL DEFAULT 0,
  GoodsType INT NOT NULL DEFAULT 0,
  DateStart DATETIME NULL,
  DateEnd DATETIME NULL,
  bStop TINYINT NOT NULL DEFAULT 0,
  RuleType INT NOT NULL DEFAULT 0,
  ProvinceID INT NOT NULL DEFAULT 0,
  CityID INT NOT NULL DEFAULT 0,
  AreaID INT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NULL,
  PRI INT NOT NULL DEFAULT 0,
  ShopID INT NOT NULL DEFAULT 0,
  WarehouseID INT NOT NULL DEFAULT 0,
  bGroup TINYINT NOT NULL DEFAULT 0,
  LogisticRuleTmpID INT NOT NULL DEFAULT 1000,
  AllTotal DECIMAL(18,4) NOT NULL DEFAULT 0,
  OperationSign VARCHAR(20) NULL,
  GoodsFlagID VARCHAR(500) NULL,
  MemberGradeID INT NOT NULL DEFAULT 0,
  vol DECIMAL(18,4) NOT NULL DEFAULT 0,
  vol2 DECIMAL(18,4) NOT NULL DEFAULT 0,
  ShopType VARCHAR(100) NULL,
  param1 DECIMAL(18,4) NOT NULL DEFAULT 0,
  platbustype VARCHAR(100) NULL,
  GoodsClassID VARCHAR(2000) NULL,
  Brand VARCHAR(2000) NULL,
  TradeGoodsCount INT NOT NULL DEFAULT 0,
  PlatGoodsidSkuID VARCHAR(4000) NULL,
  RecNO VARCHAR(64) NULL,
  PRIMARY KEY (RecID),
  KEY IX_SndMap_AreaRule_Node (LogisticRuleTmpID, ProvinceID, CityID, AreaID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_logisticrule_log (
  RecID INT NOT NULL AUTO_INCREMENT,
  id INT NOT NULL DEFAULT 0,
  btype VARCHAR(50) NULL,
  logdetail VARCHAR(4000) NULL,
  Operator VARCHAR(100) NULL,
  templateid INT NOT NULL DEFAULT 0,
  logtime DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY IX_LogisticRuleLog_Template (templateid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The default matching template always exists.
INSERT IGNORE INTO G_Cfg_LogisticRuleTemplate(LogisticRuleTmpID, TemplateName, WareHouseIDs, ShopIDs, Remark, OrderPos)
VALUES (1000, '默认模板', '-1', '-1', '', 0);
