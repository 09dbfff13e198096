-- 预包装: strategies on the Shanghai prepacking positions — single goods, a combination, a
-- counted one with its quantity log, a disabled one — and orders shipped under the first
-- (current and archived), so that deleting it disables it instead.
INSERT INTO G_Cfg_PrePackaging(PrePackagingId,PrePackagingNO,PositionsID,CheckBeginTime,CheckEndTime,ShopList,PackageID,
                               ReMark,BblockUp,GoodsCount,GoodsSpecList)
SELECT k.id,k.no,p.PositionsID,'2026-01-01',k.endDate,k.shops,k.package,k.remark,k.blockUp,k.goodsCount,''
FROM (SELECT 1 id,'YB-001' no,1 pos,'2027-12-31' endDate,'' shops,2 package,'保温杯双拼' remark,0 blockUp,99999999 goodsCount
      UNION ALL SELECT 2,'YB-002',2,'2027-06-30','1,2',1,'礼盒预包',0,120
      UNION ALL SELECT 3,'YB-003',3,'2027-12-31','',0,'键鼠套装',0,35
      UNION ALL SELECT 4,'YB-004',4,'2026-03-31','',0,'活动已结束',1,99999999) k
JOIN G_Cfg_PositionsList p ON p.ShelfID = 6 AND p.OrderPos MOD 10 = k.pos AND p.OrderPos DIV 10 = 61;

INSERT INTO G_Cfg_PrePackagingDetail(PrePackagingId,GoodsID,SpecID,GoodsCount,bfit) VALUES
 (1,101,101,1,0),(1,101,102,1,0),
 (2,201,0,1,1),(2,103,0,2,0),
 (3,202,0,1,1),
 (4,109,114,3,0);

UPDATE G_Cfg_PrePackaging k SET GoodsSpecList = (
  SELECT GROUP_CONCAT(CONCAT(b.GoodsID,'-',b.SpecID,'-',b.GoodsCount) ORDER BY b.GoodsID,b.SpecID)
  FROM G_Cfg_PrePackagingDetail b WHERE b.PrePackagingId = k.PrePackagingId);

INSERT INTO g_stock_prepackage_stocklog(PrePackagingID,Operator,ChgTime,summary) VALUES
 (2,'张敏','2026-05-02 09:15:00','预包数量:100 剩余数量：100'),
 (2,'李强','2026-05-10 14:30:00','预包数量:50 剩余数量：150'),
 (2,'张敏','2026-05-12 10:05:00','预包数量:-30 剩余数量：120'),
 (3,'王芳','2026-05-20 16:40:00','预包数量:35 剩余数量：35');

INSERT INTO g_trade_tradelistext(TradeID,PrePackagingId)
SELECT TradeID,1 FROM G_Trade_TradeList WHERE TradeID <= 20;
INSERT INTO g_trade_tradelistext_his(TradeID,PrePackagingId) VALUES (900001,2);
