-- 订单合并策略, 预售策略, 拆单策略 and 批次匹配策略 on the demo shops, warehouses and goods, with
-- the batch strategies' log.

-- Merge rules: shops must agree, phones too, no large goods; at most 20 pieces; the Vipshop
-- orders are never merged.
INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES
 ('MergeTrade','1'),('bWarnSameNickName','0'),('bAutoMergeTel','1'),('bWarnSameSndto','0'),('MergeForInvoiceTitle','0'),
 ('bMergeTradeNotLarge','1'),('bNoSplitMerge','0'),('bMaxTradeMergeNumber','1'),('nMaxTradeMergeNumber','20'),
 ('bMaxTradeMergeWeight','0'),('nMaxTradeMergeWeight','0'),('bMergeTradeExcludeShop','1'),('bMergeSameChargeType','1'),
 ('bMergeSameWarehouse','0'),('bMergeStockNoEnough','1')
ON DUPLICATE KEY UPDATE CfgValue = VALUES(CfgValue);
INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID) VALUES (-1000,1,6);

-- Presell rules: a specification, a goods item without specifications, a combination and a
-- disabled rule; shops listed for some (none = every shop).
INSERT INTO g_cfg_SplitPresellRule(BillID,GoodsID,SpecID,bFit,DateStart,DateEnd,PreDate,bBlockUp,TradeName,TradeSpec) VALUES
 (1,101,101,0,'2027-01-01 00:00:00','2027-01-31 23:59:59','2027-02-05',0,'预售',''),
 (2,101,102,0,'2027-01-01 00:00:00','2027-02-15 23:59:59','2027-02-20',0,'',''),
 (3,110,0,0,'2027-03-01 00:00:00','2027-04-05 23:59:59','2027-04-08',0,'明前','250g'),
 (4,203,0,1,'2027-01-10 00:00:00','2027-02-10 23:59:59','2027-02-12',0,'礼盒',''),
 (5,104,107,0,'2027-05-01 00:00:00','2027-05-31 23:59:59','2027-06-01',1,'','M');
INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID) VALUES (1,0,1),(1,0,2),(3,0,2),(3,0,3),(4,0,5);

-- Split rules: by weight, by count and by goods groups (groups owned by the rule's RecID).
INSERT INTO G_Cfg_SysRule(RecID,RuleName,RuleType,RuleKey,RuleValue,RuleRemark) VALUES
 (2058001,'重货按重量拆分','sys_rule_split_tradechk','SplitTradeByGoodsWeight','5000,8000','按重量拆分：5000,8000'),
 (2058002,'多件按数量拆分','sys_rule_split_tradechk','SplitTradeByGoodsCount','3,10','按数量拆分：3,10'),
 (2058003,'杯子与键盘分开发','sys_rule_split_tradechk','SplitTradeByGoodsPerCountGroup','2',
  '按货品分组拆分：D1001红色(2);D1008(1)');
INSERT INTO G_Cfg_SysRuleExtDetail(BillID,RuleType,RuleKey,RuleValue,Pri) VALUES
 (2058003,'SplitTrade','SplitTradeByGoodsPerCountGroup',';101,101,0,2',1),
 (2058003,'SplitTrade','SplitTradeByGoodsPerCountGroup',';108,0,0,1',2);

-- Batch stock schemes with their conditions (ConditionType: 1 shop, 2 warehouse, 3 outbound type,
-- 4 goods class, 5 brand, 6 goods flag, 7 goods, 8 platform goods id, 9 platform SKU id) and log.
INSERT INTO g_cfg_batchstockscheme(ItemID,ItemName,PRI,bBlockUP,Remark,ShopID,WarehouseId,TheCause,GoodsClass,GoodsBrand,
 GoodsFlag,GoodsSpecList,PlatGoodsID,PlatSkuID,ConditionsList,BatchType,BatchOrder,bStopout,bStopoutDay) VALUES
 (1,'食品临期不出',10,0,'食品到期前15天不再发出',0,1,1,1,0,0,0,0,0,'仓库,出库方式,货品分类',2,0,1,15),
 (2,'天猫杯具先进先出',5,0,'',1,0,0,0,1,0,1,0,0,'店铺,货品品牌,包含货品',0,0,0,0),
 (3,'冷链调拨按生产日期',3,1,'已停用',0,0,1,0,0,1,0,1,0,'出库方式,货品标记,平台商品ID',1,1,0,0);
INSERT INTO g_cfg_batchstockscheme_condition(ItemID,ConditionType,Param1,Param2) VALUES
 (1,2,'1',''),(1,2,'2',''),(1,3,'0',''),(1,4,'0401',''),(1,4,'0402',''),
 (2,1,'2',''),(2,5,'晨光',''),(2,7,'101','-1'),(2,7,'102','104'),
 (3,3,'2',''),(3,6,'103',''),(3,8,'600100200300','');
INSERT INTO g_cfg_BatchStockScheme_log(ItemID,Operator,LogDetail,LogTime) VALUES
 (1,'管理员','新建策略','2026-11-10 09:00:00'),
 (1,'管理员','修改不足天数：<10>改为<15>','2026-11-12 14:30:00'),
 (2,'管理员','新建策略','2026-11-10 09:05:00'),
 (3,'管理员','新建策略','2026-11-11 10:00:00'),
 (3,'管理员','停用','2026-11-20 16:45:00');
