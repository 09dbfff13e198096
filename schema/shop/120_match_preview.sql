-- The order number operators know an order by (the warehouse match preview finds an order by it
-- or by its TradeID), and the keys the preview reads orders by: the number, and the latest orders
-- of one shop. Every statement may run again.

ALTER TABLE G_Trade_TradeList ADD COLUMN IF NOT EXISTS TradeNO VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE G_Trade_TradeList ADD KEY IF NOT EXISTS IX_Trade_TradeNO (TradeNO);
ALTER TABLE G_Trade_TradeList ADD KEY IF NOT EXISTS IX_Trade_Shop (ShopID, TradeID);

-- The match rules of a template in the order the pipeline walks them (priority descending, then
-- the smaller id), so that a preview reads them page by page without sorting the template.
ALTER TABLE g_cfg_new_warehouserule ADD KEY IF NOT EXISTS IX_WarehouseRule_Pipeline (WareRuleTmpID, PRI DESC, BillID);
