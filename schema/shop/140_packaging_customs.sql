-- Packaging materials (cartons, bags, fillers) tied to stock goods, and the customs declaration
-- data: company-wide customs keys and the customs registration of each goods specification.
-- Every statement may run again on an existing database.

CREATE TABLE IF NOT EXISTS G_Cfg_PackageList (
  PackageID     INT NOT NULL,
  PackageName   VARCHAR(20) NOT NULL,
  GoodsID       INT NOT NULL DEFAULT 0,
  SpecID        INT NOT NULL DEFAULT 0,
  bFit          TINYINT NOT NULL DEFAULT 0,
  PackageWeight DECIMAL(18,4) NOT NULL DEFAULT 0,
  PackageCost   DECIMAL(18,4) NOT NULL DEFAULT 0,
  nLen          DECIMAL(18,4) NOT NULL DEFAULT 0,
  nWidth        DECIMAL(18,4) NOT NULL DEFAULT 0,
  nHeight       DECIMAL(18,4) NOT NULL DEFAULT 0,
  OrderPos      INT NOT NULL DEFAULT 0,
  bBlockUp      TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (PackageID),
  UNIQUE KEY UK_PackageList_Name (PackageName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The material an order was packed in; a material still named by an order is not deleted.
ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS PackageID INT NOT NULL DEFAULT 0;
ALTER TABLE G_Trade_TradeList ADD INDEX IF NOT EXISTS IX_TradeList_Package (PackageID);

-- The list's rows: the tied goods item (or combination) by number, name, specification and
-- barcode; "无" when no goods is tied.
CREATE OR REPLACE VIEW V_PackageList AS
SELECT p.PackageID, p.PackageName, p.GoodsID, p.SpecID, p.bFit, p.PackageWeight, p.PackageCost,
       p.nLen, p.nWidth, p.nHeight, p.OrderPos, p.bBlockUp,
       CASE WHEN p.GoodsID = 0 THEN '无' WHEN p.bFit = 1 THEN IFNULL(f.GoodsNO, '') ELSE IFNULL(g.GoodsNO, '') END AS GoodsNo,
       CASE WHEN p.GoodsID = 0 THEN '无' WHEN p.bFit = 1 THEN IFNULL(f.GoodsName, '') ELSE IFNULL(g.GoodsName, '') END AS GoodsName,
       CASE WHEN p.GoodsID = 0 THEN '无' WHEN p.bFit = 1 OR p.SpecID = 0 THEN '' ELSE IFNULL(s.SpecName, '') END AS SpecName,
       CASE WHEN p.GoodsID = 0 OR p.bFit = 1 THEN '' ELSE IFNULL(NULLIF(s.BarCode, ''), IFNULL(g.BarCode, '')) END AS Barcode
FROM G_Cfg_PackageList p
LEFT JOIN G_Goods_GoodsList g ON p.bFit = 0 AND g.GoodsID = p.GoodsID
LEFT JOIN G_Goods_GoodsSpec s ON p.bFit = 0 AND p.SpecID <> 0 AND s.SpecID = p.SpecID
LEFT JOIN G_Goods_GoodsListFit f ON p.bFit = 1 AND f.GoodsID = p.GoodsID;

-- Goods class tree by code: a class's parent is named by the parent's NewClassID.
ALTER TABLE g_goods_goodsclass ADD COLUMN IF NOT EXISTS newFatherID VARCHAR(100) NOT NULL DEFAULT '';

CREATE TABLE IF NOT EXISTS g_cfg_CustomsInfo (
  CfgKey   VARCHAR(50) NOT NULL,
  CfgValue VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (CfgKey)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Customs registration of one goods specification (SpecID 0 for a goods item without
-- specifications); the H2010 item number names one specification only.
CREATE TABLE IF NOT EXISTS G_Goods_GoodsListExt (
  GoodsID       INT NOT NULL,
  SpecID        INT NOT NULL DEFAULT 0,
  CustomItemNo  VARCHAR(100) NOT NULL DEFAULT '',
  H2010ItemNo   VARCHAR(100) NOT NULL,
  CustomCoin    VARCHAR(50) NOT NULL DEFAULT '',
  CheckItemNo   VARCHAR(100) NOT NULL DEFAULT '',
  PackageType   VARCHAR(50) NOT NULL DEFAULT '',
  CheckCoin     VARCHAR(50) NOT NULL DEFAULT '',
  UnitNo        VARCHAR(50) NOT NULL DEFAULT '',
  OriginCountry VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (GoodsID, SpecID),
  UNIQUE KEY UK_GoodsListExt_H2010 (H2010ItemNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The packaging list's shared default layout and the fields its column designer offers.
INSERT INTO G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth,bVisible)
SELECT '包装材料','',t.OrderPos,t.FieldName,t.FieldCaption,t.nWidth,1 FROM (
  SELECT 1 AS OrderPos,'PackageName' AS FieldName,'名称' AS FieldCaption,140 AS nWidth UNION ALL
  SELECT 2,'GoodsName','关联货品',160 UNION ALL
  SELECT 3,'SpecName','规格',100 UNION ALL
  SELECT 4,'PackageWeight','重量',80 UNION ALL
  SELECT 5,'PackageCost','成本',80 UNION ALL
  SELECT 6,'nLen','长',60 UNION ALL
  SELECT 7,'nWidth','宽',60 UNION ALL
  SELECT 8,'nHeight','高',60 UNION ALL
  SELECT 9,'bFit','组合装',60 UNION ALL
  SELECT 10,'bBlockUp','停用',50) t
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_DBGrid WHERE GridType = '包装材料');

INSERT INTO g_TableFieldIndex(TableName,GridType,FieldName,FieldCaption,nWidth,NeedField)
SELECT 'V_PackageList','包装材料',t.FieldName,t.FieldCaption,t.nWidth,t.NeedField FROM (
  SELECT 'PackageID' AS FieldName,'编号' AS FieldCaption,60 AS nWidth,1 AS NeedField UNION ALL
  SELECT 'PackageName','名称',140,1 UNION ALL
  SELECT 'GoodsNo','货品编号',120,0 UNION ALL
  SELECT 'GoodsName','关联货品',160,0 UNION ALL
  SELECT 'SpecName','规格',100,0 UNION ALL
  SELECT 'Barcode','条码',120,0 UNION ALL
  SELECT 'PackageWeight','重量',80,0 UNION ALL
  SELECT 'PackageCost','成本',80,0 UNION ALL
  SELECT 'nLen','长',60,0 UNION ALL
  SELECT 'nWidth','宽',60,0 UNION ALL
  SELECT 'nHeight','高',60,0 UNION ALL
  SELECT 'OrderPos','排序',60,0 UNION ALL
  SELECT 'bFit','组合装',60,0 UNION ALL
  SELECT 'bBlockUp','停用',50,0) t
WHERE NOT EXISTS (SELECT 1 FROM g_TableFieldIndex WHERE TableName = 'V_PackageList');

-- The customs goods list's shared default layout and its field catalogue.
INSERT INTO G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth,bVisible)
SELECT '海关商品列表','',t.OrderPos,t.FieldName,t.FieldCaption,t.nWidth,1 FROM (
  SELECT 1 AS OrderPos,'GoodsNo' AS FieldName,'商品编号' AS FieldCaption,110 AS nWidth UNION ALL
  SELECT 2,'GoodsName','商品名称',160 UNION ALL
  SELECT 3,'GoodsSpec','商品规格',90 UNION ALL
  SELECT 4,'Unit','单位',50 UNION ALL
  SELECT 5,'SpecName','规格名称',90 UNION ALL
  SELECT 6,'CustomItemNo','海关备案商品编号',120 UNION ALL
  SELECT 7,'H2010ItemNo','H2010项号',110 UNION ALL
  SELECT 8,'CustomCoin','币制（海关代码）',110 UNION ALL
  SELECT 9,'CheckItemNo','检验检疫商品备案编号',130 UNION ALL
  SELECT 10,'PackageType','包装类型代码',90 UNION ALL
  SELECT 11,'CheckCoin','币制（检验检疫代码）',120 UNION ALL
  SELECT 12,'UnitNo','计量单位（检验检疫代码）',140 UNION ALL
  SELECT 13,'OriginCountry','原产国（检验检疫代码）',140 UNION ALL
  SELECT 14,'GoodsID','货品ID',60 UNION ALL
  SELECT 15,'SpecID','规格ID',60) t
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_DBGrid WHERE GridType = '海关商品列表');

INSERT INTO g_TableFieldIndex(TableName,GridType,FieldName,FieldCaption,nWidth,NeedField)
SELECT 'G_Goods_GoodsListExt','海关商品列表',t.FieldName,t.FieldCaption,t.nWidth,t.NeedField FROM (
  SELECT 'GoodsNo' AS FieldName,'商品编号' AS FieldCaption,110 AS nWidth,0 AS NeedField UNION ALL
  SELECT 'GoodsName','商品名称',160,0 UNION ALL
  SELECT 'GoodsSpec','商品规格',90,0 UNION ALL
  SELECT 'Unit','单位',50,0 UNION ALL
  SELECT 'SpecName','规格名称',90,0 UNION ALL
  SELECT 'CustomItemNo','海关备案商品编号',120,0 UNION ALL
  SELECT 'H2010ItemNo','H2010项号',110,0 UNION ALL
  SELECT 'CustomCoin','币制（海关代码）',110,0 UNION ALL
  SELECT 'CheckItemNo','检验检疫商品备案编号',130,0 UNION ALL
  SELECT 'PackageType','包装类型代码',90,0 UNION ALL
  SELECT 'CheckCoin','币制（检验检疫代码）',120,0 UNION ALL
  SELECT 'UnitNo','计量单位（检验检疫代码）',140,0 UNION ALL
  SELECT 'OriginCountry','原产国（检验检疫代码）',140,0 UNION ALL
  SELECT 'GoodsID','货品ID',60,1 UNION ALL
  SELECT 'SpecID','规格ID',60,1) t
WHERE NOT EXISTS (SELECT 1 FROM g_TableFieldIndex WHERE TableName = 'G_Goods_GoodsListExt');
