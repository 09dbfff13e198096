-- Picking-wave schemes: a large-wave scheme for single-item orders of the Shanghai warehouse, a
-- Tmall/Taobao scheme with goods to contain and to leave out, and a scheme for prepackaged orders
-- (its reserved switch characters set, to show they are kept). One hot-seller scheme with its
-- goods and shop type.
INSERT INTO G_Cfg_WaveSchema(WaveSchemaId,WaveSchemaName,PRI,bSameWareHouse,bSameShop,bSamelogistic,bSepSkusNum,
  bSameTradeFlag,bRouteWayNo,bBICTrade,SingleSkuTotal,MultiSkusTotal,bRestGenerate,ExSkusKindGT,ExSkusTotalGT,
  ExGoodsProperty,bSameTradeGoodsMin,SameTradeGoodsSymbol,bPrepackage,IncludeTradeFlag,bNoPostID,bNoPositionGoods,
  bHaveFitGoods,bIncludeRemark,bIncludeCustomerRemark,ExSkusDesc,FilterWarehouse,FilterShop,FilterLogistic,
  FilterTradeFlag,FilterProvince,FilterGoodsKindsMin,FilterGoodsKindsMax,FilterGoodsTotalMin,FilterGoodsTotalMax,
  FilterGoodsWeightMin,FilterGoodsWeightMax,FilterGoodsRelation,FilterGoodsKey,FilterGoodsText,FilterNotContainGoodsKey,
  FilterNotContainGoodsText,FilterGoodsFlag,FilterGoodsClass,FilterGoodsBrand,FilterDesc,bSingleTradeSameRecNO,
  bDisMultiSpec,ExtendedSwitch,CreateTime) VALUES
 (1,'上海仓一单一品大波次',10,1,0,1,1,0,0,0,200,50,1,0,0,'',0,'>=',0,'2050',1,1,0,0,0,
  '无物流单号 订单标记 包含无货位货品 库区：无','1','','1,2','','上海市,江苏省,浙江省',NULL,NULL,NULL,NULL,NULL,NULL,
  'or','','','','','','','',' 仓库:上海华东仓 物流:顺丰速运,中通快递 地址省份:上海市,江苏省,浙江省 库区：无',1,1,'0000000000',
  '2026-11-20 09:00:00'),
 (2,'天猫淘宝杯具波次',5,1,1,1,0,0,0,0,0,30,0,5,10,'赠品',20,'>=',0,'',0,0,1,1,0,
  '货品种类超过5 货品总数超过10 货品包含属性:赠品 相同货品的订单数大于等于20 包含客服备注 包含组合装货品 库区：无',
  '1,2','1,2','','','',1,3,1,20,NULL,5000,'or',';101,-1,0',
  'D1001[_不限规格_]',';106,-1,0','D1006[_不限规格_]','','0101','',
  ' 仓库:上海华东仓,广州华南仓 店铺:晨光家居淘宝店,晨光天猫旗舰店 货品种类:1-3 货品总数:1-20 货品重量:-5000 包含货品:D1001[_不限规格_] 不包含货品:D1006[_不限规格_] 货品分类:杯具 店铺类型：淘宝,天猫 库区：无',
  0,1,'0100000000','2026-11-22 14:30:00'),
 (3,'预包装订单快速波次',8,1,0,0,1,1,0,0,100,20,1,0,0,'',0,'>=',2,'',0,0,0,0,0,'预包装订单 库区：无','','','',
  '2051','',NULL,NULL,NULL,NULL,NULL,NULL,'or','','','','','','','',' 标记:平台改址 库区：无',0,1,'1101000000',
  '2026-11-25 08:00:00');

INSERT INTO G_Cfg_WaveSchema_FilterGoods(WaveSchemaId,bContainGoods,GoodsID,SpecID,bFit) VALUES
 (2,1,101,-1,0),(2,0,106,-1,0);

INSERT INTO g_cfg_waveschema_ext(WaveSchemaId,Schemavalue,valuetype,Schematype,Remark,inserttime) VALUES
 (2,'淘宝',1,0,NULL,'2026-11-22 14:30:00'),(2,'天猫',1,0,NULL,'2026-11-22 14:30:00'),
 (1,'抖音',1,1,NULL,'2026-11-26 10:00:00');

INSERT INTO g_cfg_waveschema_popular(WaveSchemaId,WaveSchemaName,MinHotCake,MaxGoodsKind,PRI,FilterWarehouse,FilterShop,
  FilterLogistic,FilterTradeFlag,FilterProvince,FilterGoodsRelation,FilterGoodsKey,FilterGoodsText,FilterNotContainGoodsKey,
  FilterNotContainGoodsText,FilterGoodsFlag,FilterGoodsBrand,bNoPostID,bIncludeRemark,bIncludeCustomerRemark,
  IncludeTradeFlag,bOnlyDistSingleGoodsKinds,FilterDesc,CreateTime) VALUES
 (1,'抖音保温杯爆款',50,3,10,'1','5','','','','or',';101,101,0;101,102,0','D1001（红色）,D1001（蓝色）','','','','',1,0,0,
  '',0,' 仓库:上海华东仓 店铺:晨光抖音小店 包含货品:D1001（红色）,D1001（蓝色） 店铺类型：抖音 库区：无','2026-11-26 10:00:00');

INSERT INTO g_cfg_waveschema_popular_FilterGoods(WaveSchemaId,bContainGoods,GoodsID,SpecID,bFit) VALUES
 (1,1,101,101,0),(1,1,101,102,0);
