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

-- The filter kinds, and the items the order search (TForm_TradeFilterList) offers with its default
-- choice: one item of each kind at least. Fixed ids keep the rows from repeating on every open.
INSERT OR IGNORE INTO FilterType (FilterID, FilterType, FilterDesc) VALUES
  (1, '文本', ''),
  (2, '数量', ''),
  (3, '列表', ''),
  (4, '多列表', ''),
  (5, '日期', ''),
  (6, '货品', ''),
  (7, '标记', ''),
  (8, '多货品', ''),
  (9, '货品类别', ''),
  (10, '货架', ''),
  (11, '库区', ''),
  (12, '备注', ''),
  (13, '不含货品', ''),
  (14, '树列表', ''),
  (15, '多选列表', ''),
  (16, '客户', ''),
  (17, '单选', ''),
  (18, '退换原因类别', ''),
  (19, '统计时间', ''),
  (20, '可选列表', '');
INSERT OR IGNORE INTO FilterFieldIndex (RecID, FormName, FilterName, FilterSQL, FilterType, FilterDesc, OrderPos) VALUES
  (1001, 'TForm_TradeFilterList', '订单编号', 't.TradeNO like ''%@P1%''', 1, '<commaseparate>1</commaseparate><needfilter>1</needfilter>', 1),
  (1002, 'TForm_TradeFilterList', '订单ID', 't.TradeID = @P1', 1, '<numberic>1</numberic><MinNumber>1</MinNumber>', 2),
  (1003, 'TForm_TradeFilterList', '地址包含', 't.Adr like ''%@P1%''', 1, '', 3),
  (1004, 'TForm_TradeFilterList', '对象名称', '', 1, '', 4),
  (1005, 'TForm_TradeFilterList', '货品编号[#_#]模糊', 'exists (select 1 from G_Trade_GoodsList g join client_GenGoodsIDList c on c.clientID = @P1 and c.reserved1 = 1 and c.GoodsID = g.GoodsID and c.bFit = g.bFit and (c.SpecID in (-1,0) or c.SpecID = g.SpecID) where g.TradeID = t.TradeID)', 1, '<useclintid>1</useclintid><keyfieldname>GoodsNO</keyfieldname><syscfgkey>FilterGoodsMaxCount</syscfgkey>', 5),
  (1006, 'TForm_TradeFilterList', '货品金额', 't.GoodsTotal >= @P1 and t.GoodsTotal <= @P2', 2, '<endcaption>元</endcaption>', 6),
  (1007, 'TForm_TradeFilterList', '店铺', 't.ShopID in (@P1)', 3, '<sqldb><sqlstr>select ShopID, ShopName from G_Cfg_ShopList order by ShopID</sqlstr><sqlid>ShopID</sqlid><sqlname>ShopName</sqlname></sqldb>', 7),
  (1008, 'TForm_TradeFilterList', '物流公司', 't.LogisticID in (@P1)', 4, '<cachedb><need>1</need><cachetable>G_Cfg_LogisticList</cachetable><keyfield>LogisticID</keyfield><descfield>Name</descfield><filter>bBlockUp = 0</filter></cachedb>', 8),
  (1009, 'TForm_TradeFilterList', '下单时间', 't.TradeTime >= ''@P1'' and t.TradeTime <= ''@P2''', 5, '<needtime>1</needtime>', 9),
  (1010, 'TForm_TradeFilterList', '包含货品', '{/*exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.GoodsID = @P1 and g.bFit = @bFit[_不限规格_] and g.SpecID = @P2[_不限规格_])*/}', 6, '', 10),
  (1011, 'TForm_TradeFilterList', '订单标记', 't.FlagID in (@P1)', 7, '<flagtype>1</flagtype>', 11),
  (1012, 'TForm_TradeFilterList', '包含任一货品', '{/*exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.GoodsID = @P1 and g.bFit = @bFit[_不限规格_] and g.SpecID = @P2[_不限规格_])*/}', 8, '', 12),
  (1013, 'TForm_TradeFilterList', '货品类别', 'exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.bFit = 0 and g.ClassID in (@P1))', 9, '', 13),
  (1014, 'TForm_TradeFilterList', '货架', 't.ShelfNO in (@P1)', 10, '<fixvalues>A01=A01货架,A02=A02货架,B01=B01货架</fixvalues>', 14),
  (1015, 'TForm_TradeFilterList', '发货仓库', 't.WarehouseID in (@P1)', 11, '<sqldb><sqlstr>select WareHouseID, WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 order by OrderPos, WareHouseID</sqlstr><sqlid>WareHouseID</sqlid><sqlname>WareHouseName</sqlname></sqldb>', 15),
  (1016, 'TForm_TradeFilterList', '订单备注', 't.Remark', 12, '', 16),
  (1017, 'TForm_TradeFilterList', '不含货品', '{/*not exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.GoodsID = @P1 and g.bFit = @bFit[_不限规格_] and g.SpecID = @P2[_不限规格_])*/}', 13, '', 17),
  (1018, 'TForm_TradeFilterList', '收货地区', '((0 = [level] and t.Province = ''@P1'') or (1 = [level] and t.City = ''@P1''))', 14, '<level0><tablename>(select distinct Province from G_Trade_TradeList) p</tablename><sqlid>Province</sqlid><sqlname>Province</sqlname></level0><level1><tablename>(select distinct Province, City from G_Trade_TradeList) c</tablename><sqlparentid>Province</sqlparentid><sqlid>City</sqlid><sqlname>City</sqlname></level1>', 18),
  (1019, 'TForm_TradeFilterList', '订单标签', '@AND[_Loop_]@OR[_Loop_]@ONLYAND[_Loop_] and not exists (select 1 from G_Trade_TradeTagList x where x.TradeID = t.TradeID and x.TagName not in (@PP))@ONLYOR[_Loop_] and not exists (select 1 from G_Trade_TradeTagList x where x.TradeID = t.TradeID and x.TagName not in (@PP))@Loopexists (select 1 from G_Trade_TradeTagList x where x.TradeID = t.TradeID and x.TagName = ''@P1'')', 15, '<sqldb><sqlstr>select distinct TagName as TagID, TagName from G_Trade_TradeTagList order by TagName</sqlstr><sqlid>TagID</sqlid><sqlname>TagName</sqlname></sqldb>', 19),
  (1020, 'TForm_TradeFilterList', '客户', '(t.CustomerName like ''%@P1%'' or t.NickUid like ''%@P1%'')', 16, '', 20),
  (1021, 'TForm_TradeFilterList', '发货状态', '@P1@P2t.TradeStatus = 0@P3t.TradeStatus = 1', 17, '<default>1</default><radio1><caption>全部</caption></radio1><radio2><caption>未发货</caption></radio2><radio3><caption>已发货</caption></radio3>', 21),
  (1022, 'TForm_TradeFilterList', '退换原因类别', 't.ReasonClassID in (@P1)', 18, '<sqldb><sqlstr>select ClassID, ClassName from g_Sellback_reasonclass order by OrderPos</sqlstr><sqlid>ClassID</sqlid><sqlname>ClassName</sqlname></sqldb>', 22),
  (1023, 'TForm_TradeFilterList', '统计时间', 't.TradeTime >= ''@P1'' and t.TradeTime <= ''@P2''', 19, '', 23),
  (1024, 'TForm_TradeFilterList', '指定仓库', 't.WarehouseID', 20, '<sqldb><sqlstr>select WareHouseID, WareHouseName from G_Cfg_WareHouseList order by OrderPos, WareHouseID</sqlstr><sqlid>WareHouseID</sqlid><sqlname>WareHouseName</sqlname></sqldb>', 24);
