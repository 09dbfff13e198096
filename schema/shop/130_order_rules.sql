-- Order processing rules: presell rules, batch stock schemes and the split rules' plans.
-- Every statement may run again on an existing database.

-- The active specifications of a goods item are offered in this order.
ALTER TABLE G_Goods_GoodsSpec ADD COLUMN IF NOT EXISTS OrderPos INT NOT NULL DEFAULT 0;

-- Presell rules: a goods item and specification, or a combination (bFit = 1, SpecID 0), sold
-- before it is in stock within [DateStart, DateEnd], activated on PreDate. The shops a rule holds
-- for are g_cfg_businessidinfo rows (MainID = BillID, UseType = 0); none means every shop.
CREATE TABLE IF NOT EXISTS g_cfg_SplitPresellRule (
  BillID INT NOT NULL AUTO_INCREMENT,
  GoodsID INT NOT NULL DEFAULT 0,
  SpecID INT NOT NULL DEFAULT 0,
  bFit TINYINT NOT NULL DEFAULT 0,
  DateStart DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  DateEnd DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  PreDate DATE NOT NULL DEFAULT '1900-01-01',
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  TradeName VARCHAR(200) NOT NULL DEFAULT '',
  TradeSpec VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (BillID),
  KEY IX_SplitPresellRule_Goods (GoodsID, bFit, SpecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The presell list over goods items (with their specification) and combinations.
CREATE OR REPLACE VIEW V_SplitPresellRule AS
SELECT r.BillID, r.GoodsID, r.SpecID,
       CASE WHEN r.bFit = 1 THEN IFNULL(f.GoodsNO, '') ELSE IFNULL(g.GoodsNO, '') END AS GoodsNO,
       CASE WHEN r.bFit = 1 THEN IFNULL(f.GoodsName, '') ELSE IFNULL(g.GoodsName, '') END AS GoodsName,
       CASE WHEN r.bFit = 1 THEN '' ELSE IFNULL(s.SpecName, '') END AS SpecName,
       r.DateStart, r.DateEnd, r.PreDate, r.bBlockUp, r.TradeName, r.TradeSpec, r.bFit
FROM g_cfg_SplitPresellRule r
LEFT JOIN G_Goods_GoodsList g ON r.bFit = 0 AND g.GoodsID = r.GoodsID
LEFT JOIN G_Goods_GoodsSpec s ON r.bFit = 0 AND s.SpecID = r.SpecID
LEFT JOIN G_Goods_GoodsListFit f ON r.bFit = 1 AND f.GoodsID = r.GoodsID;

-- Split rule names take up to 200 characters.
ALTER TABLE G_Cfg_SysRule MODIFY COLUMN RuleName VARCHAR(200) NULL;

-- The plans of a split rule ('sys_rule_split_tradechk'): one dictionary row per plan, its key
-- the rule key the plan edits, DictValue the caption shown as "拆分方案", Reserved1 the control
-- kind of the rule page, Remark the hint shown under the page. Seeded once per key.
INSERT INTO g_cfg_dict (DictType, DictKey, DictValue, Reserved1, Reserved4, Reserved5, Remark, OrderPos)
SELECT s.DictType, s.DictKey, s.DictValue, s.Reserved1, s.Reserved4, s.Reserved5, s.Remark, s.OrderPos
FROM (
  SELECT 'sys_rule_split_tradechk' AS DictType, 'SplitTradeByGoodsWeight' AS DictKey, '按重量拆分' AS DictValue,
         'Normal' AS Reserved1, '' AS Reserved4, '' AS Reserved5,
         '填写“单包裹重量,订单总重量”（克），如 5000,8000：订单总重量超过8000克时按每包裹5000克拆分' AS Remark, 1 AS OrderPos
  UNION ALL SELECT 'sys_rule_split_tradechk', 'SplitTradeByGoodsCount', '按数量拆分', 'Normal', '', '',
         '填写“单包裹数量,订单总数量”（整数），如 2,10：订单货品总数超过10件时按每包裹2件拆分', 2
  UNION ALL SELECT 'sys_rule_split_tradechk', 'SplitTradeByGoodsVol', '按体积拆分', 'Normal', '', '',
         '填写单包裹最大体积（立方厘米），超过时拆分', 3
  UNION ALL SELECT 'sys_rule_split_tradechk', 'bLimitGoodsSpecCount', '按规格数拆分', 'Normal', '', '',
         '填写“1,规格数”，如 1,3：每个包裹最多3个不同规格', 4
  UNION ALL SELECT 'sys_rule_split_tradechk', 'bStopPurchaseCHKbyAllTotal', '按金额拆分', 'Normal', '', '',
         '填写“1,最小金额,最大金额”，如 1,100,2000：每个包裹的金额在该范围内', 5
  UNION ALL SELECT 'sys_rule_split_tradechk', 'SplitTradeByGoodsPerCountGroup', '按货品分组拆分', 'GoodsCountBatch', '1', '10',
         '添加货品组并设置数量和优先级，优先级数字越小越先拆出；至少一组，最多10组', 6
) s
WHERE NOT EXISTS (SELECT 1 FROM g_cfg_dict d WHERE d.DictType = s.DictType AND d.DictKey = s.DictKey);

-- Batch stock schemes ("批次匹配策略"): for an outbound movement meeting the conditions, the host
-- consumes batches ordered by BatchType (0 入库时间, 1 生产日期, 2 到期日期, 3 可用库存) in
-- BatchOrder (0 从小到大, 1 从大到小; later times count as larger), holding back batches fewer
-- than bStopoutDay days from expiry when bStopout is 1. The condition columns are 1 when the kind
-- is used; the values are rows of g_cfg_batchstockscheme_condition. ItemID is never reused, so a
-- deleted strategy's log never passes to a new one.
CREATE TABLE IF NOT EXISTS g_cfg_batchstockscheme (
  ItemID INT NOT NULL AUTO_INCREMENT,
  ItemName VARCHAR(100) NOT NULL,
  PRI INT NOT NULL DEFAULT 0,
  bBlockUP TINYINT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  ShopID TINYINT NOT NULL DEFAULT 0,
  WarehouseId TINYINT NOT NULL DEFAULT 0,
  TheCause TINYINT NOT NULL DEFAULT 0,
  GoodsClass TINYINT NOT NULL DEFAULT 0,
  GoodsBrand TINYINT NOT NULL DEFAULT 0,
  GoodsFlag TINYINT NOT NULL DEFAULT 0,
  GoodsSpecList TINYINT NOT NULL DEFAULT 0,
  PlatGoodsID TINYINT NOT NULL DEFAULT 0,
  PlatSkuID TINYINT NOT NULL DEFAULT 0,
  ConditionsList VARCHAR(200) NOT NULL DEFAULT '',
  BatchType INT NOT NULL DEFAULT 0,
  BatchOrder INT NOT NULL DEFAULT 0,
  bStopout TINYINT NOT NULL DEFAULT 0,
  bStopoutDay INT NOT NULL DEFAULT 0,
  PRIMARY KEY (ItemID),
  UNIQUE KEY UX_batchstockscheme_name (ItemName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per selected value. ConditionType, shared with the host's allocation:
--   1 shop (Param1 ShopID)            2 warehouse (WareHouseID)     3 outbound type (0 销售出库,
--   4 goods class (NewClassID)        5 goods brand (the brand)       1 其他出库, 2 调拨出库, 3 采购退货)
--   6 goods flag (FlagID)             7 goods (Param1 GoodsID, Param2 SpecID, -1 = any specification)
--   8 platform goods id               9 platform SKU id
-- Param2 is '' for every kind but goods. The key makes INSERT IGNORE skip only true duplicates.
CREATE TABLE IF NOT EXISTS g_cfg_batchstockscheme_condition (
  ID INT NOT NULL AUTO_INCREMENT,
  ItemID INT NOT NULL,
  ConditionType INT NOT NULL,
  Param1 VARCHAR(100) NOT NULL DEFAULT '',
  Param2 VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ID),
  UNIQUE KEY UX_batchstockscheme_condition (ItemID, ConditionType, Param1, Param2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_BatchStockScheme_log (
  RecID INT NOT NULL AUTO_INCREMENT,
  ItemID INT NOT NULL,
  Operator VARCHAR(100) NOT NULL DEFAULT '',
  LogDetail VARCHAR(4000) NOT NULL DEFAULT '',
  LogTime DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY IX_BatchStockScheme_log_Item (ItemID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
