-- 包装材料 tied to demo goods and a combination, some of them named by orders; 海关信息配置 keys and
-- 海关商品列表 rows for specifications and spec-less goods; the class tree's parent codes.

UPDATE g_goods_goodsclass c JOIN g_goods_goodsclass p ON p.ClassID = c.FatherID
SET c.newFatherID = p.NewClassID WHERE c.FatherID <> 0;

INSERT INTO G_Cfg_PackageList(PackageID,PackageName,GoodsID,SpecID,bFit,PackageWeight,PackageCost,nLen,nWidth,nHeight,
                              OrderPos,bBlockUp) VALUES
 (1,'小号纸箱',0,0,0,0.15,0.8,20,15,10,1,0),
 (2,'中号纸箱',0,0,0,0.30,1.5,35,25,20,2,0),
 (3,'大号纸箱',0,0,0,0.60,2.8,50,40,30,3,0),
 (4,'帆布包装袋',106,0,0,0.20,3.0,40,30,5,4,0),
 (5,'保温杯礼盒',101,103,0,0.25,4.5,25,12,12,5,0),
 (6,'礼盒外箱',201,0,1,0.40,5.0,40,30,25,6,0),
 (7,'气泡膜',0,0,0,0.05,0.3,0,0,0,7,0),
 (8,'旧版快递袋',0,0,0,0.03,0.2,30,25,0,8,1);

-- Every 40th order was packed in a small or middle carton.
UPDATE G_Trade_TradeList SET PackageID = 1 + MOD(TradeID DIV 40, 2) WHERE MOD(TradeID, 40) = 0;

INSERT INTO g_cfg_CustomsInfo(CfgKey,CfgValue) VALUES
 ('CBECode','3301960XYZ'),('CBEName','杭州示例跨境电商有限公司'),('ECPCode','3301960PLT'),
 ('CollectUserCountry','142'),('SenderUserCountry','142'),('IDType','1'),('CustomerID','330100199001011234'),
 ('IEType','I'),('BillMode','1210'),('WasterORnot','N'),('BotanyORnot','N'),('TaxedEnterprise','3301960XYZ'),
 ('CBECodeINSP','3300600123'),('TREPCodeINSP','3300600456'),('TradeCompany','156'),('TotalFeeUnit','142'),
 ('CountofGoodsType','1'),('WeightUnit','035'),('NetWeightUnit','035'),('PayNumber','PAY0001'),
 ('PayEnterPriseCode','3120960PAY'),('DECLCode','3301980DCL');

INSERT INTO G_Goods_GoodsListExt(GoodsID,SpecID,CustomItemNo,H2010ItemNo,CustomCoin,CheckItemNo,PackageType,CheckCoin,
                                 UnitNo,OriginCountry) VALUES
 (101,101,'CI101101','H2010-0001','142','CIQ-0101','2','156','011','116'),
 (101,102,'CI101102','H2010-0002','142','CIQ-0102','2','156','011','116'),
 (102,104,'CI102104','H2010-0003','142','CIQ-0103','2','156','011','304'),
 (103,0,'CI103000','H2010-0004','142','CIQ-0104','2','156','011','304'),
 (106,0,'CI106000','H2010-0005','142','CIQ-0105','4','156','011','116'),
 (110,0,'CI110000','H2010-0006','142','CIQ-0106','4','156','035','142'),
 (111,0,'CI111000','H2010-0007','142','CIQ-0107','4','156','035','142');
