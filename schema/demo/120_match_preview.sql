-- Demo shop, part 12: the order numbers operators know the demo orders by, so that "匹配预览"
-- finds an order by its number as well as by its TradeID (the rules it evaluates are those of
-- 030_warehouse_rules.sql).

UPDATE G_Trade_TradeList SET TradeNO = CONCAT('DD2026', LPAD(TradeID, 6, '0'))
WHERE TradeID BETWEEN 1 AND 3000 AND TradeNO = '';
