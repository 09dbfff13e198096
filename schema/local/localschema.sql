-- The workstation's local SQLite store: per-workstation settings and column layouts, the national
-- address tree, default menu and filter definitions, and scratch tables for goods selections and
-- spreadsheet imports. Every statement is idempotent; the host runs this text each time it opens
-- the store. Column names follow the shop database's spelling (lookups are case-insensitive in
-- SQLite anyway).

-- Local settings: one row per key.
CREATE TABLE IF NOT EXISTS LocalCfg (
  CfgKey   TEXT NOT NULL PRIMARY KEY,
  CfgValue TEXT
);

-- Column layouts kept on this workstation. The width-only save of plain lists writes just
-- GridType, FieldName and nWidth, so every other column has a default.
CREATE TABLE IF NOT EXISTS DBGrid (
  RecID              INTEGER PRIMARY KEY AUTOINCREMENT,
  GridType           TEXT NOT NULL,
  OrderPos           INTEGER NOT NULL DEFAULT 0,
  FieldName          TEXT NOT NULL DEFAULT '',
  FieldCaption       TEXT NOT NULL DEFAULT '',
  nWidth             INTEGER NOT NULL DEFAULT 80,
  bVisible           INTEGER NOT NULL DEFAULT 1,
  NeedCacheTrans     INTEGER NOT NULL DEFAULT 0,
  CacheTableName     TEXT NOT NULL DEFAULT '',
  CacheKeyFieldName  TEXT NOT NULL DEFAULT '',
  CacheDescFieldName TEXT NOT NULL DEFAULT '',
  CNDate             INTEGER NOT NULL DEFAULT 0,
  FieldSource        TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS IX_DBGrid_GridType ON DBGrid (GridType);

-- Default layouts shipped with the program (also read by the string-grid designer, hence
-- NeedField and DataField).
CREATE TABLE IF NOT EXISTS defaultGrid (
  RecID              INTEGER PRIMARY KEY AUTOINCREMENT,
  GridType           TEXT NOT NULL,
  OrderPos           INTEGER NOT NULL DEFAULT 0,
  FieldName          TEXT NOT NULL DEFAULT '',
  FieldCaption       TEXT NOT NULL DEFAULT '',
  nWidth             INTEGER NOT NULL DEFAULT 80,
  bVisible           INTEGER NOT NULL DEFAULT 1,
  NeedCacheTrans     INTEGER NOT NULL DEFAULT 0,
  CacheTableName     TEXT NOT NULL DEFAULT '',
  CacheKeyFieldName  TEXT NOT NULL DEFAULT '',
  CacheDescFieldName TEXT NOT NULL DEFAULT '',
  CNDate             INTEGER NOT NULL DEFAULT 0,
  FieldSource        TEXT NOT NULL DEFAULT '',
  NeedField          INTEGER NOT NULL DEFAULT 0,
  DataField          TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS IX_defaultGrid_GridType ON defaultGrid (GridType);

-- National address tree. Keys are the official division codes; father is the parent's key.
-- (The province table keeps its historical spelling.)
CREATE TABLE IF NOT EXISTS Adr_povince (
  provinceID INTEGER NOT NULL PRIMARY KEY,
  province   TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS Adr_city (
  cityID INTEGER NOT NULL PRIMARY KEY,
  city   TEXT NOT NULL,
  father INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_Adr_city_father ON Adr_city (father);
CREATE TABLE IF NOT EXISTS Adr_area (
  areaID INTEGER NOT NULL PRIMARY KEY,
  area   TEXT NOT NULL,
  father INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_Adr_area_father ON Adr_area (father);
CREATE TABLE IF NOT EXISTS Adr_street (
  streetID INTEGER NOT NULL PRIMARY KEY,
  street   TEXT NOT NULL,
  father   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_Adr_street_father ON Adr_street (father);

-- Default right-click menu entries per form and popup menu.
CREATE TABLE IF NOT EXISTS DefaultRightMenu (
  RecID       INTEGER PRIMARY KEY AUTOINCREMENT,
  FormName    TEXT NOT NULL,
  PopupMenu   TEXT NOT NULL,
  MenuName    TEXT NOT NULL DEFAULT '',
  ParentMenu  TEXT NOT NULL DEFAULT '',
  MenuCaption TEXT NOT NULL DEFAULT '',
  ShortCut    TEXT NOT NULL DEFAULT '',
  ImageIndex  INTEGER NOT NULL DEFAULT -1,
  EventType   INTEGER NOT NULL DEFAULT 0,
  EventName   TEXT NOT NULL DEFAULT '',
  OrderPos    INTEGER NOT NULL DEFAULT 0,
  LEVEL       INTEGER NOT NULL DEFAULT 0,
  RightID     INTEGER NOT NULL DEFAULT 0,
  NeedMenu    INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_DefaultRightMenu_Form ON DefaultRightMenu (FormName, PopupMenu);
-- The default entries of the list menus (see g_RightMenuIndex), seeded once per menu.
INSERT INTO DefaultRightMenu (FormName, PopupMenu, MenuName, ParentMenu, MenuCaption, OrderPos, LEVEL, NeedMenu)
  SELECT f, p, m, pm, c, o, l, n FROM (
    SELECT '员工目录' AS f, 'pmListView' AS p, 'actCopyCell' AS m, '' AS pm, '复制当前内容' AS c, 1 AS o, 0 AS l, 1 AS n
    UNION ALL SELECT '员工目录', 'pmListView', '-', '', '分割线', 2, 0, 0
    UNION ALL SELECT '员工目录', 'pmListView', 'actExport', '', '导出', 3, 0, 0
    UNION ALL SELECT '员工目录', 'pmListView', 'pmExportAll', '', '导出全部 ▼', 4, 0, 0
    UNION ALL SELECT '员工目录', 'pmListView', 'actExportAll', 'pmExportAll', '导出全部', 5, 1, 0
    UNION ALL SELECT '员工目录', 'pmListView', 'actSaveLayout', '', '保存表格布局', 6, 0, 0
    UNION ALL SELECT '往来单位', 'pmListView', 'actCopyCell', '', '复制当前内容', 1, 0, 1
    UNION ALL SELECT '往来单位', 'pmListView', 'actExport', '', '导出', 2, 0, 0
    UNION ALL SELECT '往来单位', 'pmListView', 'pmExportAll', '', '导出全部 ▼', 3, 0, 0
    UNION ALL SELECT '往来单位', 'pmListView', 'actExportAll', 'pmExportAll', '导出全部', 4, 1, 0
    UNION ALL SELECT '往来单位', 'pmListView', 'actSaveLayout', '', '保存表格布局', 5, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actCopyCurrent', '', '复制当前内容', 1, 0, 1
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actFilterBySelected', '', '按所选过滤', 2, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actExport', '', '导出', 3, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', '-', '', '分割线', 4, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actGridDesign', '', '配置显示列', 5, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actSaveLayout', '', '保存表格布局', 6, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actPageRowCount', '', '配置页行数', 7, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actCheckAll', '', '全选', 8, 0, 0
    UNION ALL SELECT 'PreSellList', 'pmFrameListView', 'actInvertCheck', '', '反选', 9, 0, 0
  ) seed
  WHERE NOT EXISTS (SELECT 1 FROM DefaultRightMenu d WHERE d.FormName = seed.f AND d.PopupMenu = seed.p);

-- Filter definitions: the kinds, every item a form can offer, and the default choice per form.
CREATE TABLE IF NOT EXISTS FilterType (
  FilterID   INTEGER NOT NULL PRIMARY KEY,
  FilterType TEXT NOT NULL DEFAULT '',
  FilterDesc TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS FilterFieldIndex (
  RecID      INTEGER PRIMARY KEY AUTOINCREMENT,
  FormName   TEXT NOT NULL,
  FilterName TEXT NOT NULL,
  FilterSQL  TEXT NOT NULL DEFAULT '',
  FilterType INTEGER NOT NULL DEFAULT 0,
  FilterDesc TEXT NOT NULL DEFAULT '',
  OrderPos   INTEGER NOT NULL DEFAULT 0,
  needfilter INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_FilterFieldIndex_Form ON FilterFieldIndex (FormName);
CREATE TABLE IF NOT EXISTS DefaultFilterField (
  RecID      INTEGER PRIMARY KEY AUTOINCREMENT,
  FormName   TEXT NOT NULL,
  FilterName TEXT NOT NULL,
  FilterSQL  TEXT NOT NULL DEFAULT '',
  FilterType INTEGER NOT NULL DEFAULT 0,
  FilterDesc TEXT NOT NULL DEFAULT '',
  OrderPos   INTEGER NOT NULL DEFAULT 0,
  needfilter INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_DefaultFilterField_Form ON DefaultFilterField (FormName);

-- Scratch goods selections of the rule editors (SpecID -1: any specification).
CREATE TABLE IF NOT EXISTS Trade_FilterGoods (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER NOT NULL DEFAULT 0,
  GoodsNo TEXT NOT NULL DEFAULT '', GoodsSpec TEXT NOT NULL DEFAULT '',
  GoodsID INTEGER NOT NULL DEFAULT 0, SpecID INTEGER NOT NULL DEFAULT 0,
  bFit INTEGER NOT NULL DEFAULT 0, GoodsCount REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS SplitRule_FilterGoods (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER NOT NULL DEFAULT 0,
  GoodsNo TEXT NOT NULL DEFAULT '', GoodsSpec TEXT NOT NULL DEFAULT '',
  GoodsID INTEGER NOT NULL DEFAULT 0, SpecID INTEGER NOT NULL DEFAULT 0,
  bFit INTEGER NOT NULL DEFAULT 0, GoodsCount REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS WarehouseCfg_FilterGoods (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER NOT NULL DEFAULT 0,
  GoodsNo TEXT NOT NULL DEFAULT '', GoodsSpec TEXT NOT NULL DEFAULT '',
  GoodsID INTEGER NOT NULL DEFAULT 0, SpecID INTEGER NOT NULL DEFAULT 0,
  bFit INTEGER NOT NULL DEFAULT 0, GoodsCount REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS WaveSchema_FilterGoods (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER NOT NULL DEFAULT 0,
  GoodsNo TEXT NOT NULL DEFAULT '', GoodsSpec TEXT NOT NULL DEFAULT '',
  GoodsID INTEGER NOT NULL DEFAULT 0, SpecID INTEGER NOT NULL DEFAULT 0,
  bFit INTEGER NOT NULL DEFAULT 0, GoodsCount REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS WaveSchemaNotContain_FilterGoods (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER NOT NULL DEFAULT 0,
  GoodsNo TEXT NOT NULL DEFAULT '', GoodsSpec TEXT NOT NULL DEFAULT '',
  GoodsID INTEGER NOT NULL DEFAULT 0, SpecID INTEGER NOT NULL DEFAULT 0,
  bFit INTEGER NOT NULL DEFAULT 0, GoodsCount REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS PopularWaveSchema_FilterGoods (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER NOT NULL DEFAULT 0,
  GoodsNo TEXT NOT NULL DEFAULT '', GoodsSpec TEXT NOT NULL DEFAULT '',
  GoodsID INTEGER NOT NULL DEFAULT 0, SpecID INTEGER NOT NULL DEFAULT 0,
  bFit INTEGER NOT NULL DEFAULT 0, GoodsCount REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS PopularWaveSchemaNotContain_FilterGoods (
  RecID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER NOT NULL DEFAULT 0,
  GoodsNo TEXT NOT NULL DEFAULT '', GoodsSpec TEXT NOT NULL DEFAULT '',
  GoodsID INTEGER NOT NULL DEFAULT 0, SpecID INTEGER NOT NULL DEFAULT 0,
  bFit INTEGER NOT NULL DEFAULT 0, GoodsCount REAL NOT NULL DEFAULT 0
);

-- Rows read from a spreadsheet before a supplier or staff import writes them to the shop.
CREATE TABLE IF NOT EXISTS Excel_ProviderList (
  RecID        INTEGER PRIMARY KEY AUTOINCREMENT,
  ProviderNo   TEXT NOT NULL DEFAULT '',
  ProviderName TEXT NOT NULL DEFAULT '',
  ProviderType TEXT NOT NULL DEFAULT '',
  LinkMan      TEXT NOT NULL DEFAULT '',
  Tel          TEXT NOT NULL DEFAULT '',
  Mobile       TEXT NOT NULL DEFAULT '',
  Fax          TEXT NOT NULL DEFAULT '',
  Email        TEXT NOT NULL DEFAULT '',
  Province     TEXT NOT NULL DEFAULT '',
  City         TEXT NOT NULL DEFAULT '',
  Town         TEXT NOT NULL DEFAULT '',
  Adr          TEXT NOT NULL DEFAULT '',
  Zip          TEXT NOT NULL DEFAULT '',
  Website      TEXT NOT NULL DEFAULT '',
  Bank         TEXT NOT NULL DEFAULT '',
  BankAccount  TEXT NOT NULL DEFAULT '',
  Remark       TEXT NOT NULL DEFAULT '',
  ErrorText    TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS Exec_Staff (
  RecID      INTEGER PRIMARY KEY AUTOINCREMENT,
  StaffNo    TEXT NOT NULL DEFAULT '',
  StaffName  TEXT NOT NULL DEFAULT '',
  Department TEXT NOT NULL DEFAULT '',
  Sex        TEXT NOT NULL DEFAULT '',
  Tel        TEXT NOT NULL DEFAULT '',
  Mobile     TEXT NOT NULL DEFAULT '',
  Email      TEXT NOT NULL DEFAULT '',
  Adr        TEXT NOT NULL DEFAULT '',
  Position   TEXT NOT NULL DEFAULT '',
  Remark     TEXT NOT NULL DEFAULT '',
  ErrorText  TEXT NOT NULL DEFAULT ''
);

-- Goods keys gathered on the client for a search (reserved1 = 1: gathered by a search panel).
CREATE TABLE IF NOT EXISTS client_GenGoodsIDList (
  RecID     INTEGER PRIMARY KEY AUTOINCREMENT,
  clientID  INTEGER NOT NULL DEFAULT 0,
  GoodsID   INTEGER NOT NULL DEFAULT 0,
  SpecID    INTEGER NOT NULL DEFAULT 0,
  bFit      INTEGER NOT NULL DEFAULT 0,
  reserved1 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_client_GenGoodsIDList_client ON client_GenGoodsIDList (clientID);

-- Report data sources.
CREATE TABLE IF NOT EXISTS ReportSource (
  RecID      INTEGER PRIMARY KEY AUTOINCREMENT,
  ReportName TEXT NOT NULL DEFAULT '',
  SourceName TEXT NOT NULL DEFAULT '',
  SourceSQL  TEXT NOT NULL DEFAULT '',
  OrderPos   INTEGER NOT NULL DEFAULT 0,
  Remark     TEXT NOT NULL DEFAULT ''
);

PRAGMA user_version = 1;
