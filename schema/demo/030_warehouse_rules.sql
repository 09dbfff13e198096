-- Demo shop, part 3: warehouse matching (menu 2027) — templates, match rules using every
-- condition kind of the kind catalogue (0–8 and 11 for ordinary templates, 9 and 10 for the
-- JITX lookup), warehouse-level and rule-level exceptions of every kind, goods exception
-- deliveries and the change log.

INSERT INTO g_cfg_WarehouseRuleTemplate(WareRuleTmpID,TemplateName,ShopIDs,Remark,OrderPos,TemplateType) VALUES
 (2,'天猫京东模板','2,3','天猫和京东店铺的订单',1,0),
 (3,'JITX寻仓','6','唯品会JITX订单的寻仓',2,1);

INSERT INTO g_cfg_new_warehouserule(BillID,RuleName,WarehouseID,WareRuleTmpID,ItemType,Summary,PRI,bBlockUp) VALUES
 (1,'江浙沪发上海仓',1,1,1,'收货区域：上海市,浙江省,江苏省',10,0),
 (2,'保温杯多件发上海仓',1,1,0,'包含货品：D1001[_不限规格_],Z2001 货品数量：> 1',20,0),
 (3,'易碎品发上海仓',1,1,0,'货品标记：仅包含 易碎',5,0),
 (4,'华南地区发广州仓',2,1,1,'收货区域：广东省,福建省,广东省-深圳市-南山区',10,0),
 (5,'重货发广州仓',2,1,0,'货品重量：> 3000 且 < 20000',15,0),
 (6,'服饰类发广州仓',2,1,0,'货品类别：服饰,礼盒套装',8,0),
 (7,'华北地区发北京仓',3,1,1,'收货区域：北京市,天津市,河北省',10,0),
 (8,'极客品牌发北京仓',3,1,0,'货品品牌：仅包含 极客',12,0),
 (9,'天猫京东订单发北京仓',3,1,0,'所在店铺：晨光天猫旗舰店,晨光京东自营店',6,0),
 (10,'西南地区发成都仓',4,1,1,'收货区域：四川省,重庆市,云南省,贵州省',10,0),
 (11,'定制规格发成都仓',4,1,0,'交易规格：黑色,XL',7,0),
 (12,'加急订单发成都仓',4,1,0,'平台订单标记：加急',9,1),
 (13,'天猫京东华东发上海仓',1,2,0,'收货区域：上海市',5,0),
 (14,'天猫京东其余发北京仓',3,2,0,'货品数量：> 0',1,0),
 (15,'JITX华东寻仓',6,3,1,'收货区域：上海市,浙江省',10,0),
 (16,'JITX唯品会店铺',6,3,0,'所在店铺：晨光唯品会店',5,0);

INSERT INTO g_cfg_new_warehouserule_condition(RecID,BillID,ConditionType,ConditionSql,ConditionKey,ConditionText,bOnly) VALUES
 (1,1,0,'','','上海市,浙江省,江苏省',0),
 (2,2,1,'','0|or|101,-1,0|201,0,1','D1001[_不限规格_],Z2001',0),
 (3,2,2,'','','',0),
 (4,3,6,'','101','易碎',1),
 (5,4,0,'','','广东省,福建省,广东省-深圳市-南山区',0),
 (6,5,3,'','','',0),
 (7,6,4,'','0:4,1:1','服饰,礼盒套装',0),
 (8,7,0,'','','北京市,天津市,河北省',0),
 (9,8,5,'','极客','极客',1),
 (10,9,7,'','2,3','晨光天猫旗舰店,晨光京东自营店',0),
 (11,10,0,'','','四川省,重庆市,云南省,贵州省',0),
 (12,11,8,'','黑色,XL','黑色,XL',0),
 (13,12,11,'','加急','加急',0),
 (14,13,0,'','','上海市',0),
 (15,14,2,'','','',0),
 (16,15,9,'','','上海市,浙江省',0),
 (17,16,10,'','6','晨光唯品会店',0);

INSERT INTO g_cfg_new_warehouserule_conditiondetail(OriRecID,BillID,Param1,Param2,Param3,Param4,Param5) VALUES
 (1,1,'CN','上海市','','',''),(1,1,'CN','浙江省','','',''),(1,1,'CN','江苏省','','',''),
 (2,2,'101','-1','0','',''),(2,2,'201','0','1','',''),
 (3,2,'>','1','','',''),
 (4,3,'101','','','',''),
 (5,4,'CN','广东省','','',''),(5,4,'CN','福建省','','',''),(5,4,'CN','广东省','深圳市','南山区',''),
 (6,5,'>','3000','<','20000',''),
 (7,6,'4','0','02','',''),(7,6,'1','1','','',''),
 (8,7,'CN','北京市','','',''),(8,7,'CN','天津市','','',''),(8,7,'CN','河北省','','',''),
 (9,8,'极客','','','',''),
 (10,9,'2','','','',''),(10,9,'3','','','',''),
 (11,10,'CN','四川省','','',''),(11,10,'CN','重庆市','','',''),(11,10,'CN','云南省','','',''),(11,10,'CN','贵州省','','',''),
 (12,11,'黑色','','','',''),(12,11,'XL','','','',''),
 (13,12,'加急','','','',''),
 (14,13,'CN','上海市','','',''),
 (15,14,'>','0','','',''),
 (16,15,'CN','上海市','','',''),(16,15,'CN','浙江省','','',''),
 (17,16,'6','','','','');

