-- 合作物流公司: the companies every logistics setting of the demo shop chooses from, with their
-- platform codes (one withdrawn company shows that disabled ones are left out of the lists).
INSERT INTO G_Sys_GlobalLogistic(LogisticCode,LogisticName) VALUES
 ('SF','顺丰速运'),('ZTO','中通快递'),('STO','申通快递'),('YTO','圆通速递'),('YUNDA','韵达快递'),
 ('JTSD','极兔速递'),('JDKD','京东快递'),('EMS','中国邮政EMS'),('DBL','德邦快递');

INSERT INTO G_Cfg_LogisticList(LogisticID,Name,LogisticCode,LogisticType,bBlockUp,OrderPos) VALUES
 (1,'顺丰速运','SF','快递',0,1),
 (2,'中通快递','ZTO','快递',0,2),
 (3,'申通快递','STO','快递',0,3),
 (4,'圆通速递','YTO','快递',0,4),
 (5,'韵达快递','YUNDA','快递',0,5),
 (6,'极兔速递','JTSD','快递',0,6),
 (7,'京东快递','JDKD','快递',0,7),
 (8,'邮政EMS','EMS','快递',0,8),
 (9,'德邦物流','DBL','物流',0,9),
 (10,'老牌快运（停用）','','物流',1,10);
