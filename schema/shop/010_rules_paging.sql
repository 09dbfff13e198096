-- System rule pages, paged queries and the goods selection hand-over.
-- Every statement may run again on an existing database.

-- Kept row-count estimates of large tables for the seek pager's status line.
CREATE TABLE IF NOT EXISTS G_Sys_PrebillCount (
  TableName VARCHAR(100) NOT NULL,
  nCount BIGINT NOT NULL DEFAULT 0,
  ModifyTime DATETIME NULL,
  PRIMARY KEY (TableName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Goods chosen for one client (workstation connection) while a goods selection is open.
CREATE TABLE IF NOT EXISTS G_sys_FilterGoods (
  RecID INT NOT NULL AUTO_INCREMENT,
  ClientID BIGINT NOT NULL DEFAULT 0,
  GoodsID INT NOT NULL DEFAULT 0,
  SpecID INT NOT NULL DEFAULT 0,
  bFit TINYINT NOT NULL DEFAULT 0,
  GoodsCount DECIMAL(18,4) NOT NULL DEFAULT 0,
  bonly TINYINT NOT NULL DEFAULT 0,
  ConditionRelation VARCHAR(10) NULL,
  btemporary TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_FilterGoods_Client (ClientID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Goods_GoodsList (
  GoodsID INT NOT NULL AUTO_INCREMENT,
  GoodsNO VARCHAR(100) NOT NULL DEFAULT '',
  GoodsName VARCHAR(200) NOT NULL DEFAULT '',
  GoodsSpec VARCHAR(200) NULL,
  bMultiSpec TINYINT NOT NULL DEFAULT 0,
  bMultiUnit TINYINT NOT NULL DEFAULT 0,
  Unit VARCHAR(20) NULL,
  BarCode VARCHAR(100) NULL,
  ClassID INT NOT NULL DEFAULT 0,
  newClassID VARCHAR(100) NULL,
  bPreSell TINYINT NOT NULL DEFAULT 0,
  bAgent TINYINT NOT NULL DEFAULT 0,
  bLarge TINYINT NOT NULL DEFAULT 0,
  bNOByAir TINYINT NOT NULL DEFAULT 0,
  bSN TINYINT NOT NULL DEFAULT 0,
  bProcess TINYINT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (GoodsID),
  KEY IX_GoodsList_No (GoodsNO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Goods_GoodsSpec (
  SpecID INT NOT NULL AUTO_INCREMENT,
  GoodsID INT NOT NULL DEFAULT 0,
  SpecName VARCHAR(200) NOT NULL DEFAULT '',
  SpecCode VARCHAR(100) NULL,
  BarCode VARCHAR(100) NULL,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (SpecID),
  KEY IX_GoodsSpec_Goods (GoodsID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT IGNORE INTO G_Goods_GoodsList (GoodsID, GoodsNO, GoodsName, GoodsSpec, bMultiSpec, Unit, BarCode) VALUES
  (1, 'G0001', '保温杯', '500ml', 1, '个', '6900000000011'),
  (2, 'G0002', '帆布袋', '', 0, '个', '6900000000028'),
  (3, 'G0003', '陶瓷碗', '', 0, '只', '6900000000035');
INSERT IGNORE INTO G_Goods_GoodsSpec (SpecID, GoodsID, SpecName, SpecCode) VALUES
  (1, 1, '白色', 'G0001-W'),
  (2, 1, '黑色', 'G0001-B');

-- Record flags as the rule pages and list views read them (kind, name, colours, order, disabled).
CREATE TABLE IF NOT EXISTS G_Cfg_RecordFlag (
  FlagID INT NOT NULL AUTO_INCREMENT,
  FlagType INT NOT NULL DEFAULT 0,
  FlagName VARCHAR(50) NOT NULL DEFAULT '',
  FontColor INT NOT NULL DEFAULT 0,
  BGColor INT NOT NULL DEFAULT 16777215,
  OrderPos INT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (FlagID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
ALTER TABLE G_Cfg_RecordFlag ADD COLUMN IF NOT EXISTS FontColor INT NOT NULL DEFAULT 0;
ALTER TABLE G_Cfg_RecordFlag ADD COLUMN IF NOT EXISTS BGColor INT NOT NULL DEFAULT 16777215;
ALTER TABLE G_Cfg_RecordFlag ADD COLUMN IF NOT EXISTS OrderPos INT NOT NULL DEFAULT 0;
ALTER TABLE G_Cfg_RecordFlag ADD COLUMN IF NOT EXISTS bBlockUp TINYINT NOT NULL DEFAULT 0;
