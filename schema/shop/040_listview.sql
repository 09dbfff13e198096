-- Column layouts of lists and grids, the field catalogue the column designers offer, the
-- width-only layouts of plain lists and the goods pictures lists show. Every statement may run
-- again on an existing database.

-- One row per column of one list; Operator '' is the shared layout of that list.
CREATE TABLE IF NOT EXISTS G_Cfg_DBGrid (
  RecID              INT NOT NULL AUTO_INCREMENT,
  GridType           VARCHAR(100) NOT NULL,
  Operator           VARCHAR(50) NOT NULL DEFAULT '',
  OrderPos           INT NOT NULL DEFAULT 0,
  FieldName          VARCHAR(100) NOT NULL DEFAULT '',
  FieldCaption       VARCHAR(100) NOT NULL DEFAULT '',
  nWidth             INT NOT NULL DEFAULT 80,
  bVisible           TINYINT NOT NULL DEFAULT 1,
  NeedCacheTrans     TINYINT NOT NULL DEFAULT 0,
  CacheTableName     VARCHAR(100) NOT NULL DEFAULT '',
  CacheKeyFieldName  VARCHAR(100) NOT NULL DEFAULT '',
  CacheDescFieldName VARCHAR(100) NOT NULL DEFAULT '',
  CNDate             TINYINT NOT NULL DEFAULT 0,
  FieldSource        VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_G_Cfg_DBGrid_GridType (GridType, Operator)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Widths of plain list views by column index.
CREATE TABLE IF NOT EXISTS G_Cfg_Grid (
  RecID    INT NOT NULL AUTO_INCREMENT,
  GridType VARCHAR(100) NOT NULL,
  nField   INT NOT NULL,
  nWidth   INT NOT NULL DEFAULT 80,
  PRIMARY KEY (RecID),
  UNIQUE KEY UK_G_Cfg_Grid (GridType, nField)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The fields a table (or list family) can show, in catalogue order.
CREATE TABLE IF NOT EXISTS g_TableFieldIndex (
  recid              INT NOT NULL AUTO_INCREMENT,
  TableName          VARCHAR(100) NOT NULL,
  GridType           VARCHAR(1000) NOT NULL DEFAULT '',
  FieldName          VARCHAR(100) NOT NULL DEFAULT '',
  FieldCaption       VARCHAR(100) NOT NULL DEFAULT '',
  nWidth             INT NOT NULL DEFAULT 80,
  NeedCacheTrans     TINYINT NOT NULL DEFAULT 0,
  CacheTableName     VARCHAR(100) NOT NULL DEFAULT '',
  CacheKeyFieldName  VARCHAR(100) NOT NULL DEFAULT '',
  CacheDescFieldName VARCHAR(100) NOT NULL DEFAULT '',
  CNDate             TINYINT NOT NULL DEFAULT 0,
  FieldSource        VARCHAR(200) NOT NULL DEFAULT '',
  NeedField          TINYINT NOT NULL DEFAULT 0,
  DataField          VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (recid),
  KEY IX_g_TableFieldIndex_TableName (TableName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Column layouts of string grids, per operator.
CREATE TABLE IF NOT EXISTS G_Cfg_DBStringGrid (
  RecID              INT NOT NULL AUTO_INCREMENT,
  LogUser            VARCHAR(50) NOT NULL DEFAULT '',
  GridType           VARCHAR(100) NOT NULL,
  OrderPos           INT NOT NULL DEFAULT 0,
  FieldName          VARCHAR(100) NOT NULL DEFAULT '',
  nWidth             INT NOT NULL DEFAULT 80,
  FieldCaption       VARCHAR(100) NOT NULL DEFAULT '',
  NeedCacheTrans     TINYINT NOT NULL DEFAULT 0,
  CacheTableName     VARCHAR(100) NOT NULL DEFAULT '',
  CacheKeyFieldName  VARCHAR(100) NOT NULL DEFAULT '',
  CacheDescFieldName VARCHAR(100) NOT NULL DEFAULT '',
  CNDate             TINYINT NOT NULL DEFAULT 0,
  FieldSource        VARCHAR(200) NOT NULL DEFAULT '',
  NeedField          TINYINT NOT NULL DEFAULT 0,
  DataField          VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_G_Cfg_DBStringGrid_GridType (GridType, LogUser)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Pictures of goods (one goods may have several; DefaultPic marks the main one).
CREATE TABLE IF NOT EXISTS G_Goods_Pic (
  RecID      INT NOT NULL AUTO_INCREMENT,
  GoodsID    INT NOT NULL,
  SpecID     INT NOT NULL DEFAULT 0,
  PicIndex   INT NOT NULL DEFAULT 0,
  PicName    VARCHAR(255) NOT NULL DEFAULT '',
  DefaultPic TINYINT NOT NULL DEFAULT 0,
  PicUrl     VARCHAR(1000) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_G_Goods_Pic_GoodsID (GoodsID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
