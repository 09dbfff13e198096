-- Stock per warehouse, goods and specification. A goods item without specifications holds its stock
-- under SpecID 0. The warehouse type tells stock that counts for selling and production (below 2)
-- from stock kept aside (2 and above, e.g. defective goods or consignment).
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS WarehouseType INT NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS g_stock_spec (
  RecID INT NOT NULL AUTO_INCREMENT,
  WarehouseID INT NOT NULL,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT 0,
  Stock DECIMAL(18,4) NOT NULL DEFAULT 0,
  OrderCount DECIMAL(18,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  UNIQUE KEY UX_StockSpec_WarehouseGoods (WarehouseID, GoodsID, SpecID),
  KEY IX_StockSpec_Goods (GoodsID, SpecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE OR REPLACE VIEW V_GoodsWarehouseList AS
  SELECT s.GoodsID, s.SpecID, s.WarehouseID, w.WarehouseType, s.Stock
  FROM g_stock_spec s JOIN G_Cfg_WareHouseList w ON w.WareHouseID = s.WarehouseID;
