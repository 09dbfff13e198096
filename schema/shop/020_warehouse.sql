-- Warehouse matching: templates, warehouses, match rules with their conditions and exceptions,
-- goods exception deliveries and the change log, plus the reference tables the condition editors
-- read and the order tables the stored condition SQL is evaluated against.
--
-- Notes on the stored condition SQL (g_cfg_new_warehouserule_condition.ConditionSql):
--   The kind catalogue's ParamSql is a boolean SQL expression about ONE order. When a rule is
--   saved the module fills :OriRecID (the condition's RecID, its values are the detail rows with
--   that OriRecID), :bonly (0/1) and, for quantity and weight, :P1 :P2 :P3 :P4 (comparators and
--   numbers, ":P3 =" becomes the quoted second comparator). The placeholder :TradeID stays in the
--   stored text: the order pipeline (and the match preview) replaces it by the order's numeric
--   TradeID and evaluates "SELECT <ConditionSql>".
--   Order tables: G_Trade_TradeList (one row per order: TradeID, ShopID, Country code, Province,
--   City, Town, Street), G_Trade_GoodsList (goods lines: TradeID, GoodsID, SpecID, bFit, SellCount,
--   Weight in grams for the line, ClassID, GoodsBrand, GoodsFlagID, PlatSpec) and
--   G_Trade_TradeTagList (TradeID, TagName).

