-- Prepackaging strategies: goods combinations the warehouse packs in advance and keeps at a
-- position of a prepacking area, their details, the log of the prepacked quantity, and the
-- strategy an order was shipped under.
-- Every statement may run again on an existing database.

-- GoodsCount: the remaining prepacked quantity; 99999999 means it is not counted.
-- GoodsSpecList: the content key, "<GoodsID>-<SpecID>-<GoodsCount>" per detail joined by ",";
-- a strategy holds any number of details, so the key is a MEDIUMTEXT.
CREATE TABLE IF NOT EXISTS G_Cfg_PrePackaging (
  PrePackagingId INT NOT NULL AUTO_INCREMENT,
  PrePackagingNO VARCHAR(50) NOT NULL,
  PositionsID INT NOT NULL DEFAULT 0,
  CheckBeginTime VARCHAR(10) NOT NULL DEFAULT '',
  CheckEndTime VARCHAR(10) NOT NULL DEFAULT '',
  ShopList VARCHAR(2000) NOT NULL DEFAULT '',
  PackageID INT NOT NULL DEFAULT 0,
  ReMark VARCHAR(200) NULL,
  BblockUp TINYINT NOT NULL DEFAULT 0,
  GoodsCount INT NOT NULL DEFAULT 99999999,
  GoodsSpecList MEDIUMTEXT NULL,
  PRIMARY KEY (PrePackagingId),
  UNIQUE KEY UX_PrePackaging_NO (PrePackagingNO),
  KEY IX_PrePackaging_Positions (PositionsID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_PrePackagingDetail (
  RecID INT NOT NULL AUTO_INCREMENT,
  PrePackagingId INT NOT NULL,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT 0,
  GoodsCount INT NOT NULL DEFAULT 1,
  bfit TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  UNIQUE KEY UX_PrePackagingDetail_Goods (PrePackagingId, GoodsID, SpecID, bfit)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_stock_prepackage_stocklog (
  RecID INT NOT NULL AUTO_INCREMENT,
  PrePackagingID INT NOT NULL,
  Operator VARCHAR(50) NULL,
  ChgTime DATETIME NULL,
  summary VARCHAR(500) NULL,
  PRIMARY KEY (RecID),
  KEY IX_PrePackageStockLog (PrePackagingID, ChgTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Per-order extras kept beside the order; PrePackagingId names the strategy the order was
-- shipped under (0 = none). The history copy holds the archived orders' rows.
CREATE TABLE IF NOT EXISTS g_trade_tradelistext (
  TradeID INT NOT NULL,
  PrePackagingId INT NOT NULL DEFAULT 0,
  PRIMARY KEY (TradeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
ALTER TABLE g_trade_tradelistext ADD COLUMN IF NOT EXISTS PrePackagingId INT NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS IX_TradeListExt_PrePackaging ON g_trade_tradelistext (PrePackagingId);

CREATE TABLE IF NOT EXISTS g_trade_tradelistext_his (
  TradeID INT NOT NULL,
  PrePackagingId INT NOT NULL DEFAULT 0,
  PRIMARY KEY (TradeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
ALTER TABLE g_trade_tradelistext_his ADD COLUMN IF NOT EXISTS PrePackagingId INT NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS IX_TradeListExtHis_PrePackaging ON g_trade_tradelistext_his (PrePackagingId);
