-- Demo shop, part 1: the master data the host owns — shops of several platforms, warehouses,
-- staff, rights, goods classes, brands, flags, order tags, goods with specifications and
-- combinations with their members.
-- Keys are written out so that the later demo files can refer to them; the loader only runs
-- these files on a database that holds no shops, warehouses, orders, rules or statistics yet.

INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,AuthStatus,bBlockUp,OrderPos,Remark) VALUES
 (1,'晨光家居淘宝店','淘宝',1,1,0,1,'演示店铺'),
 (2,'晨光天猫旗舰店','天猫',1,1,0,2,'演示店铺'),
 (3,'晨光京东自营店','京东',1,1,0,3,'演示店铺'),
 (4,'晨光拼多多小店','拼多多',1,0,0,4,'演示店铺：授权已过期'),
 (5,'晨光抖音小店','抖音',1,1,0,5,'演示店铺'),
 (6,'晨光唯品会店','唯品会',1,1,0,6,'演示店铺：JITX寻仓'),
 (7,'晨光旧网店','淘宝',0,0,1,7,'演示店铺：已停用');

-- The JITX shops of the warehouse lookup.
INSERT INTO g_pos_shopinfo(ShopID,bDelivery,bBlockUp) VALUES (6,2,0);

INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseNO,WareHouseName,bBlockUp,OrderPos,Remark) VALUES
 (1,'WH-SH','上海华东仓',0,1,'上海市浦东新区'),
 (2,'WH-GZ','广州华南仓',0,2,'广东省广州市'),
 (3,'WH-BJ','北京华北仓',0,3,'北京市朝阳区'),
 (4,'WH-CD','成都西南仓',0,4,'四川省成都市'),
 (5,'WH-OLD','杭州旧仓',1,5,'已停用');

INSERT INTO G_Cfg_StaffList(StaffID,Name,bBlockUp) VALUES
 (1,'张敏',0),(2,'李强',0),(3,'王芳',0),(4,'刘洋',0),(5,'陈静',0),(6,'赵磊',1);
INSERT INTO G_Cfg_StaffOwner(OwnerStaffID,StaffID) VALUES (1,2),(1,3);

INSERT IGNORE INTO g_cfg_rightlist(RightID,RightName,Summary,RightClass,OrderPos) VALUES
 (103,'仓库资料','仓库目录的查看与修改',1,1),
 (111,'店铺资料','店铺目录的查看与修改',1,2),
 (189,'自定义统计','新建、停用、删除自定义统计项目',2,1),
 (5183,'店铺授权管理','店铺授权管理界面',1,3),
 (9001,'销售统计','查看销售类自定义统计',3,1),
 (9002,'库存统计','查看库存类自定义统计',3,2);

-- Goods classes (NewClassID: the class path, two digits a level) and combination classes.
INSERT INTO g_goods_goodsclass(ClassID,ClassName,FatherID,classLevel,orderPos,NewClassID) VALUES
 (1,'家居',0,0,1,'01'),(2,'杯具',1,1,1,'0101'),(3,'箱包',1,1,2,'0102'),
 (4,'服饰',0,0,2,'02'),(5,'上衣',4,1,1,'0201'),(6,'裤装',4,1,2,'0202'),
 (7,'数码',0,0,3,'03'),(8,'电脑配件',7,1,1,'0301'),
 (9,'食品',0,0,4,'04'),(10,'茶叶',9,1,1,'0401'),(11,'零食',9,1,2,'0402');
INSERT INTO G_GoodsFit_Class(ClassID,ClassName,FatherID,classLevel,orderPos) VALUES
 (1,'礼盒套装',0,0,1),(2,'办公套装',0,0,2);

-- Brands (ListType 3) and platform order tags (ListType 130004).
INSERT INTO G_Cfg_OtherList(ListType,ListValue,OrderPos) VALUES
 (3,'晨光',1),(3,'山野',2),(3,'极客',3),
 (130004,'无',0),(130004,'顺丰包邮',1),(130004,'加急',2),(130004,'预售',3);

-- Goods flags.
INSERT INTO G_Cfg_RecordFlag(FlagID,FlagType,FlagName,FontColor,BGColor,OrderPos,bBlockUp) VALUES
 (101,1,'易碎',255,16777215,1,0),(102,1,'大件',16711680,16777215,2,0),(103,1,'冷链',32768,16777215,3,0);

INSERT INTO G_Goods_GoodsList(GoodsID,GoodsNO,GoodsName,GoodsSpec,bMultiSpec,Unit,BarCode,ClassID,newClassID,bBlockUp) VALUES
 (101,'D1001','不锈钢保温杯','',1,'个','6920000010010',2,'0101',0),
 (102,'D1002','陶瓷马克杯','',1,'个','6920000010027',2,'0101',0),
 (103,'D1003','玻璃水杯','350ml',0,'个','6920000010034',2,'0101',0),
 (104,'D1004','纯棉T恤','',1,'件','6920000010041',5,'0201',0),
 (105,'D1005','运动短裤','',1,'条','6920000010058',6,'0202',0),
 (106,'D1006','帆布双肩包','15寸',0,'个','6920000010065',3,'0102',0),
 (107,'D1007','无线鼠标','',1,'个','6920000010072',8,'0301',0),
 (108,'D1008','机械键盘','87键',0,'个','6920000010089',8,'0301',0),
 (109,'D1009','USB数据线','',1,'根','6920000010096',8,'0301',0),
 (110,'D1010','明前绿茶','250g',0,'罐','6920000010102',10,'0401',0),
 (111,'D1011','坚果礼盒','1.2kg',0,'盒','6920000010119',11,'0402',0),
 (112,'D1012','槐花蜂蜜','500g',0,'瓶','6920000010126',11,'0402',1);

INSERT INTO G_Goods_GoodsSpec(SpecID,GoodsID,SpecName,SpecCode,BarCode,bBlockUp) VALUES
 (101,101,'红色','D1001-R','6920000011017',0),(102,101,'蓝色','D1001-B','6920000011024',0),
 (103,101,'黑色','D1001-K','6920000011031',0),
 (104,102,'白色','D1002-W','6920000011048',0),(105,102,'米色','D1002-M','6920000011055',0),
 (106,104,'S','D1004-S','6920000011062',0),(107,104,'M','D1004-M','6920000011079',0),
 (108,104,'L','D1004-L','6920000011086',0),(109,104,'XL','D1004-XL','6920000011093',1),
 (110,105,'M','D1005-M','6920000011109',0),(111,105,'L','D1005-L','6920000011116',0),
 (112,107,'黑色','D1007-K','6920000011123',0),(113,107,'白色','D1007-W','6920000011130',0),
 (114,109,'1米','D1009-1','6920000011147',0),(115,109,'2米','D1009-2','6920000011154',0);

INSERT INTO G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName,ClassID,bBlockUp) VALUES
 (201,'Z2001','杯具礼盒',1,0),(202,'Z2002','键鼠套装',2,0),(203,'Z2003','茶点礼盒',1,0);
INSERT INTO G_Goods_GoodsFitDetail(FitID,GoodsID,SpecID,GoodsCount) VALUES
 (201,101,101,1),(201,102,104,2),
 (202,107,112,1),(202,108,0,1),
 (203,110,0,1),(203,111,0,1);