-- The evaluation SQL of each condition: its kind's template with the placeholders filled as a
-- save fills them (:OriRecID, :bonly, and the comparison values of quantity and weight).
UPDATE g_cfg_new_warehouserule_condition c
JOIN g_cfg_new_warehouserule r ON r.BillID = c.BillID
JOIN g_cfg_WarehouseRuleTemplate t ON t.WareRuleTmpID = r.WareRuleTmpID
JOIN g_cfg_new_warehouserule_condition_info i ON i.btype = t.TemplateType AND i.ConditionType = c.ConditionType
LEFT JOIN g_cfg_new_warehouserule_conditiondetail d ON d.OriRecID = c.RecID AND c.ConditionType IN (2,3)
SET c.ConditionSql = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(i.ParamSql,
      ':OriRecID', c.RecID), ':bonly', c.bOnly), ':P1', IFNULL(d.Param1,'')), ':P2', IFNULL(d.Param2,'')),
      ':P3 =', CONCAT(QUOTE(IFNULL(d.Param3,'')), ' =')), ':P3', IFNULL(d.Param3,'')), ':P4', IFNULL(d.Param4,''))
WHERE c.BillID BETWEEN 1 AND 16;

-- Warehouse-level exceptions ("例外处理2"), every kind.
INSERT INTO g_cfg_warehouseruleextra(RecID,WareRuleTmpID,WarehouseID,ExtraType,NewWarehouseID,bAllowChange,WeightBegin,WeightEnd,
  GoodsClassID,bClassFit,GoodsBrand,GoodsFlagID,bGroup,Hintinfo,Remark,PRI) VALUES
 (1,1,1,0,3,1,0,0,0,0,'',0,0,'可订购量不足','上海仓缺货时改发北京仓',10),
 (2,1,1,2,2,0,5000,30000,0,0,'',0,0,'货重区间：5000克至30000克','重货走广州仓',5),
 (3,1,1,3,3,0,0,0,0,0,'',0,0,'包含货品：D1008','键盘统一由北京仓发',4),
 (4,1,2,1,1,0,0,0,0,0,'',0,0,'可发货量不足','',10),
 (5,1,2,4,1,0,0,0,2,0,'',0,1,'货品类别：杯具','杯具由上海仓发',3),
 (6,1,2,6,1,0,0,0,0,0,'',101,1,'货品标记：易碎','易碎品由上海仓发',3),
 (7,1,4,5,2,0,0,0,0,0,'山野',0,0,'货品品牌：山野','',2);
INSERT INTO g_cfg_warehouseruleextra_Goodslist(BillID,GoodsID,SpecID,bFit) VALUES (3,108,0,0);

-- Rule-level exceptions ("例外处理1").
INSERT INTO g_cfg_new_warehouserule_extra(RecID,BillID,WareRuleTmpID,WarehouseID,ExtraType,NewWarehouseID,bAllowChange,
  WeightBegin,WeightEnd,GoodsClassID,bClassFit,GoodsBrand,GoodsFlagID,bGroup,Hintinfo,Remark,PRI) VALUES
 (1,1,1,1,1,3,0,0,0,0,0,'',0,0,'可发货量不足','',5),
 (2,4,1,2,3,4,0,0,0,0,0,'',0,0,'包含货品：Z2002','键鼠套装由成都仓发',3);
INSERT INTO g_cfg_new_warehouserule_extra_Goodslist(BillID,GoodsID,SpecID,bFit) VALUES (2,202,0,1);

-- Goods exception deliveries with their destinations.
INSERT INTO G_Cfg_WarehouseGoodsDeliveryExtra(GDID,WareRuleTmpID,WarehouseID,GoodsID,SpecID,bFit,AddrDesc) VALUES
 (1,1,1,101,101,0,'中国-上海市,中国-浙江省-杭州市'),
 (2,1,1,201,0,1,'中国-江苏省'),
 (3,1,2,110,0,0,'中国-广东省-深圳市-南山区');
INSERT INTO G_Cfg_WarehouseGoodsDeliveryAddrExtra(GDID,Country,Province,City,Area) VALUES
 (1,'CN','上海市','',''),(1,'CN','浙江省','杭州市',''),
 (2,'CN','江苏省','',''),
 (3,'CN','广东省','深圳市','南山区');

-- The change log as the saves above would have written it.
INSERT INTO g_cfg_warehouserule_log(logtime,id,templateid,btype,logdetail,operator)
SELECT TIMESTAMP('2026-01-05 09:00:00') + INTERVAL BillID * 7 MINUTE, WarehouseID, WareRuleTmpID, 1,
       CONCAT('新增策略匹配规则：（', RuleName, '）'), '张敏'
FROM g_cfg_new_warehouserule WHERE BillID BETWEEN 1 AND 16 ORDER BY BillID;
INSERT INTO g_cfg_warehouserule_log(logtime,id,templateid,btype,logdetail,operator)
SELECT TIMESTAMP('2026-01-06 10:00:00') + INTERVAL RecID * 5 MINUTE, WarehouseID, WareRuleTmpID, 1,
       CONCAT('新增例外处理2（编号：', RecID, '）：例外类型：', Hintinfo), '李强'
FROM g_cfg_warehouseruleextra WHERE RecID BETWEEN 1 AND 7 ORDER BY RecID;
INSERT INTO g_cfg_warehouserule_log(logtime,id,templateid,btype,logdetail,operator) VALUES
 ('2026-01-07 14:30:00',4,1,1,'停用策略匹配规则：（加急订单发成都仓）','王芳'),
 ('2026-01-08 08:15:00',0,2,0,'导出模板：天猫京东模板的货品例外配送','王芳');
