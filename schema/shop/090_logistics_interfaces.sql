-- Logistics interface plug-ins: the catalogue of interface libraries, their assignment to partner
-- companies per shop category, the log the libraries keep of their own configuration changes and
-- the shop categories the assignments are made for. Every statement may run again.

-- One row per interface library, found by DLLName in the folder DLL beside the host program.
CREATE TABLE IF NOT EXISTS G_Cfg_LogisticInt (
  RecID INT NOT NULL AUTO_INCREMENT,
  DLLName VARCHAR(100) NOT NULL DEFAULT '',
  DLLDesc VARCHAR(100) NOT NULL DEFAULT '',
  HelpLink VARCHAR(500) NOT NULL DEFAULT '',
  NewHelpLink VARCHAR(500) NOT NULL DEFAULT '',
  IntType VARCHAR(20) NOT NULL DEFAULT '国内',
  PlatCode VARCHAR(50) NOT NULL DEFAULT '',
  ErrorHint VARCHAR(500) NOT NULL DEFAULT '',
  InterceptErrorHint VARCHAR(500) NOT NULL DEFAULT '',
  Deadline DATETIME NULL,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  bEnable TINYINT NOT NULL DEFAULT 1,
  bSilentPost TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY ix_logisticint_dll (DLLName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Which interfaces a company's waybills go through; ShopTypeList holds the shop categories
-- (g_cfg_dict 'Lgc_cfg_shoptype' keys, comma separated) of the interface, empty for all others.
CREATE TABLE IF NOT EXISTS g_cfg_logisticintmapper (
  RecID INT NOT NULL AUTO_INCREMENT,
  LogisticID INT NOT NULL,
  LogisticIntID INT NOT NULL,
  ShopTypeList VARCHAR(1000) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY ix_logisticintmapper_company (LogisticID),
  KEY ix_logisticintmapper_int (LogisticIntID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Changes the interface libraries log about their own configuration (bType 0), by library file.
CREATE TABLE IF NOT EXISTS g_cfg_configlog (
  RecID INT NOT NULL AUTO_INCREMENT,
  CreateTime DATETIME NULL,
  Operator VARCHAR(100) NOT NULL DEFAULT '',
  LogEvent VARCHAR(4000) NOT NULL DEFAULT '',
  LogDll VARCHAR(100) NOT NULL DEFAULT '',
  bType TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY ix_configlog_dll (LogDll, bType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The interface catalogue the product ships: domestic, import and export interfaces, the unified
-- template, and one interface that was withdrawn (no longer offered for new assignments).
INSERT IGNORE INTO G_Cfg_LogisticInt(RecID,DLLName,DLLDesc,HelpLink,NewHelpLink,IntType,PlatCode,ErrorHint,InterceptErrorHint,
                                     Deadline,bBlockUp,bEnable,bSilentPost) VALUES
 (1,'liblgc_cainiao.so','菜鸟统一模板','https://help.orva.example/logistics/cainiao','','国内','CAINIAO',
  '电子面单获取失败，请检查菜鸟账号授权','拦截失败，请在菜鸟工作台处理',NULL,0,1,0),
 (2,'liblgc_sf.so','顺丰丰桥','https://help.orva.example/logistics/sf','','国内','SF','顺丰下单失败，请检查月结卡号',
  '顺丰拦截失败',NULL,0,1,0),
 (3,'liblgc_zto.so','中通快递','https://help.orva.example/logistics/zto','','国内','ZTO','中通下单失败','',NULL,0,1,0),
 (4,'liblgc_pdd.so','拼多多电子面单','','','国内','PDD','拼多多面单获取失败','',NULL,0,1,1),
 (5,'liblgc_import_bc.so','跨境进口直邮','https://help.orva.example/logistics/import','','进口','BC','清关单推送失败','',NULL,0,1,0),
 (6,'liblgc_export_intl.so','国际出口快递','','','出口','INTL','出口运单提交失败','',NULL,0,1,0),
 (7,'liblgc_ems_old.so','邮政EMS（旧版接口）','','','国内','EMS','','','2025-12-31 00:00:00',1,0,0);

-- Shop categories the assignments choose from; a shop's category is its G_Cfg_ShopList.ShopType.
INSERT INTO g_cfg_dict(DictType,DictKey,DictValue,OrderPos)
SELECT 'Lgc_cfg_shoptype', k.DictKey, k.DictKey, k.OrderPos
FROM (SELECT '淘宝' AS DictKey, 1 AS OrderPos UNION ALL SELECT '天猫', 2 UNION ALL SELECT '京东', 3
      UNION ALL SELECT '拼多多', 4 UNION ALL SELECT '抖音', 5 UNION ALL SELECT '唯品会', 6
      UNION ALL SELECT '快手', 7 UNION ALL SELECT '其他', 8) k
WHERE NOT EXISTS (SELECT 1 FROM g_cfg_dict d WHERE d.DictType = 'Lgc_cfg_shoptype' AND d.DictKey = k.DictKey);