CREATE TABLE IF NOT EXISTS g_cfg_WarehouseRuleTemplate (
  WareRuleTmpID INT NOT NULL AUTO_INCREMENT,
  TemplateName VARCHAR(50) NOT NULL,
  ShopIDs VARCHAR(2000) NULL,
  Remark VARCHAR(200) NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  TemplateType INT NOT NULL DEFAULT 0,
  PRIMARY KEY (WareRuleTmpID),
  UNIQUE KEY UX_WarehouseRuleTemplate_Name (TemplateName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT IGNORE INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,Remark,OrderPos,TemplateType)
VALUES (1,'默认模板','不限','未关联其它模板的店铺使用默认模板',0,0);

CREATE TABLE IF NOT EXISTS G_Cfg_WareHouseList (
  WareHouseID INT NOT NULL AUTO_INCREMENT,
  WareHouseNO VARCHAR(50) NULL,
  WareHouseName VARCHAR(100) NOT NULL,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  OrderPos INT NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NULL,
  PRIMARY KEY (WareHouseID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_new_warehouserule (
  BillID INT NOT NULL AUTO_INCREMENT,
  RuleName VARCHAR(50) NOT NULL,
  WarehouseID INT NOT NULL DEFAULT 0,
  WareRuleTmpID INT NOT NULL DEFAULT 0,
  ItemType TINYINT NOT NULL DEFAULT 0,
  Summary VARCHAR(500) NULL,
  PRI INT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (BillID),
  UNIQUE KEY UX_WarehouseRule_Name (RuleName),
  KEY IX_WarehouseRule_TmpWarehouse (WareRuleTmpID, WarehouseID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_new_warehouserule_condition (
  RecID INT NOT NULL AUTO_INCREMENT,
  BillID INT NOT NULL,
  ConditionType INT NOT NULL,
  ConditionSql TEXT NULL,
  ConditionKey TEXT NULL,
  ConditionText TEXT NULL,
  bOnly TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_WarehouseRuleCondition_Bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_new_warehouserule_conditiondetail (
  RecID INT NOT NULL AUTO_INCREMENT,
  OriRecID INT NOT NULL,
  BillID INT NOT NULL,
  Param1 VARCHAR(200) NOT NULL DEFAULT '',
  Param2 VARCHAR(200) NOT NULL DEFAULT '',
  Param3 VARCHAR(200) NOT NULL DEFAULT '',
  Param4 VARCHAR(200) NOT NULL DEFAULT '',
  Param5 VARCHAR(200) NOT NULL DEFAULT '',
  Param6 VARCHAR(200) NOT NULL DEFAULT '',
  Param7 VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_WarehouseRuleDetail_Ori (OriRecID),
  KEY IX_WarehouseRuleDetail_Bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_new_warehouserule_condition_info (
  btype INT NOT NULL DEFAULT 0,
  ConditionType INT NOT NULL,
  ConditionName VARCHAR(50) NOT NULL,
  ParamSql TEXT NOT NULL,
  PRIMARY KEY (btype, ConditionType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_warehouseruleextra (
  RecID INT NOT NULL AUTO_INCREMENT,
  WareRuleTmpID INT NOT NULL DEFAULT 0,
  WarehouseID INT NOT NULL DEFAULT 0,
  ExtraType INT NOT NULL DEFAULT 0,
  NewWarehouseID INT NOT NULL DEFAULT 0,
  bAllowChange TINYINT NOT NULL DEFAULT 0,
  WeightBegin DECIMAL(18,4) NOT NULL DEFAULT 0,
  WeightEnd DECIMAL(18,4) NOT NULL DEFAULT 0,
  GoodsClassID INT NOT NULL DEFAULT 0,
  bClassFit TINYINT NOT NULL DEFAULT 0,
  GoodsBrand VARCHAR(100) NULL,
  GoodsFlagID INT NOT NULL DEFAULT 0,
  bGroup TINYINT NOT NULL DEFAULT 0,
  Hintinfo VARCHAR(1000) NULL,
  Remark VARCHAR(200) NULL,
  PRI INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_WarehouseRuleExtra_TmpWarehouse (WareRuleTmpID, WarehouseID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_warehouseruleextra_Goodslist (
  RecID INT NOT NULL AUTO_INCREMENT,
  BillID INT NOT NULL,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT 0,
  bFit TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_WarehouseRuleExtraGoods_Bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_new_warehouserule_extra (
  RecID INT NOT NULL AUTO_INCREMENT,
  BillID INT NOT NULL DEFAULT 0,
  WareRuleTmpID INT NOT NULL DEFAULT 0,
  WarehouseID INT NOT NULL DEFAULT 0,
  ExtraType INT NOT NULL DEFAULT 0,
  NewWarehouseID INT NOT NULL DEFAULT 0,
  bAllowChange TINYINT NOT NULL DEFAULT 0,
  WeightBegin DECIMAL(18,4) NOT NULL DEFAULT 0,
  WeightEnd DECIMAL(18,4) NOT NULL DEFAULT 0,
  GoodsClassID INT NOT NULL DEFAULT 0,
  bClassFit TINYINT NOT NULL DEFAULT 0,
  GoodsBrand VARCHAR(100) NULL,
  GoodsFlagID INT NOT NULL DEFAULT 0,
  bGroup TINYINT NOT NULL DEFAULT 0,
  Hintinfo VARCHAR(1000) NULL,
  Remark VARCHAR(200) NULL,
  PRI INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_WarehouseRuleExtra1_Bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_new_warehouserule_extra_Goodslist (
  RecID INT NOT NULL AUTO_INCREMENT,
  BillID INT NOT NULL,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT 0,
  bFit TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_WarehouseRuleExtra1Goods_Bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_WarehouseGoodsDeliveryExtra (
  GDID INT NOT NULL AUTO_INCREMENT,
  WareRuleTmpID INT NOT NULL DEFAULT 0,
  WarehouseID INT NOT NULL DEFAULT 0,
  GoodsID INT NOT NULL DEFAULT 0,
  SpecID INT NOT NULL DEFAULT 0,
  bFit TINYINT NOT NULL DEFAULT 0,
  AddrDesc VARCHAR(200) NULL,
  PRIMARY KEY (GDID),
  KEY IX_GoodsDeliveryExtra_TmpWarehouse (WareRuleTmpID, WarehouseID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_WarehouseGoodsDeliveryAddrExtra (
  RecID INT NOT NULL AUTO_INCREMENT,
  GDID INT NOT NULL,
  Country VARCHAR(20) NOT NULL DEFAULT '',
  Province VARCHAR(50) NOT NULL DEFAULT '',
  City VARCHAR(50) NOT NULL DEFAULT '',
  Area VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_GoodsDeliveryAddrExtra_GDID (GDID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_warehouserule_log (
  recid INT NOT NULL AUTO_INCREMENT,
  logtime DATETIME NULL,
  id INT NOT NULL DEFAULT 0,
  templateid INT NOT NULL DEFAULT 0,
  btype TINYINT NOT NULL DEFAULT 0,
  logdetail TEXT NULL,
  operator VARCHAR(50) NULL,
  PRIMARY KEY (recid),
  KEY IX_WarehouseRuleLog_Tmp (templateid, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Shops of the JITX warehouse lookup (bDelivery = 2).
CREATE TABLE IF NOT EXISTS g_pos_shopinfo (
  ShopID INT NOT NULL,
  bDelivery TINYINT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (ShopID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Reference tables read by the condition editors.
CREATE TABLE IF NOT EXISTS g_cfg_countrylist (
  Code1 VARCHAR(20) NOT NULL,
  ShowName VARCHAR(100) NOT NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (Code1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT IGNORE INTO g_cfg_countrylist(Code1,ShowName,OrderPos) VALUES ('CN','中国',0);

CREATE TABLE IF NOT EXISTS G_Cfg_OtherList (
  RecID INT NOT NULL AUTO_INCREMENT,
  ListType INT NOT NULL DEFAULT 0,
  ListValue VARCHAR(100) NOT NULL DEFAULT '',
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_OtherList_Type (ListType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_goods_goodsclass (
  ClassID INT NOT NULL AUTO_INCREMENT,
  ClassName VARCHAR(100) NOT NULL DEFAULT '',
  FatherID INT NOT NULL DEFAULT 0,
  classLevel INT NOT NULL DEFAULT 0,
  orderPos INT NOT NULL DEFAULT 0,
  NewClassID VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (ClassID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_GoodsFit_Class (
  ClassID INT NOT NULL AUTO_INCREMENT,
  ClassName VARCHAR(100) NOT NULL DEFAULT '',
  FatherID INT NOT NULL DEFAULT 0,
  classLevel INT NOT NULL DEFAULT 0,
  orderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (ClassID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Combinations ("组合装"), as the goods exception deliveries name them.
CREATE TABLE IF NOT EXISTS G_Goods_GoodsListFit (
  GoodsID INT NOT NULL AUTO_INCREMENT,
  GoodsNO VARCHAR(100) NOT NULL DEFAULT '',
  GoodsName VARCHAR(200) NOT NULL DEFAULT '',
  ClassID INT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (GoodsID),
  KEY IX_GoodsListFit_No (GoodsNO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Customer_Customerlist (
  CustomerID INT NOT NULL AUTO_INCREMENT,
  NickName VARCHAR(100) NOT NULL DEFAULT '',
  NickUid VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (CustomerID),
  KEY IX_Customer_Nick (NickName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Order tables the condition SQL reads (see the notes above).
CREATE TABLE IF NOT EXISTS G_Trade_TradeList (
  TradeID INT NOT NULL AUTO_INCREMENT,
  ShopID INT NOT NULL DEFAULT 0,
  Country VARCHAR(20) NOT NULL DEFAULT 'CN',
  Province VARCHAR(50) NOT NULL DEFAULT '',
  City VARCHAR(50) NOT NULL DEFAULT '',
  Town VARCHAR(50) NOT NULL DEFAULT '',
  Street VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (TradeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Trade_GoodsList (
  RecID INT NOT NULL AUTO_INCREMENT,
  TradeID INT NOT NULL,
  GoodsID INT NOT NULL DEFAULT 0,
  SpecID INT NOT NULL DEFAULT 0,
  bFit TINYINT NOT NULL DEFAULT 0,
  SellCount DECIMAL(18,4) NOT NULL DEFAULT 0,
  Weight DECIMAL(18,4) NOT NULL DEFAULT 0,
  ClassID INT NOT NULL DEFAULT 0,
  GoodsBrand VARCHAR(100) NOT NULL DEFAULT '',
  GoodsFlagID INT NOT NULL DEFAULT 0,
  PlatSpec VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_TradeGoods_Trade (TradeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Trade_TradeTagList (
  RecID INT NOT NULL AUTO_INCREMENT,
  TradeID INT NOT NULL,
  TagName VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_TradeTag_Trade (TradeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The condition-kind catalogue. Goods-line kinds share one shape: a line of the order matches a
-- value row of the condition, and with :bonly = 1 no line may fail to match.
INSERT IGNORE INTO g_cfg_new_warehouserule_condition_info(btype,ConditionType,ConditionName,ParamSql) VALUES
(0,0,'收货区域','EXISTS (SELECT 1 FROM G_Trade_TradeList t JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID WHERE t.TradeID = :TradeID AND (d.Param1 = '''' OR t.Country = d.Param1) AND (d.Param2 = '''' OR t.Province = d.Param2) AND (d.Param3 = '''' OR t.City = d.Param3) AND (d.Param4 = '''' OR t.Town = d.Param4) AND (d.Param5 = '''' OR t.Street = d.Param5))'),
(0,1,'包含货品','(EXISTS (SELECT 1 FROM G_Trade_GoodsList g JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID AND d.Param1 = g.GoodsID AND d.Param3 = g.bFit AND (d.Param2 = ''-1'' OR d.Param2 = g.SpecID) WHERE g.TradeID = :TradeID) AND (SUBSTRING_INDEX(SUBSTRING_INDEX((SELECT c.ConditionKey FROM g_cfg_new_warehouserule_condition c WHERE c.RecID = :OriRecID), ''|'', 2), ''|'', -1) <> ''and'' OR NOT EXISTS (SELECT 1 FROM g_cfg_new_warehouserule_conditiondetail d WHERE d.OriRecID = :OriRecID AND NOT EXISTS (SELECT 1 FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID AND d.Param1 = g.GoodsID AND d.Param3 = g.bFit AND (d.Param2 = ''-1'' OR d.Param2 = g.SpecID)))) AND (:bonly = 0 OR NOT EXISTS (SELECT 1 FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID AND NOT EXISTS (SELECT 1 FROM g_cfg_new_warehouserule_conditiondetail d WHERE d.OriRecID = :OriRecID AND d.Param1 = g.GoodsID AND d.Param3 = g.bFit AND (d.Param2 = ''-1'' OR d.Param2 = g.SpecID)))))'),
(0,2,'货品数量','((SELECT IFNULL(SUM(g.SellCount),0) FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID) :P1 :P2 AND (:P3 = '''' OR (SELECT IFNULL(SUM(g.SellCount),0) FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID) :P3 :P4))'),
(0,3,'货品重量','((SELECT IFNULL(SUM(g.Weight),0) FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID) :P1 :P2 AND (:P3 = '''' OR (SELECT IFNULL(SUM(g.Weight),0) FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID) :P3 :P4))'),
(0,4,'货品类别','(EXISTS (SELECT 1 FROM G_Trade_GoodsList g JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID WHERE g.TradeID = :TradeID AND ((d.Param2 = ''1'' AND g.bFit = 1 AND d.Param1 = g.ClassID) OR (d.Param2 = ''0'' AND g.bFit = 0 AND EXISTS (SELECT 1 FROM g_goods_goodsclass gc WHERE gc.ClassID = g.ClassID AND gc.NewClassID LIKE CONCAT(d.Param3, ''%''))))) AND (:bonly = 0 OR NOT EXISTS (SELECT 1 FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID AND NOT EXISTS (SELECT 1 FROM g_cfg_new_warehouserule_conditiondetail d WHERE d.OriRecID = :OriRecID AND ((d.Param2 = ''1'' AND g.bFit = 1 AND d.Param1 = g.ClassID) OR (d.Param2 = ''0'' AND g.bFit = 0 AND EXISTS (SELECT 1 FROM g_goods_goodsclass gc WHERE gc.ClassID = g.ClassID AND gc.NewClassID LIKE CONCAT(d.Param3, ''%''))))))))'),
(0,5,'货品品牌','(EXISTS (SELECT 1 FROM G_Trade_GoodsList g JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID AND d.Param1 = g.GoodsBrand WHERE g.TradeID = :TradeID) AND (:bonly = 0 OR NOT EXISTS (SELECT 1 FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID AND NOT EXISTS (SELECT 1 FROM g_cfg_new_warehouserule_conditiondetail d WHERE d.OriRecID = :OriRecID AND d.Param1 = g.GoodsBrand))))'),
(0,6,'货品标记','(EXISTS (SELECT 1 FROM G_Trade_GoodsList g JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID AND d.Param1 = g.GoodsFlagID WHERE g.TradeID = :TradeID) AND (:bonly = 0 OR NOT EXISTS (SELECT 1 FROM G_Trade_GoodsList g WHERE g.TradeID = :TradeID AND NOT EXISTS (SELECT 1 FROM g_cfg_new_warehouserule_conditiondetail d WHERE d.OriRecID = :OriRecID AND d.Param1 = g.GoodsFlagID))))'),
(0,7,'所在店铺','EXISTS (SELECT 1 FROM G_Trade_TradeList t JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID AND d.Param1 = t.ShopID WHERE t.TradeID = :TradeID)'),
(0,8,'交易规格','EXISTS (SELECT 1 FROM G_Trade_GoodsList g JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID AND d.Param1 <> '''' AND LOCATE(d.Param1, g.PlatSpec) > 0 WHERE g.TradeID = :TradeID)'),
(0,11,'平台订单标记','(EXISTS (SELECT 1 FROM G_Trade_TradeTagList tg JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID AND d.Param1 = tg.TagName WHERE tg.TradeID = :TradeID) AND (:bonly = 0 OR NOT EXISTS (SELECT 1 FROM G_Trade_TradeTagList tg WHERE tg.TradeID = :TradeID AND NOT EXISTS (SELECT 1 FROM g_cfg_new_warehouserule_conditiondetail d WHERE d.OriRecID = :OriRecID AND d.Param1 = tg.TagName))))'),
(1,9,'收货区域','EXISTS (SELECT 1 FROM G_Trade_TradeList t JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID WHERE t.TradeID = :TradeID AND (d.Param1 = '''' OR t.Country = d.Param1) AND (d.Param2 = '''' OR t.Province = d.Param2) AND (d.Param3 = '''' OR t.City = d.Param3) AND (d.Param4 = '''' OR t.Town = d.Param4) AND (d.Param5 = '''' OR t.Street = d.Param5))'),
(1,10,'所在店铺','EXISTS (SELECT 1 FROM G_Trade_TradeList t JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = :OriRecID AND d.Param1 = t.ShopID WHERE t.TradeID = :TradeID)');
