-- Order status checks: the strategies are system rules in G_Cfg_Sys ("<platform key><setting>",
-- platform key 0 = the default strategy), their changes are logged in g_cfg_Statuschklog, and the
-- platform types they are set for come from the dictionary type tb_status_chk. Every statement
-- may run again.

CREATE TABLE IF NOT EXISTS g_cfg_Statuschklog (
  RecID INT NOT NULL AUTO_INCREMENT,
  Operator VARCHAR(100) NOT NULL DEFAULT '',
  LogDetail VARCHAR(2000) NOT NULL DEFAULT '',
  LogTime DATETIME NOT NULL DEFAULT '1900-01-01 00:00:00',
  PRIMARY KEY (RecID),
  KEY ix_statuschklog_time (LogTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A sixth free column of the dictionary: tb_status_chk keeps a capability mark in it.
ALTER TABLE g_cfg_dict ADD COLUMN IF NOT EXISTS Reserved6 VARCHAR(500) NULL;

-- Platform types of the status checks: DictKey the name, Reserved1 the platform key (also the
-- order), Reserved2 what the platform reports of refunds and shipping ('0' refunds only, '1' and
-- '2' both, '3' shipping only), Reserved6 '1' when it reports address changes. The editor
-- offers a platform for the refund check when Reserved2 <> '3', for the shipped check when
-- Reserved2 is '1', '2' or '3', for the address check when Reserved6 = '1'.
INSERT INTO g_cfg_dict(DictType,DictKey,DictValue,Reserved1,Reserved2,Reserved3,Reserved6,OrderPos)
SELECT 'tb_status_chk',p.DictKey,p.DictKey,p.Reserved1,p.Reserved2,'',p.Reserved6,CAST(p.Reserved1 AS SIGNED)
FROM (
  SELECT '淘宝' AS DictKey,'1' AS Reserved1,'1' AS Reserved2,'1' AS Reserved6
  UNION ALL SELECT '天猫','2','1','1'
  UNION ALL SELECT '京东','3','2','1'
  UNION ALL SELECT '拼多多','4','2','1'
  UNION ALL SELECT '抖音','5','1','0'
  UNION ALL SELECT '快手','6','2','0'
  UNION ALL SELECT '唯品会','7','3','0'
  UNION ALL SELECT '小红书','8','0','0'
  UNION ALL SELECT '有赞','9','3','1'
  UNION ALL SELECT '微店','10','0','1'
) p
WHERE NOT EXISTS (SELECT 1 FROM g_cfg_dict d WHERE d.DictType = 'tb_status_chk' AND d.Reserved1 = p.Reserved1);

-- The editor's help links read their addresses from the system rules
-- "StatusChkRefundGoodsHelpUrl" and "StatusChkShippedGoodsHelpUrl"; unset, the links open nothing.
