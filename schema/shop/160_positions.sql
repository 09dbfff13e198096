-- Storage areas, shelves and positions inside a warehouse, and the goods kept at each position.
-- Keys are AUTO_INCREMENT; the unique keys turn two workstations saving the same name at once
-- into the duplicate message of the loser instead of two rows.
-- Every statement may run again on an existing database.

-- WAreaType: 0 picking ("拣货区"), 1 buffer ("暂存区"), 2 transit ("中转区"), 3 prepacking ("预包区").
CREATE TABLE IF NOT EXISTS G_Cfg_WareHouseArea (
  WAreaID INT NOT NULL AUTO_INCREMENT,
  WareHouseID INT NOT NULL,
  WAreaName VARCHAR(50) NOT NULL,
  WAreaNO VARCHAR(50) NOT NULL,
  WAreaType INT NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  bBlockup TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (WAreaID),
  UNIQUE KEY UX_WareHouseArea_Name (WareHouseID, WAreaName),
  UNIQUE KEY UX_WareHouseArea_NO (WareHouseID, WAreaNO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- nX row, nY column, nZ positions per layer, RouteWayNo the aisle (NULL when not given).
CREATE TABLE IF NOT EXISTS G_Cfg_ShelfList (
  ShelfID INT NOT NULL AUTO_INCREMENT,
  WAreaID INT NOT NULL DEFAULT 0,
  WareHouseID INT NOT NULL,
  ShelfName VARCHAR(50) NOT NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  nX INT NOT NULL DEFAULT 0,
  nY INT NOT NULL DEFAULT 0,
  nZ INT NOT NULL DEFAULT 0,
  RouteWayNo INT NULL,
  PRIMARY KEY (ShelfID),
  UNIQUE KEY UX_ShelfList_Name (WareHouseID, ShelfName),
  KEY IX_ShelfList_Area (WAreaID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Sizes in centimetres; bMultiGoods 1 lets several goods share the position.
CREATE TABLE IF NOT EXISTS G_Cfg_PositionsList (
  PositionsID INT NOT NULL AUTO_INCREMENT,
  WAreaID INT NOT NULL DEFAULT 0,
  WareHouseID INT NOT NULL,
  ShelfID INT NOT NULL DEFAULT 0,
  PositionsName VARCHAR(100) NOT NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  nLength DECIMAL(18,2) NOT NULL DEFAULT 0,
  nWidth DECIMAL(18,2) NOT NULL DEFAULT 0,
  nHeight DECIMAL(18,2) NOT NULL DEFAULT 0,
  bMultiGoods TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (PositionsID),
  UNIQUE KEY UX_PositionsList_Name (PositionsName),
  KEY IX_PositionsList_Shelf (ShelfID),
  KEY IX_PositionsList_Area (WAreaID),
  KEY IX_PositionsList_WareHouse (WareHouseID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_PositionGoodsList (
  RecID INT NOT NULL AUTO_INCREMENT,
  WAreaID INT NOT NULL DEFAULT 0,
  PositionsID INT NOT NULL,
  WareHouseID INT NOT NULL,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT 0,
  Stock DECIMAL(18,4) NOT NULL DEFAULT 0,
  CurStatus INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  UNIQUE KEY UX_PositionGoods (PositionsID, GoodsID, SpecID),
  KEY IX_PositionGoods_Goods (GoodsID, SpecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The goods a position is meant for: one row per position.
CREATE TABLE IF NOT EXISTS g_cfg_positionbaseInfo (
  positionsid INT NOT NULL,
  warehouseid INT NOT NULL,
  goodsid INT NOT NULL,
  specid INT NOT NULL DEFAULT 0,
  curstatus INT NOT NULL DEFAULT 0,
  PRIMARY KEY (positionsid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
