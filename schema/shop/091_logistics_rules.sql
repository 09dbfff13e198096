-- Rules that refine the logistics company of an order (platform-recommended courier, platform
-- logistics-service tags), the declared (insured) value of an order, and the self-send addresses
-- of transfer logistics companies. Rule names and the transfer company of a template are unique
-- keys, so two operators saving at once cannot both pass the name check.
-- Every statement may run again.

-- The rule lists read each rule's shop and warehouse rows by the rule's key; this index answers
-- those reads without touching the table rows.
ALTER TABLE g_cfg_businessidinfo ADD INDEX IF NOT EXISTS ix_businessidinfo_scope (MainID, UseType, StrValue, ID);

-- Recommended-courier rules; scope rows in g_cfg_businessidinfo with UseType 13.
CREATE TABLE IF NOT EXISTS g_cfg_logisticadviserule (
  BillID INT NOT NULL AUTO_INCREMENT,
  RuleName VARCHAR(100) NOT NULL DEFAULT '',
  KeyWords VARCHAR(500) NOT NULL DEFAULT '',
  LogisticID INT NOT NULL DEFAULT 0,
  ShopIDs VARCHAR(2000) NOT NULL DEFAULT '',
  WarehouseIDs VARCHAR(2000) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRi INT NOT NULL DEFAULT 0,
  PRIMARY KEY (BillID),
  UNIQUE KEY ux_logisticadviserule_name (RuleName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_LogisticAdviseRule_log (
  RecID INT NOT NULL AUTO_INCREMENT,
  BillID INT NOT NULL,
  Operator VARCHAR(100) NULL,
  LogDetail VARCHAR(4000) NULL,
  LogTime DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY ix_logisticadviserule_log_bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Logistics-service rules; scope rows with UseType 15.
CREATE TABLE IF NOT EXISTS g_cfg_logisticservicematch_info (
  RecID INT NOT NULL AUTO_INCREMENT,
  RuleName VARCHAR(100) NOT NULL DEFAULT '',
  LogisticService VARCHAR(500) NOT NULL DEFAULT '',
  LogisticServiceItems VARCHAR(500) NOT NULL DEFAULT '',
  LogisticID INT NOT NULL DEFAULT 0,
  ShopIDs VARCHAR(2000) NOT NULL DEFAULT '',
  WarehouseIDs VARCHAR(2000) NOT NULL DEFAULT '',
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRI INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  UNIQUE KEY ux_logisticservicematch_name (RuleName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_logisticservicematch_log (
  RecID INT NOT NULL AUTO_INCREMENT,
  MainRecID INT NOT NULL,
  Operator VARCHAR(100) NULL,
  LogDetail VARCHAR(4000) NULL,
  LogTime DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY ix_logisticservicematch_log_main (MainRecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The platforms' logistics services (ListType 18) and service items (ListType 130005) the
-- service rules choose from.
INSERT INTO G_Cfg_OtherList(ListType,ListValue,OrderPos)
SELECT v.ListType, v.ListValue, v.OrderPos FROM (
  SELECT 18 AS ListType, '送货上门' AS ListValue, 1 AS OrderPos UNION ALL
  SELECT 18, '当日达', 2 UNION ALL
  SELECT 18, '次日达', 3 UNION ALL
  SELECT 18, '预约配送', 4 UNION ALL
  SELECT 130005, '保价', 1 UNION ALL
  SELECT 130005, '代收货款', 2 UNION ALL
  SELECT 130005, '签单返还', 3 UNION ALL
  SELECT 130005, '冷链配送', 4
) v
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_OtherList o WHERE o.ListType = v.ListType AND o.ListValue = v.ListValue);

-- Insured-value rules.
--   RuleActiveStep: 1 = 新建订单 (order creation), 2 = 订单审核 (order review), 3 = both.
--   InsureType: 0 = percent of the goods total, 1 = percent of the total receivable, 2 = fixed value.
--   Adr: the ticked destinations, comma-separated; a province ticked whole is its name alone
--   ("广东省"), a single city is "<province>/<city>" ("浙江省/杭州市").
--   LogisticIDList, FlagIDList: comma-separated ids; BrandList: comma-separated brand names.
CREATE TABLE IF NOT EXISTS g_cfg_tradeinsurevaluerule (
  RecID INT NOT NULL AUTO_INCREMENT,
  RuleName VARCHAR(100) NOT NULL DEFAULT '',
  LowGoodsTotal DECIMAL(16,4) NOT NULL DEFAULT 0,
  UpGoodsTotal DECIMAL(16,4) NOT NULL DEFAULT 0,
  LowAllTotal DECIMAL(16,4) NOT NULL DEFAULT 0,
  UpAllTotal DECIMAL(16,4) NOT NULL DEFAULT 0,
  LogisticIDList VARCHAR(2000) NOT NULL DEFAULT '',
  Adr TEXT NULL,
  FlagIDList VARCHAR(2000) NOT NULL DEFAULT '',
  BrandList VARCHAR(2000) NOT NULL DEFAULT '',
  InsureType TINYINT NOT NULL DEFAULT 0,
  InsureValue DECIMAL(16,4) NOT NULL DEFAULT 0,
  RuleActiveStep TINYINT NOT NULL DEFAULT 1,
  RuleRemark VARCHAR(500) NOT NULL DEFAULT '',
  Pri INT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  Lastmodifytime DATETIME NULL,
  PRIMARY KEY (RecID),
  UNIQUE KEY ux_tradeinsurevaluerule_name (RuleName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_tradeinsurevaluerule_log (
  RecID INT NOT NULL AUTO_INCREMENT,
  MainrecID INT NOT NULL,
  LogDetail VARCHAR(4000) NULL,
  Operator VARCHAR(100) NULL,
  LogTime DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY ix_tradeinsurevaluerule_log_main (MainrecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Address selections of rules, one row per ticked destination (City '' = the whole province).
-- useType 1 = insured-value rules.
CREATE TABLE IF NOT EXISTS g_cfg_addruseinfo (
  RecID INT NOT NULL AUTO_INCREMENT,
  useType INT NOT NULL DEFAULT 0,
  MainrecID INT NOT NULL,
  Province VARCHAR(50) NOT NULL DEFAULT '',
  City VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY ix_addruseinfo_main (useType, MainrecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Self-send address templates: the transfer warehouse address of a transfer logistics company,
-- at most one per company.
CREATE TABLE IF NOT EXISTS g_cfg_transferAdrList (
  billID INT NOT NULL AUTO_INCREMENT,
  transferlogisticID INT NOT NULL,
  linkman VARCHAR(50) NOT NULL DEFAULT '',
  phone VARCHAR(50) NOT NULL DEFAULT '',
  tel VARCHAR(50) NOT NULL DEFAULT '',
  province VARCHAR(50) NOT NULL DEFAULT '',
  city VARCHAR(50) NOT NULL DEFAULT '',
  town VARCHAR(50) NOT NULL DEFAULT '',
  street VARCHAR(100) NOT NULL DEFAULT '',
  adr VARCHAR(500) NOT NULL DEFAULT '',
  email VARCHAR(100) NOT NULL DEFAULT '',
  zip VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (billID),
  UNIQUE KEY ux_transferadrlist_logistic (transferlogisticID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
