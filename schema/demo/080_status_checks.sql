-- 状态检测: order flags the strategies set, strategies of the three kinds for the default and a
-- few platform types (all settings of each, keyed '<platform key><setting>'), and their log.
INSERT INTO G_Cfg_RecordFlag(FlagID,FlagType,FlagName,FontColor,BGColor,OrderPos,bBlockUp) VALUES
 (2050,2,'平台退款',255,16777215,1,0),(2051,2,'平台改址',16711680,16777215,2,0);

INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) VALUES
 ('0bTBStatusCHK1','1'),('0bTBStatusCHK2','1'),('0bTBStatusCHK3','1'),('0bTBStatusCHK4','0'),('0bTBStatusCHK5','0'),('0bTBStatusCHK6','1'),
 ('0bTradeCheckRefundFreeze','1'),('0bRefundOnlyCheckAPITrade','0'),('0RefTradeFlag','2050'),('0bProRefundHint','1'),('0bTradeGoodsRefundMark','1'),('1bTBStatusCHK1','1'),
 ('1bTBStatusCHK2','0'),('1bTBStatusCHK3','1'),('1bTBStatusCHK4','0'),('1bTBStatusCHK5','0'),('1bTBStatusCHK6','0'),('1bTradeCheckRefundFreeze','1'),
 ('1bRefundOnlyCheckAPITrade','1'),('1RefTradeFlag','0'),('1bProRefundHint','0'),('1bTradeGoodsRefundMark','0'),('3bTBStatusCHK1','0'),('3bTBStatusCHK2','1'),
 ('3bTBStatusCHK3','0'),('3bTBStatusCHK4','0'),('3bTBStatusCHK5','0'),('3bTBStatusCHK6','0'),('3bTradeCheckRefundFreeze','0'),('3bRefundOnlyCheckAPITrade','0'),
 ('3RefTradeFlag','2050'),('3bProRefundHint','0'),('3bTradeGoodsRefundMark','0'),('0bShippedOrderCheck','1'),('0bShippedOutStockCheck','1'),('0bShippedSendCheck','1'),
 ('0bShippedWmsCheck','0'),('0bShippedAgentSndCheck','0'),('0bShippedWaveSndCheck','0'),('0bShippedFreeze','1'),('0bShippedOnlyCheckAPITrade','0'),('0ShippedTradeFlag','0'),
 ('0bIgnorePartShip','1'),('7bShippedOrderCheck','0'),('7bShippedOutStockCheck','0'),('7bShippedSendCheck','1'),('7bShippedWmsCheck','1'),('7bShippedAgentSndCheck','0'),
 ('7bShippedWaveSndCheck','0'),('7bShippedFreeze','0'),('7bShippedOnlyCheckAPITrade','0'),('7ShippedTradeFlag','2051'),('7bIgnorePartShip','0'),('0bTBAddrChgTradeChk','1'),
 ('0bTBAddrChgTradeStockOut','0'),('0bTBAddrChgSnd','1'),('0bTBAddrChgDepositSnd','0'),('0bAddrChgAgentSnd','0'),('0bAddrChgWaveSnd','0'),('0bTradeCheckAddrChgFreeze','1'),
 ('0bAddrChgOnlyCheckAPITrade','0'),('0AdrChgTradeFlag','2051'),('4bTBAddrChgTradeChk','1'),('4bTBAddrChgTradeStockOut','0'),('4bTBAddrChgSnd','0'),('4bTBAddrChgDepositSnd','0'),
 ('4bAddrChgAgentSnd','0'),('4bAddrChgWaveSnd','0'),('4bTradeCheckAddrChgFreeze','0'),('4bAddrChgOnlyCheckAPITrade','0'),('4AdrChgTradeFlag','0')
ON DUPLICATE KEY UPDATE CfgValue = VALUES(CfgValue);

INSERT INTO g_cfg_Statuschklog(Operator,LogDetail,LogTime) VALUES
 ('管理员','默认：编辑退款状态检测策略  检测节点(,订单审核,出库验货,单据打印,发货确认,波次管理,后置打单) 处理方式(,自动冻结,自动标记(平台退款),退款已处理提示,货品自动标记退款)','2026-11-02 09:15:00'),
 ('管理员','淘宝：编辑退款状态检测策略  检测节点(,订单审核,单据打印,发货确认) 处理方式(,自动冻结,仅检测API订单)','2026-11-02 09:18:30'),
 ('管理员','京东：编辑退款状态检测策略  检测节点(,出库验货) 处理方式(,自动标记(平台退款))','2026-11-03 14:02:11'),
 ('管理员','默认：编辑发货状态检测策略  检测节点(,订单审核,出库验货,单据打印,发货确认) 处理方式(,自动冻结,忽略部分发货订单)','2026-11-05 10:40:00'),
 ('管理员','唯品会：编辑发货状态检测策略  检测节点(,单据打印,发货确认,委外发货) 处理方式(,自动标记(平台改址))','2026-11-05 10:44:27'),
 ('管理员','默认：编辑地址变更检测策略  检测节点(,订单审核,单据打印,发货确认) 处理方式(,自动冻结,自动标记(平台改址))','2026-11-08 16:20:05'),
 ('管理员','拼多多：编辑地址变更检测策略  检测节点(,订单审核) 处理方式()','2026-11-08 16:22:48'),
 ('管理员','天猫：删除退款状态检测策略','2026-11-09 11:05:13');
