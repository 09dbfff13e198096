-- Saved and shared search filters, the goods-keyword working list of the search panel, and the
-- order columns the search panel's items read. The filter kinds (G_Cfg_DBFilterType) and the
-- operators' chosen items (G_Cfg_DBFilterField) are created with the statistics tables.
-- Every statement may run again on an existing database.

-- A saved filter: its owner, the form it belongs to, its name and the condition it produced.
-- Type 0 is the owner's own filter, 1 a shared copy in the share centre; fromType 1 marks a filter
-- copied from the share centre.
CREATE TABLE IF NOT EXISTS G_Cfg_FilterSQL (
  RecID INT NOT NULL AUTO_INCREMENT,
  LoginName VARCHAR(50) NOT NULL DEFAULT '',
  FormName VARCHAR(255) NOT NULL DEFAULT '',
  FilterName VARCHAR(255) NOT NULL DEFAULT '',
  FilterSQL MEDIUMTEXT NULL,
  New TINYINT NOT NULL DEFAULT 0,
  OrderPos INT NOT NULL DEFAULT 0,
  Type INT NOT NULL DEFAULT 0,
  shareTime DATETIME NULL,
  fromType INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_FilterSQL_Form (FormName, Type),
  KEY IX_FilterSQL_Owner (LoginName, FormName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per item of a saved filter: the item and the inputs it held (FilterData). filterKey
-- names the g_cfg_businessidinfo MainID holding the item's long value list ('' when none).
CREATE TABLE IF NOT EXISTS G_Cfg_FilterDetail (
  RecID INT NOT NULL AUTO_INCREMENT,
  BillID INT NOT NULL,
  FilterType INT NOT NULL DEFAULT 0,
  FilterData MEDIUMTEXT NULL,
  FilterSQL TEXT NULL,
  FilterDesc TEXT NULL,
  FilterName VARCHAR(255) NOT NULL DEFAULT '',
  OrderPos INT NOT NULL DEFAULT 0,
  FilterSQLValue MEDIUMTEXT NULL,
  filterKey VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_FilterDetail_Bill (BillID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Goods matching a keyword item of the search panel, per client (connection id); reserved1 = 1
-- marks the rows of the keyword items.
CREATE TABLE IF NOT EXISTS client_GenGoodsIDList (
  RecID BIGINT NOT NULL AUTO_INCREMENT,
  clientID BIGINT NOT NULL DEFAULT 0,
  GoodsID INT NOT NULL DEFAULT 0,
  SpecID INT NOT NULL DEFAULT 0,
  bFit TINYINT NOT NULL DEFAULT 0,
  reserved1 INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_GenGoodsIDList_Client (clientID, reserved1, GoodsID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- What the order search reads besides the address: order time, remark, flag, buyer, address
-- text, goods amount, warehouse, carrier, status, shelf and return reason class.
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS TradeTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00';
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS Remark VARCHAR(500) NOT NULL DEFAULT '';
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS FlagID INT NOT NULL DEFAULT 0;
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS CustomerName VARCHAR(100) NOT NULL DEFAULT '';
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS NickUid VARCHAR(200) NOT NULL DEFAULT '';
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS Adr VARCHAR(300) NOT NULL DEFAULT '';
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS GoodsTotal DECIMAL(18,4) NOT NULL DEFAULT 0;
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS WarehouseID INT NOT NULL DEFAULT 0;
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS LogisticID INT NOT NULL DEFAULT 0;
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS TradeStatus INT NOT NULL DEFAULT 0;
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS ShelfNO VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS ReasonClassID VARCHAR(64) NOT NULL DEFAULT '';
ALTER TABLE G_Trade_TradeList ADD KEY IF NOT EXISTS IX_Trade_TradeTime (TradeTime);
ALTER TABLE G_Trade_GoodsList ADD KEY IF NOT EXISTS IX_TradeGoods_Goods (GoodsID, TradeID);
