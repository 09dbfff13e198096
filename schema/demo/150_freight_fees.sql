-- 物流资费: templates bound to warehouses, the default template's areas for every province of the
-- area tree plus a city area and two countries, fee rules of three companies by weight range
-- (one dated promotion beside the standing rule), supplementary rules and the log.

INSERT INTO g_cfg_logisticfeeTemplate(LogFTmplID,TemplateName,WareHouseIDs,Remark,OrderPos) VALUES
 (2,'华东华南模板','1,2','上海、广州两仓发货',1),
 (3,'华北西南模板','3,4','北京、成都两仓发货',2);
UPDATE g_cfg_logisticfeeTemplate SET Remark='未指定模板的仓库使用' WHERE LogFTmplID=1 AND TemplateName='默认模板';

-- Default template: one area per province (AreaID = the province's id), a city area and two
-- foreign areas.
INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName,Country)
SELECT ProvinceID,1,ProvinceName,'','' FROM G_Cfg_SndMap_Province
WHERE LogisticRuleTmpID=1000 AND ProvinceName NOT IN ('海外','台湾省','香港特别行政区','澳门特别行政区');
INSERT INTO G_Cfg_LogisticFeeArea(AreaID,LogFTmplID,Province,byName,Country) VALUES
 (101,1,'浙江省','杭州市,宁波市',''),
 (201,1,'','','日本'),
 (202,1,'','','美国'),
 (301,2,'上海市','',''),
 (302,2,'江苏省','南京市,苏州市',''),
 (303,2,'广东省','',''),
 (401,3,'北京市','',''),
 (402,3,'四川省','成都市','');

-- Fee rules: 0-1000 g and 1000-50000 g for 顺丰速运, 中通快递 and 圆通速递 in every domestic area;
-- remote provinces cost more.
INSERT INTO G_Cfg_LogisticFee(LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2,begintime,endtime)
SELECT c.LogisticID,a.AreaID,r.BeginWeight,r.EndWeight,1000,
       c.Base + IF(a.Province IN ('新疆维吾尔自治区','西藏自治区','青海省','内蒙古自治区','甘肃省','宁夏回族自治区'),8,0) + r.Extra,
       1000,
       c.Step + IF(a.Province IN ('新疆维吾尔自治区','西藏自治区','青海省','内蒙古自治区','甘肃省','宁夏回族自治区'),6,0),
       NULL,NULL
FROM G_Cfg_LogisticFeeArea a
JOIN (SELECT 1 AS LogisticID,12 AS Base,8 AS Step UNION ALL SELECT 2,6,3 UNION ALL SELECT 4,5,3) c
JOIN (SELECT 0 AS BeginWeight,1000 AS EndWeight,0 AS Extra UNION ALL SELECT 1000,50000,2) r
WHERE a.Country = ''
ORDER BY a.AreaID,c.LogisticID,r.BeginWeight;

-- A dated promotion of 顺丰速运 to Hangzhou and Ningbo beside its standing rule.
INSERT INTO G_Cfg_LogisticFee(LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2,begintime,endtime) VALUES
 (1,101,0,1000,1000,9,1000,6,'2026-11-01 00:00:00','2026-11-30 23:59:59');

-- Foreign areas: 顺丰速运 and 邮政EMS by the half kilogram.
INSERT INTO G_Cfg_LogisticFee(LogisticID,AreaID,BeginWeight,EndWeight,Weight1,Fee,Weight2,Fee2,begintime,endtime) VALUES
 (1,201,0,30000,500,120,500,30,NULL,NULL),
 (8,201,0,30000,500,90,500,25,NULL,NULL),
 (1,202,0,30000,500,180,500,45,NULL,NULL),
 (8,202,0,30000,500,140,500,40,NULL,NULL);

-- Supplementary rules: flat fees for light parcels and a surcharge band for heavy ones.
INSERT INTO G_Cfg_LogisticFeeExtra(LogisticID,AreaID,Weight1,Weight2,Fee,begintime,endtime)
SELECT 2,a.AreaID,0,300,3,NULL,NULL FROM G_Cfg_LogisticFeeArea a WHERE a.Country = '' ORDER BY a.AreaID;
INSERT INTO G_Cfg_LogisticFeeExtra(LogisticID,AreaID,Weight1,Weight2,Fee,begintime,endtime) VALUES
 (1,101,0,500,8,NULL,NULL),
 (1,101,0,500,6,'2026-11-01 00:00:00','2026-11-30 23:59:59'),
 (1,201,30000,70000,900,NULL,NULL);

INSERT INTO g_cfg_logisticfee_log(ID,LogType,Operator,LogDetail,LogTime) VALUES
 (NULL,0,'张敏','新建模板：华东华南模板，说明：上海、广州两仓发货，排序：1，添加仓库：上海华东仓,广州华南仓','2026-10-08 09:12:00'),
 (NULL,0,'张敏','新建模板：华北西南模板，说明：北京、成都两仓发货，排序：2，添加仓库：北京华北仓,成都西南仓','2026-10-08 09:20:00'),
 (NULL,0,'李强','导出资费策略','2026-10-20 16:45:00'),
 (101,1,'张敏','新建资费策略：配送区域：浙江省(杭州市,宁波市)','2026-10-09 10:00:00'),
 (101,1,'王芳','批量修改资费策略编号：1: 生效时间：2026-11-01 00:00:00 至 2026-11-30 23:59:59','2026-10-28 14:30:00'),
 (201,1,'李强','新建资费策略：国家：日本,美国','2026-10-10 11:05:00');
