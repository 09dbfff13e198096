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
