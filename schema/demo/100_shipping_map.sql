-- 物流匹配: default companies on the default template's tree (copied from the national address
-- list by the loader), a second template for the South China warehouse with its own tree,
-- exception rules of several kinds, member grades, domestic and international send rules and
-- the matching log.

INSERT INTO G_Cfg_MemberGrade(GradeID,GradeName,bBlockUp,OrderPos) VALUES
 (1,'普通会员',0,1),(2,'银卡会员',0,2),(3,'金卡会员',0,3);

UPDATE G_Cfg_SndMap_Province SET DefaultLogistic = '中通快递', Remark = '华北默认'
 WHERE LogisticRuleTmpID = 1000 AND ProvinceID IN (11,12,13);
UPDATE G_Cfg_SndMap_Province SET DefaultLogistic = '圆通速递'
 WHERE LogisticRuleTmpID = 1000 AND ProvinceID IN (31,32,33);
UPDATE G_Cfg_SndMap_City SET DefaultLogistic = '顺丰速运', Remark = '上海市区'
 WHERE LogisticRuleTmpID = 1000 AND CityID = 3101;
UPDATE G_Cfg_SndMap_Area SET DefaultLogistic = '顺丰速运', LogisticArea = CONCAT('沪', AreaName)
 WHERE LogisticRuleTmpID = 1000 AND CityID = 3101;
UPDATE G_Cfg_SndMap_Area SET DefaultLogistic = '京东快递', LogisticArea = '京-东城'
 WHERE LogisticRuleTmpID = 1000 AND AreaID = 110101;

-- 华南模板: the South China warehouse, every shop; its own copy of the tree.
INSERT INTO G_Cfg_LogisticRuleTemplate(LogisticRuleTmpID,TemplateName,WareHouseIDs,ShopIDs,Remark,OrderPos) VALUES
 (1001,'华南模板','2','-1','广州华南仓发货的订单',1);
INSERT INTO g_cfg_logisticruletemplateWareHouseIDs(LogisticRuleTmpID,WarehouseID) VALUES (1001,2);
INSERT INTO g_cfg_logisticruletemplateShopIDs(LogisticRuleTmpID,ShopID) VALUES (1001,-1);
INSERT INTO G_Cfg_SndMap_Province(ProvinceID,ProvinceName,ProvinceName2,LogisticRuleTmpID,Remark,DefaultLogistic)
 SELECT ProvinceID,ProvinceName,ProvinceName2,1001,'',IF(ProvinceID = 44,'韵达快递','') FROM G_Cfg_SndMap_Province
 WHERE LogisticRuleTmpID = 1000;
INSERT INTO G_Cfg_SndMap_City(CityID,ProvinceID,CityName,CityName2,LogisticRuleTmpID,Remark,DefaultLogistic)
 SELECT CityID,ProvinceID,CityName,CityName2,1001,'','' FROM G_Cfg_SndMap_City WHERE LogisticRuleTmpID = 1000;
INSERT INTO G_Cfg_SndMap_Area(AreaID,CityID,AreaName,AreaName2,LogisticRuleTmpID,Remark,DefaultLogistic,LogisticArea)
 SELECT AreaID,CityID,AreaName,AreaName2,1001,'','','' FROM G_Cfg_SndMap_Area WHERE LogisticRuleTmpID = 1000;

