-- Interface libraries: integrations the module does not implement itself (hardware devices,
-- suppliers' systems, customs payment declaration, consignment posting, warehouse systems and
-- service platforms) are separate libraries in the installation's DLL folder, listed per kind in a
-- registry table that the product's set-up maintains. DLLName is the file name, the key.
-- The hardware and supplier registries are only read: a name listed twice is found by its first row.
CREATE TABLE IF NOT EXISTS G_Cfg_HardwareInt (
  RecID INT NOT NULL AUTO_INCREMENT,
  DLLName VARCHAR(100) NOT NULL,
  DLLDesc VARCHAR(100) NOT NULL DEFAULT '',
  HelpLink VARCHAR(500) NULL,
  bEnable TINYINT NOT NULL DEFAULT 0,
  bVisible TINYINT NOT NULL DEFAULT 1,
  WarehouseList VARCHAR(500) NULL,
  PRIMARY KEY (RecID),
  KEY IX_HardwareInt_Dll (DLLName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_ProviderInt (
  RecID INT NOT NULL AUTO_INCREMENT,
  DLLName VARCHAR(100) NOT NULL,
  DLLDesc VARCHAR(100) NOT NULL DEFAULT '',
  bEnable TINYINT NOT NULL DEFAULT 0,
  ProviderList VARCHAR(500) NULL,
  PRIMARY KEY (RecID),
  KEY IX_ProviderInt_Dll (DLLName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_CPS_Cfg_Int (
  DLLName VARCHAR(100) NOT NULL,
  DLLDesc VARCHAR(100) NOT NULL DEFAULT '',
  HelpLink VARCHAR(500) NULL,
  bEnable TINYINT NOT NULL DEFAULT 0,
  PayCodeList VARCHAR(500) NULL,
  PRIMARY KEY (DLLName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Settings of the customs payment libraries; the module reads the company code (Code 'DsCode').
CREATE TABLE IF NOT EXISTS G_CPS_Cfg_Basic (
  RecID INT NOT NULL AUTO_INCREMENT,
  DllName VARCHAR(100) NOT NULL,
  Code VARCHAR(100) NOT NULL,
  Value VARCHAR(500) NULL,
  PRIMARY KEY (RecID),
  UNIQUE KEY UX_CpsCfgBasic_Code (DllName, Code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- IntType 1 ordinary warehouse system, 2 bonded warehouse / service platform, 3 consignment posting.
-- bEnable: added to this installation; bHasChildren: the library runs several connections.
CREATE TABLE IF NOT EXISTS G_Cfg_WmsInt (
  DLLName VARCHAR(100) NOT NULL,
  DLLDesc VARCHAR(100) NOT NULL DEFAULT '',
  IntType INT NULL DEFAULT 1,
  HelpLink VARCHAR(500) NULL,
  bEnable TINYINT NOT NULL DEFAULT 0,
  bVisible TINYINT NOT NULL DEFAULT 1,
  LogName VARCHAR(100) NULL,
  bHasChildren TINYINT NOT NULL DEFAULT 0,
  bBatchPost TINYINT NOT NULL DEFAULT 0,
  bSilentPost TINYINT NOT NULL DEFAULT 0,
  WmsGateWay VARCHAR(200) NULL,
  ApiName VARCHAR(100) NULL,
  WarehouseList VARCHAR(500) NULL,
  PRIMARY KEY (DLLName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Settings owned by the warehouse-system libraries (child connections are "<library>/<n>").
CREATE TABLE IF NOT EXISTS g_wms_cfg_basic (
  RecID INT NOT NULL AUTO_INCREMENT,
  DllName VARCHAR(150) NOT NULL,
  Code VARCHAR(100) NOT NULL,
  Value VARCHAR(500) NULL,
  PRIMARY KEY (RecID),
  UNIQUE KEY UX_WmsCfgBasic_Code (DllName, Code)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Shop types a warehouse-system library serves, when one warehouse uses several libraries.
CREATE TABLE IF NOT EXISTS g_cfg_wmsintext (
  RecID INT NOT NULL AUTO_INCREMENT,
  DLLName VARCHAR(100) NOT NULL,
  ShopType VARCHAR(100) NOT NULL,
  Modifytime DATETIME NULL,
  PRIMARY KEY (RecID),
  KEY IX_WmsIntExt_Dll (DLLName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_StorageLog (
  RecID INT NOT NULL AUTO_INCREMENT,
  logDll VARCHAR(100) NOT NULL DEFAULT '',
  logDllDesc VARCHAR(100) NOT NULL DEFAULT '',
  logEvent VARCHAR(1000) NOT NULL DEFAULT '',
  Operator VARCHAR(50) NOT NULL DEFAULT '',
  logTime DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (RecID),
  KEY IX_StorageLog_Time (logTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The registry rows the set-up ships.
INSERT INTO G_Cfg_HardwareInt(DLLName,DLLDesc,HelpLink,bEnable,bVisible,WarehouseList)
SELECT * FROM (SELECT 'libhw_scale.so','电子秤','https://help.orva.example/hardware/scale',1 AS e,1 AS v,'' AS w
               UNION ALL SELECT 'libhw_labelprinter.so','标签打印机','',1,1,''
               UNION ALL SELECT 'libhw_legacy.so','旧版扫描枪','',0,0,'') k
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_HardwareInt);
INSERT INTO G_Cfg_ProviderInt(DLLName,DLLDesc,bEnable,ProviderList)
SELECT * FROM (SELECT 'libprov_edi.so','供应商EDI对接',1 AS e,'' AS p UNION ALL SELECT 'libprov_portal.so','供应商门户',0,'') k
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_ProviderInt);
INSERT IGNORE INTO G_CPS_Cfg_Int(DLLName,DLLDesc,HelpLink,bEnable,PayCodeList) VALUES
 ('libcps_alipay.so','支付宝支付报关','https://help.orva.example/customs/alipay',1,'ALIPAY'),
 ('libcps_wechat.so','微信支付报关','',0,'WECHAT');
INSERT IGNORE INTO G_Cfg_WmsInt(DLLName,DLLDesc,IntType,HelpLink,bEnable,bVisible,LogName,bHasChildren) VALUES
 ('libwms_cloud.so','云仓WMS',1,'https://help.orva.example/wms/cloud',1,1,'cloudwms',0),
 ('libwms_multi.so','多仓WMS',1,'',1,1,'multiwms',1),
 ('libwms_standard.so','标准WMS',1,'',0,1,'stdwms',0),
 ('libwms_bonded.so','保税仓接口',2,'https://help.orva.example/wms/bonded',1,1,'bonded',0),
 ('libwms_consign.so','代销发货接口',3,'',1,1,'consign',0),
 ('libwms_hidden.so','停用接口',1,'',0,0,'hidden',0);
INSERT IGNORE INTO g_wms_cfg_basic(DllName,Code,Value) VALUES
 ('libwms_multi.so/1','CustomName','华东仓连接'),
 ('libwms_multi.so/2','CustomName','华南仓连接');

-- Shop types a warehouse-system library can be bound to.
INSERT INTO g_cfg_dict(DictType,DictKey,DictValue,OrderPos)
SELECT 'orva_cfg_shoptype', k.DictKey, k.DictKey, k.OrderPos
FROM (SELECT '淘宝' AS DictKey, 1 AS OrderPos UNION ALL SELECT '天猫', 2 UNION ALL SELECT '京东', 3
      UNION ALL SELECT '拼多多', 4 UNION ALL SELECT '抖音', 5 UNION ALL SELECT '唯品会', 6
      UNION ALL SELECT '线下门店', 7 UNION ALL SELECT '其他', 8) k
WHERE NOT EXISTS (SELECT 1 FROM g_cfg_dict d WHERE d.DictType = 'orva_cfg_shoptype' AND d.DictKey = k.DictKey);
