-- Demo shop, part 18: what the order search (订单查询) finds the demo orders by — order time,
-- buyer, address text, goods amount, warehouse, carrier, status, flag, remark, shelf and return
-- reason class — and a saved filter of the operator "演示员" shared in the share centre.

UPDATE G_Trade_TradeList
SET TradeTime = DATE_SUB('2026-12-01 09:00:00', INTERVAL (TradeID * 37) MINUTE),
    CustomerName = ELT(1 + TradeID % 6, '张伟', '王芳', '李娜', '刘洋', '陈静', '杨磊'),
    NickUid = CONCAT('buyer', LPAD(TradeID % 500, 3, '0')),
    Adr = CONCAT(Province, City, Town, Street, TradeID % 90 + 1, '号'),
    GoodsTotal = (SELECT IFNULL(SUM(g.SellCount), 0) * 39.9 FROM G_Trade_GoodsList g WHERE g.TradeID = G_Trade_TradeList.TradeID),
    WarehouseID = (SELECT MIN(w.WareHouseID) FROM G_Cfg_WareHouseList w WHERE w.bBlockUp = 0) + TradeID % 2,
    LogisticID = 1 + TradeID % 9,
    TradeStatus = IF(TradeID % 4 = 0, 1, 0),
    FlagID = CASE TradeID % 10 WHEN 1 THEN 101 WHEN 2 THEN 102 ELSE 0 END,
    Remark = CASE TradeID % 7 WHEN 0 THEN '请尽快发货' WHEN 3 THEN '送货前电话联系' ELSE '' END,
    ShelfNO = ELT(1 + TradeID % 3, 'A01', 'A02', 'B01')
WHERE TradeID BETWEEN 1 AND 3000 AND TradeTime = '1900-01-01 00:00:00';

UPDATE G_Trade_TradeList t
JOIN (SELECT ClassID, ROW_NUMBER() OVER (ORDER BY OrderPos, ClassID) AS n FROM g_Sellback_reasonclass) r ON r.n = 1 + t.TradeID % 5
SET t.ReasonClassID = r.ClassID
WHERE t.TradeID BETWEEN 1 AND 3000 AND t.TradeID % 11 = 0 AND t.ReasonClassID = '';

INSERT INTO G_Cfg_FilterSQL(RecID,LoginName,FormName,FilterName,FilterSQL,New,OrderPos,Type,shareTime,fromType) VALUES
 (1,'演示员','TForm_TradeFilterList','待发货顺丰','t.LogisticID in (''1'') and t.TradeStatus = 0',1,1,0,NULL,0),
 (2,'演示员','TForm_TradeFilterList','待发货顺丰','t.LogisticID in (''1'') and t.TradeStatus = 0',1,1,1,'2026-11-30 18:00:00',0);
INSERT INTO G_Cfg_FilterDetail(BillID,FilterType,FilterData,FilterSQL,FilterDesc,FilterName,OrderPos,FilterSQLValue,filterKey) VALUES
 (1,4,'{"data":{},"values":["1"]}','t.LogisticID in (@P1)','','物流公司',1,'t.LogisticID in (''1'')',''),
 (1,17,'{"data":{"radio":2},"values":[]}','@P1@P2t.TradeStatus = 0@P3t.TradeStatus = 1','','发货状态',2,'t.TradeStatus = 0',''),
 (2,4,'{"data":{},"values":["1"]}','t.LogisticID in (@P1)','','物流公司',1,'t.LogisticID in (''1'')',''),
 (2,17,'{"data":{"radio":2},"values":[]}','@P1@P2t.TradeStatus = 0@P3t.TradeStatus = 1','','发货状态',2,'t.TradeStatus = 0','');
