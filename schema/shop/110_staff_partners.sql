-- The staff directory with its departments, other business units with their classes, the money
-- books that keep a unit from being deleted, supplier contact data and login reminders. Every
-- statement may run again.

CREATE TABLE IF NOT EXISTS G_Cfg_Dept (
  DeptID INT NOT NULL AUTO_INCREMENT,
  DeptName VARCHAR(50) NOT NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (DeptID),
  UNIQUE KEY uq_cfg_dept_name (DeptName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- bBlockUp 1 = left the company; bStore 1 = a store account, never listed in the directory.
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS PyCode VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS JobNO VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS IDCardNO VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS Tel VARCHAR(100) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS Adr VARCHAR(200) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS Remark VARCHAR(200) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS DeptID INT NOT NULL DEFAULT 0;
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS bStore TINYINT NOT NULL DEFAULT 0;
ALTER TABLE G_Cfg_StaffList ADD COLUMN IF NOT EXISTS OrderPos INT NOT NULL DEFAULT 0;
ALTER TABLE G_Cfg_StaffList ADD INDEX IF NOT EXISTS ix_cfg_stafflist_dept (DeptID);

CREATE OR REPLACE VIEW V_StaffList AS
  SELECT s.StaffID, s.Name, s.PyCode, s.JobNO, s.IDCardNO, s.Tel, s.Adr, s.Remark, s.DeptID,
         IFNULL(d.DeptName, '') AS DeptName, s.bBlockUp, s.bStore, s.OrderPos
  FROM G_Cfg_StaffList s LEFT JOIN G_Cfg_Dept d ON d.DeptID = s.DeptID;

-- Distributors; Seller names the staff member who looks after them.
CREATE TABLE IF NOT EXISTS g_customer_fenxiao_list (
  RecID INT NOT NULL AUTO_INCREMENT,
  FenxiaoName VARCHAR(100) NOT NULL DEFAULT '',
  Seller VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY ix_fenxiao_seller (Seller)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_bTypeClass (
  ClassID INT NOT NULL AUTO_INCREMENT,
  ClassName VARCHAR(20) NOT NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  PRIMARY KEY (ClassID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_bTypeList (
  bTypeID INT NOT NULL,
  Name VARCHAR(100) NOT NULL,
  LinkMan VARCHAR(400) NOT NULL DEFAULT '',
  Tel VARCHAR(400) NOT NULL DEFAULT '',
  QQ VARCHAR(50) NOT NULL DEFAULT '',
  IM VARCHAR(50) NOT NULL DEFAULT '',
  WebSite VARCHAR(200) NOT NULL DEFAULT '',
  Fax VARCHAR(50) NOT NULL DEFAULT '',
  Adr VARCHAR(1000) NOT NULL DEFAULT '',
  Zip VARCHAR(20) NOT NULL DEFAULT '',
  Email VARCHAR(100) NOT NULL DEFAULT '',
  ClassID INT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PyCode VARCHAR(100) NOT NULL DEFAULT '',
  OrderPos INT NOT NULL DEFAULT 0,
  Remark VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (bTypeID),
  UNIQUE KEY uq_cfg_btypelist_name (Name),
  KEY ix_cfg_btypelist_class (ClassID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Income/expense audits and cash/bank entries; customertype 5 = an other business unit.
CREATE TABLE IF NOT EXISTS g_money_inout (
  RecID INT NOT NULL AUTO_INCREMENT,
  customertype INT NOT NULL DEFAULT 0,
  customerid INT NOT NULL DEFAULT 0,
  Money DECIMAL(16,2) NOT NULL DEFAULT 0,
  CreateTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  PRIMARY KEY (RecID),
  KEY ix_money_inout_customer (customertype, customerid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Ledger and settled dues.
CREATE TABLE IF NOT EXISTS g_money_due (
  RecID INT NOT NULL AUTO_INCREMENT,
  customertype INT NOT NULL DEFAULT 0,
  customerid INT NOT NULL DEFAULT 0,
  Money DECIMAL(16,2) NOT NULL DEFAULT 0,
  CreateTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  PRIMARY KEY (RecID),
  KEY ix_money_due_customer (customertype, customerid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Supplier contact data and deposit; invisible, so that inserts listing no columns keep working.
ALTER TABLE G_Cfg_ProviderList ADD COLUMN IF NOT EXISTS LinkMan VARCHAR(100) INVISIBLE NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_ProviderList ADD COLUMN IF NOT EXISTS Tel VARCHAR(100) INVISIBLE NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_ProviderList ADD COLUMN IF NOT EXISTS Adr VARCHAR(200) INVISIBLE NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_ProviderList ADD COLUMN IF NOT EXISTS Email VARCHAR(100) INVISIBLE NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_ProviderList ADD COLUMN IF NOT EXISTS Deposit DECIMAL(16,2) INVISIBLE NOT NULL DEFAULT 0;
ALTER TABLE G_Cfg_ProviderList ADD COLUMN IF NOT EXISTS Remark VARCHAR(200) INVISIBLE NOT NULL DEFAULT '';

-- Login reminders: shown at log-in between BeginTime and EndTime to every staff member
-- (bAllStaff) or to the departments and staff listed; bOnce ones only until the member read them.
CREATE TABLE IF NOT EXISTS G_Cfg_LoginMsg (
  MsgID INT NOT NULL AUTO_INCREMENT,
  Title VARCHAR(100) NOT NULL DEFAULT '',
  Content VARCHAR(4000) NOT NULL DEFAULT '',
  BeginTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  EndTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  bAllStaff TINYINT NOT NULL DEFAULT 1,
  bOnce TINYINT NOT NULL DEFAULT 1,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  Operator VARCHAR(50) NOT NULL DEFAULT '',
  CreateTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  PRIMARY KEY (MsgID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Receivers of a reminder not meant for everyone: ReceiverType 1 = a department, 2 = a staff member.
CREATE TABLE IF NOT EXISTS G_Cfg_LoginMsg_Receiver (
  RecID INT NOT NULL AUTO_INCREMENT,
  MsgID INT NOT NULL,
  ReceiverType TINYINT NOT NULL,
  ReceiverID INT NOT NULL,
  PRIMARY KEY (RecID),
  UNIQUE KEY uq_loginmsg_receiver (MsgID, ReceiverType, ReceiverID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_LoginMsg_Read (
  MsgID INT NOT NULL,
  StaffID INT NOT NULL,
  ReadTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  PRIMARY KEY (MsgID, StaffID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The field catalogue of the two lists (their default layouts are the forms' own columns, used
-- until a layout is saved). Keys far above the catalogue's own rows, so that rows added by hand
-- keep theirs.
INSERT INTO g_TableFieldIndex(recid,TableName,GridType,FieldName,FieldCaption,nWidth,NeedField)
SELECT 900000 + v.n, v.TableName, v.GridType, v.FieldName, v.FieldCaption, v.nWidth, v.NeedField FROM (
  SELECT 1 AS n, 'V_StaffList' AS TableName, '员工目录' AS GridType, 'Name' AS FieldName, '姓名' AS FieldCaption, 90 AS nWidth, 1 AS NeedField
  UNION ALL SELECT 2, 'V_StaffList', '员工目录', 'JobNO', '工号', 80, 0
  UNION ALL SELECT 3, 'V_StaffList', '员工目录', 'DeptName', '部门', 100, 0
  UNION ALL SELECT 4, 'V_StaffList', '员工目录', 'Tel', '电话', 110, 0
  UNION ALL SELECT 5, 'V_StaffList', '员工目录', 'IDCardNO', '身份证号', 150, 0
  UNION ALL SELECT 6, 'V_StaffList', '员工目录', 'Adr', '地址', 180, 0
  UNION ALL SELECT 7, 'V_StaffList', '员工目录', 'PyCode', '助记码', 70, 0
  UNION ALL SELECT 8, 'V_StaffList', '员工目录', 'Remark', '备注', 160, 0
  UNION ALL SELECT 9, 'V_StaffList', '员工目录', 'OrderPos', '排序', 60, 0
  UNION ALL SELECT 10, 'G_Cfg_bTypeList', '往来单位', 'Name', '名称', 160, 1
  UNION ALL SELECT 11, 'G_Cfg_bTypeList', '往来单位', 'LinkMan', '联系人', 90, 0
  UNION ALL SELECT 12, 'G_Cfg_bTypeList', '往来单位', 'Tel', '联系电话', 110, 0
  UNION ALL SELECT 13, 'G_Cfg_bTypeList', '往来单位', 'Adr', '通讯地址', 200, 0
  UNION ALL SELECT 14, 'G_Cfg_bTypeList', '往来单位', 'QQ', 'QQ', 90, 0
  UNION ALL SELECT 15, 'G_Cfg_bTypeList', '往来单位', 'IM', '即时通讯', 90, 0
  UNION ALL SELECT 16, 'G_Cfg_bTypeList', '往来单位', 'WebSite', '网址', 120, 0
  UNION ALL SELECT 17, 'G_Cfg_bTypeList', '往来单位', 'Fax', '传真', 90, 0
  UNION ALL SELECT 18, 'G_Cfg_bTypeList', '往来单位', 'Zip', '邮编', 60, 0
  UNION ALL SELECT 19, 'G_Cfg_bTypeList', '往来单位', 'Email', '邮箱', 120, 0
  UNION ALL SELECT 20, 'G_Cfg_bTypeList', '往来单位', 'PyCode', '助记码', 80, 0
  UNION ALL SELECT 21, 'G_Cfg_bTypeList', '往来单位', 'Remark', '备注', 160, 0
  UNION ALL SELECT 22, 'G_Cfg_bTypeList', '往来单位', 'OrderPos', '排序', 60, 0
) v
WHERE NOT EXISTS (SELECT 1 FROM g_TableFieldIndex f WHERE f.TableName = v.TableName AND f.GridType = v.GridType);

-- Contact data the workbook updates of shops and warehouses fill in.
ALTER TABLE G_Cfg_ProviderList ADD COLUMN IF NOT EXISTS Mobile VARCHAR(50) INVISIBLE NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_ShopList ADD COLUMN IF NOT EXISTS LinkMan VARCHAR(100) NULL;
ALTER TABLE G_Cfg_ShopList ADD COLUMN IF NOT EXISTS Tel VARCHAR(100) NULL;
ALTER TABLE G_Cfg_ShopList ADD COLUMN IF NOT EXISTS Mobile VARCHAR(50) NULL;
ALTER TABLE G_Cfg_ShopList ADD COLUMN IF NOT EXISTS Adr VARCHAR(200) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS LinkMan VARCHAR(100) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS Tel VARCHAR(100) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS Mobile VARCHAR(50) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS Province VARCHAR(50) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS City VARCHAR(50) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS Town VARCHAR(50) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS Adr VARCHAR(200) NULL;
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS Zip VARCHAR(20) NULL;
