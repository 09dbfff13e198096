-- Picking-wave schemes ("波次策略") and single-item hot-seller wave schemes ("单品爆款波次策略"): what
-- the host's wave generation may group, how many orders a wave holds and which orders stay out.
-- Flags are 0/1; counts are integers; weights in grams; an empty numeric filter is NULL; id lists are
-- comma-separated. ExtendedSwitch holds ten "0"/"1" characters: the first is "仅相同货品相同数量", the
-- other nine are kept as they were read. The rows are clustered in the lists' order (newest first by
-- CreateTime, which is set once), so a page deep in a long list is read without a lookup per row.
CREATE TABLE IF NOT EXISTS G_Cfg_WaveSchema (
  WaveSchemaId INT NOT NULL AUTO_INCREMENT,
  WaveSchemaName VARCHAR(100) NOT NULL,
  PRI INT NOT NULL DEFAULT 0,
  bSameWareHouse TINYINT NOT NULL DEFAULT 1,
  bSameShop TINYINT NOT NULL DEFAULT 0,
  bSamelogistic TINYINT NOT NULL DEFAULT 1,
  bSepSkusNum TINYINT NOT NULL DEFAULT 0,
  bSameTradeFlag TINYINT NOT NULL DEFAULT 0,
  bRouteWayNo TINYINT NOT NULL DEFAULT 0,
  bBICTrade TINYINT NOT NULL DEFAULT 0,
  SingleSkuTotal INT NOT NULL DEFAULT 0,
  MultiSkusTotal INT NOT NULL DEFAULT 0,
  bRestGenerate TINYINT NOT NULL DEFAULT 0,
  ExSkusKindGT INT NOT NULL DEFAULT 0,
  ExSkusTotalGT INT NOT NULL DEFAULT 0,
  ExGoodsProperty VARCHAR(50) NOT NULL DEFAULT '',
  bSameTradeGoodsMin INT NOT NULL DEFAULT 0,
  SameTradeGoodsSymbol VARCHAR(2) NOT NULL DEFAULT '>=',
  bPrepackage TINYINT NOT NULL DEFAULT 0,
  IncludeTradeFlag TEXT NULL,
  bNoPostID TINYINT NOT NULL DEFAULT 0,
  bNoPositionGoods TINYINT NOT NULL DEFAULT 0,
  bHaveFitGoods TINYINT NOT NULL DEFAULT 0,
  bIncludeRemark TINYINT NOT NULL DEFAULT 0,
  bIncludeCustomerRemark TINYINT NOT NULL DEFAULT 0,
  ExSkusDesc TEXT NULL,
  FilterWarehouse TEXT NULL,
  FilterShop TEXT NULL,
  FilterLogistic TEXT NULL,
  FilterTradeFlag TEXT NULL,
  FilterProvince TEXT NULL,
  FilterGoodsKindsMin INT NULL,
  FilterGoodsKindsMax INT NULL,
  FilterGoodsTotalMin INT NULL,
  FilterGoodsTotalMax INT NULL,
  FilterGoodsWeightMin DECIMAL(18,4) NULL,
  FilterGoodsWeightMax DECIMAL(18,4) NULL,
  FilterEstimateWeightMin DECIMAL(18,4) NULL,
  FilterEstimateWeightMax DECIMAL(18,4) NULL,
  FilterGoodsVolumeMin DECIMAL(18,4) NULL,
  FilterGoodsVolumeMax DECIMAL(18,4) NULL,
  FilterGoodsRelation VARCHAR(10) NOT NULL DEFAULT 'or',
  FilterGoodsKey TEXT NULL,
  FilterGoodsText TEXT NULL,
  FilterGoodsOnlyAbout TINYINT NOT NULL DEFAULT 0,
  FilterNotContainGoodsRelation VARCHAR(10) NOT NULL DEFAULT 'or',
  FilterNotContainGoodsKey TEXT NULL,
  FilterNotContainGoodsText TEXT NULL,
  FilterNotContainGoodsOnlyAbout TINYINT NOT NULL DEFAULT 0,
  FilterGoodsFlag TEXT NULL,
  FilterGoodsClass TEXT NULL,
  FilterGoodsBrand TEXT NULL,
  FilterTradeTimeStart DATETIME NULL,
  FilterTradeTimeEnd DATETIME NULL,
  FilterRouteWayNo TEXT NULL,
  FilterShelfID TEXT NULL,
  FilterbExPrinted TINYINT NOT NULL DEFAULT 0,
  FilterDesc TEXT NULL,
  bSingleTradeSameRecNO TINYINT NOT NULL DEFAULT 0,
  bDisMultiSpec TINYINT NOT NULL DEFAULT 1,
  ExtendedSwitch CHAR(10) NOT NULL DEFAULT '0000000000',
  CreateTime DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (CreateTime DESC, WaveSchemaId DESC),
  UNIQUE KEY UX_WaveSchema_Id (WaveSchemaId),
  UNIQUE KEY UX_WaveSchema_Name (WaveSchemaName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Goods an order must contain (bContainGoods 1) or must not contain (0); SpecID -1 = any
-- specification; bFit 1 = a combination.
CREATE TABLE IF NOT EXISTS G_Cfg_WaveSchema_FilterGoods (
  RecID INT NOT NULL AUTO_INCREMENT,
  WaveSchemaId INT NOT NULL,
  bContainGoods TINYINT NOT NULL DEFAULT 1,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT -1,
  bFit TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_WaveSchemaFilterGoods_Schema (WaveSchemaId, bContainGoods)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Multi-valued settings of both kinds of scheme. Schematype 0 = wave scheme (valuetype 1 shop type,
-- 2 stock area of the filter, 3 stock area to exclude), 1 = hot-seller scheme (valuetype 1 shop type,
-- 2 stock area). For stock areas Schemavalue is the area id and Remark its name.
CREATE TABLE IF NOT EXISTS g_cfg_waveschema_ext (
  RecID INT NOT NULL AUTO_INCREMENT,
  WaveSchemaId INT NOT NULL,
  Schemavalue VARCHAR(200) NOT NULL DEFAULT '',
  valuetype INT NOT NULL,
  Schematype INT NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NULL,
  inserttime DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY IX_WaveSchemaExt_Schema (Schematype, WaveSchemaId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Single-item hot-seller schemes: a goods item whose quantity over matching single-item orders
-- exceeds MinHotCake is a hot seller; MaxGoodsKind bounds the goods kinds per wave (0 = no bound).
CREATE TABLE IF NOT EXISTS g_cfg_waveschema_popular (
  WaveSchemaId INT NOT NULL AUTO_INCREMENT,
  WaveSchemaName VARCHAR(100) NOT NULL,
  MinHotCake INT NOT NULL DEFAULT 0,
  MaxGoodsKind INT NOT NULL DEFAULT 0,
  PRI INT NOT NULL DEFAULT 0,
  FilterWarehouse TEXT NULL,
  FilterShop TEXT NULL,
  FilterLogistic TEXT NULL,
  FilterTradeFlag TEXT NULL,
  FilterProvince TEXT NULL,
  FilterGoodsKindsMin INT NULL,
  FilterGoodsKindsMax INT NULL,
  FilterGoodsTotalMin INT NULL,
  FilterGoodsTotalMax INT NULL,
  FilterGoodsWeightMin DECIMAL(18,4) NULL,
  FilterGoodsWeightMax DECIMAL(18,4) NULL,
  FilterEstimateWeightMin DECIMAL(18,4) NULL,
  FilterEstimateWeightMax DECIMAL(18,4) NULL,
  FilterGoodsVolumeMin DECIMAL(18,4) NULL,
  FilterGoodsVolumeMax DECIMAL(18,4) NULL,
  FilterGoodsRelation VARCHAR(10) NOT NULL DEFAULT 'or',
  FilterGoodsKey TEXT NULL,
  FilterGoodsText TEXT NULL,
  FilterGoodsOnlyAbout TINYINT NOT NULL DEFAULT 0,
  FilterNotContainGoodsRelation VARCHAR(10) NOT NULL DEFAULT 'or',
  FilterNotContainGoodsKey TEXT NULL,
  FilterNotContainGoodsText TEXT NULL,
  FilterNotContainGoodsOnlyAbout TINYINT NOT NULL DEFAULT 0,
  FilterGoodsFlag TEXT NULL,
  FilterGoodsBrand TEXT NULL,
  FilterTradeTimeStart DATETIME NULL,
  FilterTradeTimeEnd DATETIME NULL,
  FilterRouteWayNo TEXT NULL,
  FilterShelfID TEXT NULL,
  FilterbExPrinted TINYINT NOT NULL DEFAULT 0,
  bNoPostID TINYINT NOT NULL DEFAULT 0,
  bIncludeRemark TINYINT NOT NULL DEFAULT 0,
  bIncludeCustomerRemark TINYINT NOT NULL DEFAULT 0,
  IncludeTradeFlag TEXT NULL,
  bOnlyDistSingleGoodsKinds TINYINT NOT NULL DEFAULT 0,
  FilterDesc TEXT NULL,
  CreateTime DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (CreateTime DESC, WaveSchemaId DESC),
  UNIQUE KEY UX_WaveSchemaPopular_Id (WaveSchemaId),
  UNIQUE KEY UX_WaveSchemaPopular_Name (WaveSchemaName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_waveschema_popular_FilterGoods (
  RecID INT NOT NULL AUTO_INCREMENT,
  WaveSchemaId INT NOT NULL,
  bContainGoods TINYINT NOT NULL DEFAULT 1,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT -1,
  bFit TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_WaveSchemaPopularFilterGoods_Schema (WaveSchemaId, bContainGoods)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The stock areas and shelves the wave filters choose from (aisles come from the shelves). The
-- position screens own these tables; the definitions here only make sure they exist.
CREATE TABLE IF NOT EXISTS G_Cfg_WareHouseArea (
  WAreaID INT NOT NULL AUTO_INCREMENT,
  WareHouseID INT NOT NULL,
  WAreaName VARCHAR(100) NOT NULL DEFAULT '',
  WAreaNO VARCHAR(50) NOT NULL DEFAULT '',
  WAreaType INT NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  bBlockup TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (WAreaID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_ShelfList (
  ShelfID INT NOT NULL AUTO_INCREMENT,
  WAreaID INT NOT NULL DEFAULT 0,
  WareHouseID INT NOT NULL,
  ShelfName VARCHAR(100) NOT NULL DEFAULT '',
  OrderPos INT NOT NULL DEFAULT 0,
  nX INT NOT NULL DEFAULT 0,
  nY INT NOT NULL DEFAULT 0,
  nZ INT NOT NULL DEFAULT 0,
  RouteWayNo INT NULL,
  PRIMARY KEY (ShelfID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The field catalogue of the two lists (their default layouts are the form's own columns, used
-- until a layout is saved); the fields are those the lists' queries read.
INSERT INTO g_TableFieldIndex(TableName,GridType,FieldName,FieldCaption,nWidth,NeedField)
SELECT 'G_Cfg_WaveSchema','WaveSchemaList',t.FieldName,t.FieldCaption,t.nWidth,t.NeedField FROM (
  SELECT 'WaveSchemaName' AS FieldName,'策略名称' AS FieldCaption,160 AS nWidth,1 AS NeedField UNION ALL
  SELECT 'PRI','优先级',60,0 UNION ALL
  SELECT 'bSameShop','相同店铺',70,0 UNION ALL
  SELECT 'bSamelogistic','相同物流',70,0 UNION ALL
  SELECT 'bSepSkusNum','区分一单一品/一单多品',140,0 UNION ALL
  SELECT 'SingleSkuTotal','一单一品订单数',100,0 UNION ALL
  SELECT 'MultiSkusTotal','一单多品订单数',100,0 UNION ALL
  SELECT 'bRestGenerate','余单生成波次',90,0 UNION ALL
  SELECT 'ExSkusDesc','排除订单',220,0 UNION ALL
  SELECT 'FilterDesc','过滤条件',260,0 UNION ALL
  SELECT 'CreateTime','创建时间',140,0) t
WHERE NOT EXISTS (SELECT 1 FROM g_TableFieldIndex WHERE TableName = 'G_Cfg_WaveSchema');

INSERT INTO g_TableFieldIndex(TableName,GridType,FieldName,FieldCaption,nWidth,NeedField)
SELECT 'g_cfg_waveschema_popular','PopularWaveSchemaList',t.FieldName,t.FieldCaption,t.nWidth,t.NeedField FROM (
  SELECT 'WaveSchemaName' AS FieldName,'策略名称' AS FieldCaption,160 AS nWidth,1 AS NeedField UNION ALL
  SELECT 'PRI','优先级',60,0 UNION ALL
  SELECT 'MinHotCake','爆款数量下限',100,0 UNION ALL
  SELECT 'MaxGoodsKind','波次包含货品样数上限',140,0 UNION ALL
  SELECT 'bOnlyDistSingleGoodsKinds','同种类货品不限制货品数量',160,0 UNION ALL
  SELECT 'FilterDesc','过滤条件',300,0 UNION ALL
  SELECT 'CreateTime','创建时间',140,0) t
WHERE NOT EXISTS (SELECT 1 FROM g_TableFieldIndex WHERE TableName = 'g_cfg_waveschema_popular');
