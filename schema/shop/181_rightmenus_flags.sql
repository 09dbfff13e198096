-- Right-click menus of the forms: every entry a form's popup menu can have (MenuName is the object
-- name of the menu item, "-" a separator; sub-entries name their ParentMenu and have nLevel 1), and
-- each operator's chosen entries in order (LogUser = the operator's login). The defaults live in
-- the workstation's local DefaultRightMenu.
CREATE TABLE IF NOT EXISTS g_RightMenuIndex (
  RecID INT NOT NULL AUTO_INCREMENT,
  FormName VARCHAR(100) NOT NULL,
  PopupMenu VARCHAR(100) NOT NULL,
  MenuName VARCHAR(100) NOT NULL,
  ParentMenu VARCHAR(100) NOT NULL DEFAULT '',
  MenuCaption VARCHAR(100) NOT NULL DEFAULT '',
  ShortCut VARCHAR(50) NOT NULL DEFAULT '',
  ImageIndex INT NOT NULL DEFAULT -1,
  EventType INT NOT NULL DEFAULT 0,
  EventName VARCHAR(100) NOT NULL DEFAULT '',
  OrderPos INT NOT NULL DEFAULT 0,
  nLevel INT NOT NULL DEFAULT 0,
  RightID INT NOT NULL DEFAULT 0,
  NeedMenu TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  UNIQUE KEY UX_RightMenuIndex_Entry (FormName, PopupMenu, MenuName, ParentMenu)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_DBRightMenu (
  RecID INT NOT NULL AUTO_INCREMENT,
  LogUser VARCHAR(50) NOT NULL DEFAULT '',
  FormName VARCHAR(100) NOT NULL,
  PopupMenu VARCHAR(100) NOT NULL,
  MenuName VARCHAR(100) NOT NULL,
  ParentMenu VARCHAR(100) NOT NULL DEFAULT '',
  MenuCaption VARCHAR(100) NOT NULL DEFAULT '',
  ShortCut VARCHAR(50) NOT NULL DEFAULT '',
  ImageIndex INT NOT NULL DEFAULT -1,
  EventType INT NOT NULL DEFAULT 0,
  EventName VARCHAR(100) NOT NULL DEFAULT '',
  OrderPos INT NOT NULL DEFAULT 0,
  Level INT NOT NULL DEFAULT 0,
  RightID INT NOT NULL DEFAULT 0,
  NeedMenu TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_DBRightMenu_Form (FormName, PopupMenu, LogUser)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The entries of the list menus: a list's menu is named after the list ("员工目录", "往来单位", …),
-- the common list's popup menu is "pmListView", the paged list frame's "pmFrameListView".
INSERT IGNORE INTO g_RightMenuIndex (FormName, PopupMenu, MenuName, ParentMenu, MenuCaption, OrderPos, nLevel, NeedMenu) VALUES
  ('员工目录', 'pmListView', 'actCopyCell', '', '复制当前内容', 1, 0, 1),
  ('员工目录', 'pmListView', 'actSaveLayout', '', '保存表格布局', 2, 0, 0),
  ('员工目录', 'pmListView', '-', '', '分割线', 3, 0, 0),
  ('员工目录', 'pmListView', 'actExport', '', '导出', 4, 0, 0),
  ('员工目录', 'pmListView', 'pmExportAll', '', '导出全部 ▼', 5, 0, 0),
  ('员工目录', 'pmListView', 'actExportAll', 'pmExportAll', '导出全部', 6, 1, 0),
  ('往来单位', 'pmListView', 'actCopyCell', '', '复制当前内容', 1, 0, 1),
  ('往来单位', 'pmListView', 'actSaveLayout', '', '保存表格布局', 2, 0, 0),
  ('往来单位', 'pmListView', '-', '', '分割线', 3, 0, 0),
  ('往来单位', 'pmListView', 'actExport', '', '导出', 4, 0, 0),
  ('往来单位', 'pmListView', 'pmExportAll', '', '导出全部 ▼', 5, 0, 0),
  ('往来单位', 'pmListView', 'actExportAll', 'pmExportAll', '导出全部', 6, 1, 0),
  ('PreSellList', 'pmFrameListView', 'actCopyCurrent', '', '复制当前内容', 1, 0, 1),
  ('PreSellList', 'pmFrameListView', 'actFilterBySelected', '', '按所选过滤', 2, 0, 0),
  ('PreSellList', 'pmFrameListView', '-', '', '分割线', 3, 0, 0),
  ('PreSellList', 'pmFrameListView', 'actExport', '', '导出', 4, 0, 0),
  ('PreSellList', 'pmFrameListView', 'actGridDesign', '', '配置显示列', 5, 0, 0),
  ('PreSellList', 'pmFrameListView', 'actSaveLayout', '', '保存表格布局', 6, 0, 0),
  ('PreSellList', 'pmFrameListView', 'actPageRowCount', '', '配置页行数', 7, 0, 0),
  ('PreSellList', 'pmFrameListView', 'actCheckAll', '', '全选', 8, 0, 0),
  ('PreSellList', 'pmFrameListView', 'actInvertCheck', '', '反选', 9, 0, 0);