-- Exceptions on 北京市 东城区 (110101), 上海市 市辖区 (3101) and 广东省 (44).
INSERT INTO G_Cfg_SndMap_AreaRule(RecID,LogisticName,LogisticArea,Adr,Weight,Weight2,GoodsType,DateStart,DateEnd,RuleType,
  ProvinceID,CityID,AreaID,Remark,PRI,ShopID,WarehouseID,bGroup,LogisticRuleTmpID,AllTotal,OperationSign,GoodsFlagID,
  MemberGradeID,TradeGoodsCount,PlatGoodsidSkuID) VALUES
 (1,'顺丰速运','京-东城加急','王府井,东直门',0,0,0,NULL,NULL,0,0,0,110101,'商圈地址走顺丰',10,0,0,0,1000,0,NULL,NULL,0,0,NULL),
 (2,'德邦物流','',NULL,20000,0,0,NULL,NULL,2,0,0,110101,'超过20公斤走德邦',5,0,0,0,1000,0,NULL,NULL,0,0,NULL),
 (3,'顺丰速运','',NULL,0,0,0,NULL,NULL,7,0,0,110101,'大额订单',8,0,0,1,1000,1000,'  >  ',NULL,0,0,NULL),
 (4,'顺丰速运','',NULL,0,0,0,NULL,NULL,11,0,0,110101,'金卡会员',8,0,0,1,1000,0,NULL,NULL,3,0,NULL),
 (5,'京东快递','',NULL,0,0,0,NULL,NULL,4,0,3101,0,'京东店订单',6,3,0,0,1000,0,NULL,NULL,0,0,NULL),
 (6,'邮政EMS','',NULL,0,0,0,'2026-01-20 00:00:00','2026-02-20 00:00:00',1,0,3101,0,'春节期间',9,0,0,0,1000,0,NULL,NULL,0,0,NULL),
 (7,'顺丰速运','',NULL,0,0,0,NULL,NULL,6,0,3101,0,'易碎品',7,0,0,0,1000,0,NULL,'101',0,0,NULL),
 (8,'中通快递','',NULL,0,0,0,NULL,NULL,19,44,0,0,'指定商品',4,0,0,0,1001,0,NULL,NULL,0,0,'6001(s1;s2)'),
 (9,'极兔速递','',NULL,0,0,0,NULL,NULL,18,44,0,0,'单件小包',3,0,0,0,1001,0,'  <  ',NULL,0,2,NULL);
INSERT INTO g_cfg_scheme_multioptions(Billid,usetype,GoodsID,SkuID) VALUES (8,1,'6001','s1'),(8,1,'6001','s2');

-- Send rules: address keywords at home, countries abroad. AdrPDDEncrypt holds each keyword as
-- the lower-case hex of its UTF-8 bytes, separated by ",".
INSERT INTO G_Cfg_SndRule(RecID,Adr,AdrPDDEncrypt,LogisticID,PRI,LogisticArea,Remark,bOverSea) VALUES
 (1,'部队,军区',CONCAT(LOWER(HEX('部队')),',',LOWER(HEX('军区'))),8,10,'','军邮地址走邮政',0),
 (2,'学校,大学',CONCAT(LOWER(HEX('学校')),',',LOWER(HEX('大学'))),2,5,'校园','校园地址',0),
 (3,'US','',1,5,'','美国订单',1),
 (4,'JP','',8,3,'','日本订单',1);

INSERT INTO g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) VALUES
 (0,'1','初始化地区资料','张敏',1000,'2026-01-05 09:00:00'),
 (11,'2','北京市：默认物流：中通快递','张敏',1000,'2026-01-05 09:10:00'),
 (3101,'2','市辖区：默认物流：顺丰速运','张敏',1000,'2026-01-05 09:12:00'),
 (1,'3','新建例外处理(编号：1)：地址包含；包含地址:王府井,东直门；启用组合条件：x；改用物流：顺丰速运；投递区域：京-东城加急；备注：商圈地址走顺丰；优先级：10','李强',1000,'2026-01-06 10:00:00'),
 (1001,'4','新建物流匹配模板:华南模板','李强',1001,'2026-01-07 11:00:00'),
 (1,'5','新增补充策略(编号：1)：地址：部队,军区；改用物流：邮政EMS；投递区域：；备注：军邮地址走邮政；优先级：10','王芳',0,'2026-01-08 14:00:00'),
 (3,'6','新增国际补充策略(编号：3)：国家/地区：US；改用物流：顺丰速运；投递区域：；备注：美国订单；优先级：5','王芳',0,'2026-01-08 14:05:00');
