-- 物流接口设置: a second SF company under the code SFSY, interfaces assigned to several demo
-- companies (SF through the unified template for every category and its own interface for JD
-- shops), and the log lines the interface libraries wrote about their configuration.
INSERT INTO G_Cfg_LogisticList(LogisticID,Name,LogisticCode,LogisticType,bBlockUp,OrderPos) VALUES
 (11,'顺丰速运（月结）','SFSY','快递',0,11);

INSERT INTO g_cfg_logisticintmapper(LogisticID,LogisticIntID,ShopTypeList) VALUES
 (1,1,''),
 (1,2,'京东'),
 (2,3,''),
 (2,4,'拼多多'),
 (3,1,''),
 (7,5,'京东,天猫'),
 (11,2,'');

INSERT INTO g_cfg_configlog(CreateTime,Operator,LogEvent,LogDll,bType) VALUES
 ('2026-11-02 09:15:00','管理员','启用电子面单：菜鸟账号 chenguang-home','liblgc_cainiao.so',0),
 ('2026-11-02 09:18:30','管理员','修改发货地址：浙江省杭州市余杭区','liblgc_cainiao.so',0),
 ('2026-11-20 14:02:11','仓库主管','修改面单模板：一联单','liblgc_cainiao.so',0),
 ('2026-11-05 10:40:00','管理员','设置月结卡号：0210******','liblgc_sf.so',0),
 ('2026-11-05 10:41:00','管理员','开启保价：声明价值取订单金额','liblgc_sf.so',0),
 ('2026-11-06 16:20:45','管理员','绑定中通网点：杭州余杭','liblgc_zto.so',0);
