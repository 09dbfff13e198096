-- 货位目录: the Shanghai warehouse with an area of every kind (a disabled buffer area among
-- them), shelves, generated-looking positions and the goods kept at them; Guangzhou with one
-- picking area.
INSERT INTO G_Cfg_WareHouseArea(WAreaID,WareHouseID,WAreaName,WAreaNO,WAreaType,Remark,OrderPos,bBlockup) VALUES
 (1,1,'拣货A区','A',0,'常规拣货',1,0),
 (2,1,'暂存区','B',1,'收货暂存',2,0),
 (3,1,'中转区','C',2,'调拨中转',3,0),
 (4,1,'预包区','Y',3,'预包装成品',4,0),
 (5,1,'旧暂存区','Z',1,'已停用',5,1),
 (6,2,'拣货区','GZ',0,NULL,1,0);

INSERT INTO G_Cfg_ShelfList(ShelfID,WAreaID,WareHouseID,ShelfName,OrderPos,nX,nY,nZ,RouteWayNo) VALUES
 (1,1,1,'A01',1,1,1,5,1),(2,1,1,'A02',2,1,2,5,1),(3,1,1,'A03',3,2,1,5,2),
 (4,2,1,'B01',4,1,1,4,NULL),(5,3,1,'C01',5,1,1,4,NULL),(6,4,1,'Y01',6,1,1,4,3),
 (7,6,2,'A01',1,1,1,5,1);

-- Three layers of five positions on each picking shelf ("A-A01-01-001"), four on the others.
INSERT INTO G_Cfg_PositionsList(WAreaID,WareHouseID,ShelfID,PositionsName,OrderPos,nLength,nWidth,nHeight,bMultiGoods)
SELECT s.WAreaID,s.WareHouseID,s.ShelfID,
       CONCAT(a.WAreaNO,'-',s.ShelfName,'-',LPAD(l.seq,2,'0'),'-',LPAD(p.seq,3,'0')),
       s.OrderPos * 100 + l.seq * 10 + p.seq,60,40,35,IF(p.seq = 1,1,0)
FROM G_Cfg_ShelfList s
JOIN G_Cfg_WareHouseArea a ON a.WAreaID = s.WAreaID
JOIN seq_1_to_3 l
JOIN seq_1_to_5 p ON p.seq <= s.nZ
ORDER BY s.ShelfID,l.seq,p.seq;

-- Goods kept at the first positions of the Shanghai picking shelves; the first position of each
-- layer holds two goods items (several goods allowed there).
INSERT INTO G_Cfg_PositionGoodsList(WAreaID,PositionsID,WareHouseID,GoodsID,SpecID,Stock,CurStatus)
SELECT p.WAreaID,p.PositionsID,p.WareHouseID,g.GoodsID,g.SpecID,10,0
FROM G_Cfg_PositionsList p
JOIN (SELECT 1 n,101 GoodsID,101 SpecID UNION ALL SELECT 2,101,102 UNION ALL SELECT 3,103,0 UNION ALL
      SELECT 4,104,106 UNION ALL SELECT 5,109,114) g
  ON g.n = p.OrderPos MOD 10 OR (p.OrderPos MOD 10 = 1 AND g.n = 3)
WHERE p.WareHouseID = 1 AND p.WAreaID = 1;

INSERT INTO g_cfg_positionbaseInfo(positionsid,warehouseid,goodsid,specid,curstatus)
SELECT g.PositionsID,g.WareHouseID,g.GoodsID,g.SpecID,0
FROM G_Cfg_PositionGoodsList g
WHERE g.RecID = (SELECT MIN(x.RecID) FROM G_Cfg_PositionGoodsList x WHERE x.PositionsID = g.PositionsID);
