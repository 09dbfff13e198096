-- 推荐快递匹配物流策略, 物流服务/物流服务项目标签匹配物流策略, 保价策略 and 自寄地址模板 on the demo
-- shops, warehouses and companies, with their scope rows and logs.

INSERT INTO g_cfg_logisticadviserule(BillID,RuleName,KeyWords,LogisticID,ShopIDs,WarehouseIDs,Remark,bBlockUp,PRi) VALUES
 (1,'京东推荐改京东快递','京东',7,'3','1,2','京东店铺走京东快递',0,10),
 (2,'顺丰推荐改顺丰','顺丰',1,'1,2','1','',0,5),
 (3,'极兔推荐改中通','极兔',2,'4','','拼多多：极兔改中通',0,3),
 (4,'德邦推荐（停用）','德邦',9,'','2','大件试行',1,1);
INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID,StrValue) VALUES
 (1,13,3,'Shop'),(1,13,1,'Warehouse'),(1,13,2,'Warehouse'),
 (2,13,1,'Shop'),(2,13,2,'Shop'),(2,13,1,'Warehouse'),
 (3,13,4,'Shop'),
 (4,13,2,'Warehouse');
INSERT INTO G_Cfg_LogisticAdviseRule_log(BillID,Operator,LogDetail,LogTime) VALUES
 (1,'管理员','新建策略','2026-11-02 09:00:00'),
 (1,'管理员','修改优先级：<5>改为<10>','2026-11-03 10:15:00'),
 (2,'管理员','新建策略','2026-11-02 09:05:00'),
 (3,'管理员','新建策略','2026-11-04 14:20:00'),
 (4,'管理员','新建策略','2026-11-05 16:00:00'),
 (4,'管理员','停用','2026-11-06 08:30:00');

INSERT INTO g_cfg_logisticservicematch_info(RecID,RuleName,LogisticService,LogisticServiceItems,LogisticID,ShopIDs,WarehouseIDs,Remark,bBlockUp,PRI) VALUES
 (1,'当日达走顺丰','当日达','',1,'1,2','1','',0,10),
 (2,'保价件走顺丰','','保价',1,'','','高值货品',0,8),
 (3,'送货上门走京东','送货上门','签单返还',7,'3','2','',0,5);
INSERT INTO g_cfg_businessidinfo(MainID,UseType,ID,StrValue) VALUES
 (1,15,1,'Shop'),(1,15,2,'Shop'),(1,15,1,'Warehouse'),
 (3,15,3,'Shop'),(3,15,2,'Warehouse');
INSERT INTO g_cfg_logisticservicematch_log(MainRecID,Operator,LogDetail,LogTime) VALUES
 (1,'管理员','新建策略','2026-11-02 11:00:00'),
 (2,'管理员','新建策略','2026-11-02 11:10:00'),
 (2,'管理员','修改备注：<>改为<高值货品>','2026-11-03 09:40:00'),
 (3,'管理员','新建策略','2026-11-05 15:30:00');

-- Insured-value rules (RuleActiveStep 1 = 新建订单, 2 = 订单审核, 3 = both; address rows useType 1).
INSERT INTO g_cfg_tradeinsurevaluerule(RecID,RuleName,LowGoodsTotal,UpGoodsTotal,LowAllTotal,UpAllTotal,LogisticIDList,Adr,FlagIDList,BrandList,InsureType,InsureValue,RuleActiveStep,RuleRemark,Pri,bBlockUp,Lastmodifytime) VALUES
 (1,'高值顺丰件按货款保价',500,99999,0,99999,'1','浙江省/杭州市,广东省','101','晨光',0,100,3,'易碎高值件全额保价',3,0,'2026-11-02 09:30:00'),
 (2,'中等货款按应收半额',100,500,100,600,'1,2','','','',1,50,1,'',2,0,'2026-11-02 09:40:00'),
 (3,'大件固定保价（停用）',0,99999,0,99999,'9','','102','',2,200,2,'大件试行',1,1,'2026-11-04 10:00:00');
INSERT INTO g_cfg_addruseinfo(useType,MainrecID,Province,City) VALUES
 (1,1,'浙江省','杭州市'),(1,1,'广东省','');
INSERT INTO g_cfg_tradeinsurevaluerule_log(MainrecID,LogDetail,Operator,LogTime) VALUES
 (1,'新建策略','管理员','2026-11-02 09:30:00'),
 (2,'新建策略','管理员','2026-11-02 09:40:00'),
 (3,'新建策略','管理员','2026-11-04 10:00:00'),
 (3,'修改停用：否->是','管理员','2026-11-05 10:00:00');

-- Self-send address templates of two transfer companies.
INSERT INTO g_cfg_transferAdrList(billID,transferlogisticID,linkman,phone,tel,province,city,town,street,adr,email,zip) VALUES
 (1,9,'王仓管','021-58881234','13800138000','上海市','市辖区','浦东新区','陆家嘴街道','银城中路100号中转仓','zz@example.com','200120'),
 (2,8,'李师傅','','13900139000','广东省','广州市','白云区','','机场路88号邮政中转仓','','510000');