INSERT OR IGNORE INTO DefaultFilterField (RecID, FormName, FilterName, FilterSQL, FilterType, FilterDesc, OrderPos) VALUES
  (1001, 'TForm_TradeFilterList', '订单编号', 't.TradeNO like ''%@P1%''', 1, '<commaseparate>1</commaseparate><needfilter>1</needfilter>', 1),
  (1004, 'TForm_TradeFilterList', '对象名称', '', 1, '', 4),
  (1005, 'TForm_TradeFilterList', '货品编号[#_#]模糊', 'exists (select 1 from G_Trade_GoodsList g join client_GenGoodsIDList c on c.clientID = @P1 and c.reserved1 = 1 and c.GoodsID = g.GoodsID and c.bFit = g.bFit and (c.SpecID in (-1,0) or c.SpecID = g.SpecID) where g.TradeID = t.TradeID)', 1, '<useclintid>1</useclintid><keyfieldname>GoodsNO</keyfieldname><syscfgkey>FilterGoodsMaxCount</syscfgkey>', 5),
  (1006, 'TForm_TradeFilterList', '货品金额', 't.GoodsTotal >= @P1 and t.GoodsTotal <= @P2', 2, '<endcaption>元</endcaption>', 6),
  (1007, 'TForm_TradeFilterList', '店铺', 't.ShopID in (@P1)', 3, '<sqldb><sqlstr>select ShopID, ShopName from G_Cfg_ShopList order by ShopID</sqlstr><sqlid>ShopID</sqlid><sqlname>ShopName</sqlname></sqldb>', 7),
  (1008, 'TForm_TradeFilterList', '物流公司', 't.LogisticID in (@P1)', 4, '<cachedb><need>1</need><cachetable>G_Cfg_LogisticList</cachetable><keyfield>LogisticID</keyfield><descfield>Name</descfield><filter>bBlockUp = 0</filter></cachedb>', 8),
  (1009, 'TForm_TradeFilterList', '下单时间', 't.TradeTime >= ''@P1'' and t.TradeTime <= ''@P2''', 5, '<needtime>1</needtime>', 9),
  (1010, 'TForm_TradeFilterList', '包含货品', '{/*exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.GoodsID = @P1 and g.bFit = @bFit[_不限规格_] and g.SpecID = @P2[_不限规格_])*/}', 6, '', 10),
  (1011, 'TForm_TradeFilterList', '订单标记', 't.FlagID in (@P1)', 7, '<flagtype>1</flagtype>', 11),
  (1012, 'TForm_TradeFilterList', '包含任一货品', '{/*exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.GoodsID = @P1 and g.bFit = @bFit[_不限规格_] and g.SpecID = @P2[_不限规格_])*/}', 8, '', 12),
  (1013, 'TForm_TradeFilterList', '货品类别', 'exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.bFit = 0 and g.ClassID in (@P1))', 9, '', 13),
  (1014, 'TForm_TradeFilterList', '货架', 't.ShelfNO in (@P1)', 10, '<fixvalues>A01=A01货架,A02=A02货架,B01=B01货架</fixvalues>', 14),
  (1015, 'TForm_TradeFilterList', '发货仓库', 't.WarehouseID in (@P1)', 11, '<sqldb><sqlstr>select WareHouseID, WareHouseName from G_Cfg_WareHouseList where bBlockUp = 0 order by OrderPos, WareHouseID</sqlstr><sqlid>WareHouseID</sqlid><sqlname>WareHouseName</sqlname></sqldb>', 15),
  (1016, 'TForm_TradeFilterList', '订单备注', 't.Remark', 12, '', 16),
  (1017, 'TForm_TradeFilterList', '不含货品', '{/*not exists (select 1 from G_Trade_GoodsList g where g.TradeID = t.TradeID and g.GoodsID = @P1 and g.bFit = @bFit[_不限规格_] and g.SpecID = @P2[_不限规格_])*/}', 13, '', 17),
  (1018, 'TForm_TradeFilterList', '收货地区', '((0 = [level] and t.Province = ''@P1'') or (1 = [level] and t.City = ''@P1''))', 14, '<level0><tablename>(select distinct Province from G_Trade_TradeList) p</tablename><sqlid>Province</sqlid><sqlname>Province</sqlname></level0><level1><tablename>(select distinct Province, City from G_Trade_TradeList) c</tablename><sqlparentid>Province</sqlparentid><sqlid>City</sqlid><sqlname>City</sqlname></level1>', 18),
  (1019, 'TForm_TradeFilterList', '订单标签', '@AND[_Loop_]@OR[_Loop_]@ONLYAND[_Loop_] and not exists (select 1 from G_Trade_TradeTagList x where x.TradeID = t.TradeID and x.TagName not in (@PP))@ONLYOR[_Loop_] and not exists (select 1 from G_Trade_TradeTagList x where x.TradeID = t.TradeID and x.TagName not in (@PP))@Loopexists (select 1 from G_Trade_TradeTagList x where x.TradeID = t.TradeID and x.TagName = ''@P1'')', 15, '<sqldb><sqlstr>select distinct TagName as TagID, TagName from G_Trade_TradeTagList order by TagName</sqlstr><sqlid>TagID</sqlid><sqlname>TagName</sqlname></sqldb>', 19),
  (1020, 'TForm_TradeFilterList', '客户', '(t.CustomerName like ''%@P1%'' or t.NickUid like ''%@P1%'')', 16, '', 20),
  (1021, 'TForm_TradeFilterList', '发货状态', '@P1@P2t.TradeStatus = 0@P3t.TradeStatus = 1', 17, '<default>1</default><radio1><caption>全部</caption></radio1><radio2><caption>未发货</caption></radio2><radio3><caption>已发货</caption></radio3>', 21),
  (1022, 'TForm_TradeFilterList', '退换原因类别', 't.ReasonClassID in (@P1)', 18, '<sqldb><sqlstr>select ClassID, ClassName from g_Sellback_reasonclass order by OrderPos</sqlstr><sqlid>ClassID</sqlid><sqlname>ClassName</sqlname></sqldb>', 22),
  (1023, 'TForm_TradeFilterList', '统计时间', 't.TradeTime >= ''@P1'' and t.TradeTime <= ''@P2''', 19, '', 23),
  (1024, 'TForm_TradeFilterList', '指定仓库', 't.WarehouseID', 20, '<sqldb><sqlstr>select WareHouseID, WareHouseName from G_Cfg_WareHouseList order by OrderPos, WareHouseID</sqlstr><sqlid>WareHouseID</sqlid><sqlname>WareHouseName</sqlname></sqldb>', 24);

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
