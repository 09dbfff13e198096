-- Demo shop, part 4: custom statistics items (menu 2035 and the statistics viewer), one bound
-- to a right, one disabled, with a saved column layout.

INSERT INTO G_Cfg_MySta(ItemID,ItemName,sSQL,RightID,bBlockUp,RecordCount,isParamIn,OrderText,bTest,bPaging,pageRows) VALUES
 (1,'店铺目录','select ShopID as 店铺编号,ShopName as 店铺名称,ShopType as 平台 from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos',0,0,30,0,'',0,0,0),
 (2,'仓库匹配策略一览','select w.WareHouseName as 仓库,r.RuleName as 策略名称,r.PRI as 优先级,r.Summary as 匹配条件 from g_cfg_new_warehouserule r join G_Cfg_WareHouseList w on w.WareHouseID = r.WarehouseID where r.bBlockUp = 0 order by w.OrderPos,r.PRI desc,r.BillID',0,0,30,0,'',0,0,0),
 (3,'货品规格一览','select g.GoodsNO as 货品编号,g.GoodsName as 货品名称,ifnull(s.SpecName,g.GoodsSpec) as 规格 from G_Goods_GoodsList g left join G_Goods_GoodsSpec s on s.GoodsID = g.GoodsID where g.bBlockUp = 0 order by g.GoodsNO,s.SpecID',9002,0,30,0,'',0,0,0),
 (4,'上海仓订单数（已禁用）','select count(*) as 订单数 from G_Trade_TradeList where Province = ''上海市''',9001,1,30,0,'',0,0,0);

INSERT INTO G_Cfg_MyStaColCfg(ItemID,FieldName,ColWidth) VALUES
 (1,'店铺编号',70),(1,'店铺名称',160),(1,'平台',80);
