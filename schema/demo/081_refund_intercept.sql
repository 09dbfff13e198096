-- 退款自动物流拦截策略: strategies on the demo's carriers that support interception (顺丰, 中通,
-- 申通, 极兔, 京东), warehouses and shops, one of them disabled, the order flags they set and their log.
INSERT INTO G_Cfg_RecordFlag(FlagID,FlagType,FlagName,FontColor,BGColor,OrderPos,bBlockUp) VALUES
 (2081,2,'退款拦截',255,16777215,81,0),
 (2082,2,'退款待处理',16711680,16777215,82,0);

INSERT INTO g_cfg_refundautointercept_rule(RecID,RuleName,Pri,bBlockUp,Remark,LogisticID,TradeWarehouse,TradeShop,
  RefundStatus,bRefundMoneyType,RefundMoneyType,LowMoney,UpperMoney,RuleSymbol,OperateSymbol,RuleMoney,bAutoIntercept,
  bAddFlagid,FlagID,InterceptType,InterceptReason,bMergeallRefund) VALUES
 (1,'顺丰中通大额退款拦截',10,0,'退款超过订单应收一成才拦截，免得小额补偿也拦截',1,0,1,'1,2',1,1,0,0,'>','*',0.1,1,1,2081,
  'RETURN','商家拦截',0),
 (2,'京东极兔整单退款拦截',5,0,'订单全部退款才发起拦截',1,1,0,'1',1,0,50,5000,'>','*',0,1,0,0,'RETURN','买家申请退款',1),
 (3,'申通退款只标记',1,1,'停用：只标记订单，不拦截',1,0,0,'',0,0,0,0,'>','*',0,0,1,2082,'','',0);

INSERT INTO g_cfg_businessidinfo(MainID,ID,UseType) VALUES
 (1,1,17),(1,2,17),(1,1,19),(1,2,19),
 (2,6,17),(2,7,17),(2,1,18),(2,2,18),
 (3,3,17);

INSERT INTO g_cfg_refundautointercept_log(RuleID,Operator,LogTime,LogDetail) VALUES
 (1,'张敏',NOW() - INTERVAL 3 DAY,'新建策略'),
 (1,'张敏',NOW() - INTERVAL 2 DAY,'修改应退金额计算公式为：应退金额 > 原订单应收合计 * 0.1'),
 (2,'李强',NOW() - INTERVAL 2 DAY,'新建策略'),
 (3,'王芳',NOW() - INTERVAL 1 DAY,'新建策略'),
 (3,'王芳',NOW() - INTERVAL 1 DAY,'停用');
