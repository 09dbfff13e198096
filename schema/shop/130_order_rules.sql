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
