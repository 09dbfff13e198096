-- Bills of materials: processing items with their input materials, output products, custom
-- parameters, price formula and log; the goods units the material and product editors offer.
-- Every statement may run again on an existing database.

CREATE TABLE IF NOT EXISTS G_Cfg_BOMList (
  BOMID       INT NOT NULL,
  ItemName    VARCHAR(100) NOT NULL,
  Summary     VARCHAR(500) NOT NULL DEFAULT '',
  OtherCost   DECIMAL(18,4) NOT NULL DEFAULT 0,
  bBlockUp    TINYINT NOT NULL DEFAULT 0,
  bCustom     TINYINT NOT NULL DEFAULT 0,
  ProcessType TINYINT NOT NULL DEFAULT 0,
  RegOperator VARCHAR(50) NOT NULL DEFAULT '',
  RegTime     DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  OrderPos    INT NOT NULL DEFAULT 1,
  PriceExpr   VARCHAR(1000) NOT NULL DEFAULT '',
  PRIMARY KEY (BOMID),
  UNIQUE KEY UK_BOMList_ItemName (ItemName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Input materials; SpecID 0 for a goods item without specifications.
CREATE TABLE IF NOT EXISTS G_P_BOMFrom (
  RecID          INT NOT NULL AUTO_INCREMENT,
  BOMID          INT NOT NULL,
  GoodsID        INT NOT NULL,
  SpecID         INT NOT NULL DEFAULT 0,
  Unit           VARCHAR(20) NOT NULL DEFAULT '',
  GoodsCount     DECIMAL(18,4) NOT NULL DEFAULT 0,
  Remark         VARCHAR(500) NOT NULL DEFAULT '',
  GoodsCountExpr VARCHAR(1000) NOT NULL DEFAULT '',
  bExpr          TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_BOMFrom_BOM (BOMID),
  KEY IX_BOMFrom_Goods (GoodsID, SpecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Output products; CostRate weighs each product's share of the item's cost.
CREATE TABLE IF NOT EXISTS G_P_BOM2 (
  RecID      INT NOT NULL AUTO_INCREMENT,
  BOMID      INT NOT NULL,
  GoodsID    INT NOT NULL,
  SpecID     INT NOT NULL DEFAULT 0,
  Unit       VARCHAR(20) NOT NULL DEFAULT '',
  GoodsCount DECIMAL(18,4) NOT NULL DEFAULT 0,
  CostRate   DECIMAL(18,4) NOT NULL DEFAULT 1,
  Remark     VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_BOM2_BOM (BOMID),
  KEY IX_BOM2_Goods (GoodsID, SpecID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Custom parameters of a custom item (at most 20 per item, enforced by the editors and the import).
CREATE TABLE IF NOT EXISTS G_P_BomCustomField (
  FieldID     INT NOT NULL AUTO_INCREMENT,
  BomID       INT NOT NULL,
  FieldName   VARCHAR(50) NOT NULL,
  FieldType   TINYINT NOT NULL DEFAULT 0,
  FieldFormat TINYINT NOT NULL DEFAULT 0,
  AllowNull   TINYINT NOT NULL DEFAULT 1,
  MemoList    VARCHAR(1000) NOT NULL DEFAULT '',
  PRIMARY KEY (FieldID),
  KEY IX_BomCustomField_BOM (BomID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_BomLog (
  RecID     INT NOT NULL AUTO_INCREMENT,
  BOMID     INT NOT NULL,
  Operator  VARCHAR(50) NOT NULL DEFAULT '',
  LogDetail VARCHAR(2000) NOT NULL DEFAULT '',
  LogTime   DATETIME NOT NULL,
  PRIMARY KEY (RecID),
  KEY IX_BomLog_BOM (BOMID, LogTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The units a goods item may be counted in besides its own.
CREATE TABLE IF NOT EXISTS G_Goods_GoodsUnit (
  RecID   INT NOT NULL AUTO_INCREMENT,
  GoodsID INT NOT NULL,
  Unit    VARCHAR(20) NOT NULL,
  Rate    DECIMAL(18,4) NOT NULL DEFAULT 1,
  BarCode VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  UNIQUE KEY UK_GoodsUnit (GoodsID, Unit)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The goods class tree by code (also added with the packaging materials; kept here for a
-- database that upgrades straight to this file's version).
ALTER TABLE g_goods_goodsclass ADD COLUMN IF NOT EXISTS newFatherID VARCHAR(100) NOT NULL DEFAULT '';

CREATE OR REPLACE VIEW V_BomList AS
SELECT b.BOMID, b.ItemName, b.Summary, b.OtherCost, b.bBlockUp, b.bCustom, b.ProcessType,
       CASE b.ProcessType WHEN 1 THEN '加工商包料' ELSE '领料加工' END AS ProcessTypeName,
       b.RegOperator, b.RegTime, b.OrderPos, b.PriceExpr,
       -- "可生产量" is worked out on request by the list (from the stock), never stored.
       '' AS PCount,
       (SELECT COUNT(*) FROM G_P_BOMFrom f WHERE f.BOMID = b.BOMID) AS MaterialCount,
       (SELECT COUNT(*) FROM G_P_BOM2 p WHERE p.BOMID = b.BOMID) AS ProductCount
FROM G_Cfg_BOMList b;

CREATE OR REPLACE VIEW V_BOMFrom AS
SELECT a.RecID, a.BOMID, a.GoodsID, a.SpecID, IFNULL(g.GoodsNO, '') AS GoodsNO, IFNULL(g.GoodsName, '') AS GoodsName,
       IFNULL(s.SpecName, '') AS SpecName, a.Unit, a.GoodsCount, a.bExpr, a.GoodsCountExpr, a.Remark,
       IFNULL(g.newClassID, '') AS newClassID
FROM G_P_BOMFrom a
LEFT JOIN G_Goods_GoodsList g ON g.GoodsID = a.GoodsID
LEFT JOIN G_Goods_GoodsSpec s ON a.SpecID <> 0 AND s.SpecID = a.SpecID;

CREATE OR REPLACE VIEW V_BOM2 AS
SELECT a.RecID, a.BOMID, a.GoodsID, a.SpecID, IFNULL(g.GoodsNO, '') AS GoodsNO, IFNULL(g.GoodsName, '') AS GoodsName,
       IFNULL(s.SpecName, '') AS SpecName, a.Unit, a.CostRate, a.GoodsCount, a.Remark,
       IFNULL(g.newClassID, '') AS newClassID
FROM G_P_BOM2 a
LEFT JOIN G_Goods_GoodsList g ON g.GoodsID = a.GoodsID
LEFT JOIN G_Goods_GoodsSpec s ON a.SpecID <> 0 AND s.SpecID = a.SpecID;

-- The shared default layouts of the BOM list and its detail tabs, and the fields their column
-- designers offer.
INSERT INTO G_Cfg_DBGrid(GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth,bVisible)
SELECT t.GridType,'',t.OrderPos,t.FieldName,t.FieldCaption,t.nWidth,1 FROM (
  SELECT 'BOM表' AS GridType,1 AS OrderPos,'BOMID' AS FieldName,'系统编码' AS FieldCaption,70 AS nWidth UNION ALL
  SELECT 'BOM表',2,'ItemName','项目名称',160 UNION ALL
  SELECT 'BOM表',3,'Summary','摘要',160 UNION ALL
  SELECT 'BOM表',4,'OtherCost','其它成本',80 UNION ALL
  SELECT 'BOM表',5,'ProcessTypeName','加工方式',90 UNION ALL
  SELECT 'BOM表',6,'bCustom','定制项目',60 UNION ALL
  SELECT 'BOM表',7,'bBlockUp','停用',50 UNION ALL
  SELECT 'BOM表',8,'PCount','可生产量',70 UNION ALL
  SELECT 'BOM表',9,'RegOperator','登记人',80 UNION ALL
  SELECT 'BOM表',10,'RegTime','登记时间',140 UNION ALL
  SELECT 'BOM表',11,'OrderPos','排序',50 UNION ALL
  SELECT 'BOM输入原材料',1,'GoodsNO','编号',110 UNION ALL
  SELECT 'BOM输入原材料',2,'GoodsName','品名',160 UNION ALL
  SELECT 'BOM输入原材料',3,'SpecName','规格',90 UNION ALL
  SELECT 'BOM输入原材料',4,'GoodsCount','数量',70 UNION ALL
  SELECT 'BOM输入原材料',5,'Unit','单位',50 UNION ALL
  SELECT 'BOM输入原材料',6,'GoodsCountExpr','动态数量值',120 UNION ALL
  SELECT 'BOM输入原材料',7,'Remark','备注',140 UNION ALL
  SELECT 'BOM输出产品',1,'GoodsNO','编号',110 UNION ALL
  SELECT 'BOM输出产品',2,'GoodsName','品名',160 UNION ALL
  SELECT 'BOM输出产品',3,'SpecName','规格',90 UNION ALL
  SELECT 'BOM输出产品',4,'Unit','单位',50 UNION ALL
  SELECT 'BOM输出产品',5,'GoodsCount','数量',70 UNION ALL
  SELECT 'BOM输出产品',6,'CostRate','成本系数',70 UNION ALL
  SELECT 'BOM输出产品',7,'Remark','备注',140) t
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_DBGrid d WHERE d.GridType = t.GridType);

INSERT INTO g_TableFieldIndex(TableName,GridType,FieldName,FieldCaption,nWidth,NeedField)
SELECT t.TableName,t.GridType,t.FieldName,t.FieldCaption,t.nWidth,t.NeedField FROM (
  SELECT 'V_BomList' AS TableName,'BOM表' AS GridType,'BOMID' AS FieldName,'系统编码' AS FieldCaption,70 AS nWidth,1 AS NeedField UNION ALL
  SELECT 'V_BomList','BOM表','ItemName','项目名称',160,1 UNION ALL
  SELECT 'V_BomList','BOM表','Summary','摘要',160,0 UNION ALL
  SELECT 'V_BomList','BOM表','OtherCost','其它成本',80,0 UNION ALL
  SELECT 'V_BomList','BOM表','ProcessTypeName','加工方式',90,0 UNION ALL
  SELECT 'V_BomList','BOM表','bCustom','定制项目',60,0 UNION ALL
  SELECT 'V_BomList','BOM表','bBlockUp','停用',50,0 UNION ALL
  SELECT 'V_BomList','BOM表','PCount','可生产量',70,0 UNION ALL
  SELECT 'V_BomList','BOM表','RegOperator','登记人',80,0 UNION ALL
  SELECT 'V_BomList','BOM表','RegTime','登记时间',140,0 UNION ALL
  SELECT 'V_BomList','BOM表','OrderPos','排序',50,0 UNION ALL
  SELECT 'V_BomList','BOM表','PriceExpr','报价公式',160,0 UNION ALL
  SELECT 'V_BomList','BOM表','MaterialCount','原材料数',60,0 UNION ALL
  SELECT 'V_BomList','BOM表','ProductCount','产品数',60,0 UNION ALL
  SELECT 'V_BOMFrom','BOM输入原材料','GoodsNO','编号',110,1 UNION ALL
  SELECT 'V_BOMFrom','BOM输入原材料','GoodsName','品名',160,0 UNION ALL
  SELECT 'V_BOMFrom','BOM输入原材料','SpecName','规格',90,0 UNION ALL
  SELECT 'V_BOMFrom','BOM输入原材料','GoodsCount','数量',70,0 UNION ALL
  SELECT 'V_BOMFrom','BOM输入原材料','Unit','单位',50,0 UNION ALL
  SELECT 'V_BOMFrom','BOM输入原材料','GoodsCountExpr','动态数量值',120,0 UNION ALL
  SELECT 'V_BOMFrom','BOM输入原材料','Remark','备注',140,0 UNION ALL
  SELECT 'V_BOM2','BOM输出产品','GoodsNO','编号',110,1 UNION ALL
  SELECT 'V_BOM2','BOM输出产品','GoodsName','品名',160,0 UNION ALL
  SELECT 'V_BOM2','BOM输出产品','SpecName','规格',90,0 UNION ALL
  SELECT 'V_BOM2','BOM输出产品','Unit','单位',50,0 UNION ALL
  SELECT 'V_BOM2','BOM输出产品','GoodsCount','数量',70,0 UNION ALL
  SELECT 'V_BOM2','BOM输出产品','CostRate','成本系数',70,0 UNION ALL
  SELECT 'V_BOM2','BOM输出产品','Remark','备注',140,0) t
WHERE NOT EXISTS (SELECT 1 FROM g_TableFieldIndex i WHERE i.TableName = t.TableName);

-- "计算可生产量" sums the stock of every material over the counting warehouses: an index holding the
-- stock with its goods, specification and warehouse answers that without reading the table rows.
ALTER TABLE g_stock_spec ADD INDEX IF NOT EXISTS IX_StockSpec_GoodsStock (GoodsID, SpecID, WarehouseID, Stock);
