-- Refund auto-intercept strategies: which refunds make the host ask the carrier to stop the parcel
-- and/or flag the order, with their change log, the return states a strategy may name and the
-- choices of the interception type and reason. Every statement may run again.
--
-- A strategy's lists live in g_cfg_businessidinfo under its RecID (MainID): UseType 17 = logistics
-- companies, 18 = order warehouses, 19 = order shops. LogisticID, TradeWarehouse and TradeShop are
-- 1 while the matching list is in use, 0 otherwise.
--
-- The refund amount condition (bRefundMoneyType = 1) has two forms, told apart by RefundMoneyType:
--   0 = fixed range: the refund amount between LowMoney and UpperMoney (LowMoney <= UpperMoney; whether
--       the bounds themselves count is up to the host's interception);
--   1 = formula on the original order's receivable total:
--       refund amount <RuleSymbol> (receivable total <OperateSymbol> RuleMoney),
--       RuleSymbol one of '<', '>', '=', OperateSymbol one of '+', '-', '*', '/'
--       (e.g. '>' with '*' and 0.1: refunds above ten per cent of the order total).
-- RefundStatus holds the chosen DictKey values of 'Service_ReturnStatus', comma separated ('' = not
-- used). InterceptType holds the DictKey of a 'RefundIntercept_Type' row (the carrier's kind of
-- interception), InterceptReason the text of the reason sent with the request (offered from the
-- 'RefundIntercept_Reason' rows). FlagID is an order flag (G_Cfg_RecordFlag, FlagType 2).
-- The system rule "RefundAutoInterceptMax" (G_Cfg_Sys, unset = 200) caps the logistics companies one
-- strategy may check.

CREATE TABLE IF NOT EXISTS g_cfg_refundautointercept_rule (
  RecID INT NOT NULL AUTO_INCREMENT,
  RuleName VARCHAR(50) NOT NULL,
  Pri INT NOT NULL DEFAULT 0,
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  Remark VARCHAR(200) NOT NULL DEFAULT '',
  LogisticID INT NOT NULL DEFAULT 0,
  TradeWarehouse INT NOT NULL DEFAULT 0,
  TradeShop INT NOT NULL DEFAULT 0,
  RefundStatus VARCHAR(500) NOT NULL DEFAULT '',
  bRefundMoneyType TINYINT NOT NULL DEFAULT 0,
  RefundMoneyType TINYINT NOT NULL DEFAULT 0,
  LowMoney DECIMAL(18,2) NOT NULL DEFAULT 0,
  UpperMoney DECIMAL(18,2) NOT NULL DEFAULT 0,
  RuleSymbol VARCHAR(2) NOT NULL DEFAULT '',
  OperateSymbol VARCHAR(2) NOT NULL DEFAULT '',
  RuleMoney DECIMAL(18,4) NOT NULL DEFAULT 0,
  bAutoIntercept TINYINT NOT NULL DEFAULT 0,
  bAddFlagid TINYINT NOT NULL DEFAULT 0,
  FlagID INT NOT NULL DEFAULT 0,
  InterceptType VARCHAR(50) NOT NULL DEFAULT '',
  InterceptReason VARCHAR(100) NOT NULL DEFAULT '',
  bMergeallRefund TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  UNIQUE KEY ux_refundautointercept_rule_name (RuleName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS g_cfg_refundautointercept_log (
  RecID BIGINT NOT NULL AUTO_INCREMENT,
  RuleID INT NOT NULL,
  Operator VARCHAR(50) NOT NULL DEFAULT '',
  LogDetail VARCHAR(2000) NOT NULL DEFAULT '',
  LogTime DATETIME NOT NULL,
  PRIMARY KEY (RecID),
  KEY ix_refundautointercept_log_rule (RuleID, LogTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Return states of after-sale bills; Reserved1 = '1' marks those a strategy may name.
INSERT INTO g_cfg_dict(DictType,DictKey,DictValue,Reserved1,OrderPos)
SELECT v.DictType,v.DictKey,v.DictValue,v.Reserved1,v.OrderPos FROM (
  SELECT 'Service_ReturnStatus' AS DictType,'1' AS DictKey,'买家已申请退款，等待卖家同意' AS DictValue,'1' AS Reserved1,1 AS OrderPos
  UNION ALL SELECT 'Service_ReturnStatus','2','卖家已同意退款，等待买家退货','1',2
  UNION ALL SELECT 'Service_ReturnStatus','3','买家已退货，等待卖家确认收货','1',3
  UNION ALL SELECT 'Service_ReturnStatus','4','退款成功','1',4
  UNION ALL SELECT 'Service_ReturnStatus','5','卖家拒绝退款','0',5
  UNION ALL SELECT 'Service_ReturnStatus','6','退款关闭','0',6
) v WHERE NOT EXISTS (SELECT 1 FROM g_cfg_dict d WHERE d.DictType = v.DictType AND d.DictKey = v.DictKey);

-- The choices of "拦截类型：" (DictKey stored in InterceptType) and "拦截原因：" (DictValue stored in
-- InterceptReason).
INSERT INTO g_cfg_dict(DictType,DictKey,DictValue,Reserved1,OrderPos)
SELECT v.DictType,v.DictKey,v.DictValue,v.Reserved1,v.OrderPos FROM (
  SELECT 'RefundIntercept_Type' AS DictType,'RETURN' AS DictKey,'退回寄件人' AS DictValue,'1' AS Reserved1,1 AS OrderPos
  UNION ALL SELECT 'RefundIntercept_Type','HOLD','拦截后网点暂存','1',2
  UNION ALL SELECT 'RefundIntercept_Reason','1','商家拦截','1',1
  UNION ALL SELECT 'RefundIntercept_Reason','2','买家申请退款','1',2
  UNION ALL SELECT 'RefundIntercept_Reason','3','地址有误','1',3
  UNION ALL SELECT 'RefundIntercept_Reason','4','其他原因','1',4
) v WHERE NOT EXISTS (SELECT 1 FROM g_cfg_dict d WHERE d.DictType = v.DictType AND d.DictKey = v.DictKey);
