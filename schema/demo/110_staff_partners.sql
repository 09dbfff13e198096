-- Demo shop: departments for the staff of 010 (赵磊 has left), a store account the directory never
-- lists, distributors looked after by staff, other business units in classes with money books
-- (one unit is booked and cannot be deleted) and login reminders.

INSERT INTO G_Cfg_Dept(DeptID,DeptName,OrderPos) VALUES
 (1,'客服部',1),(2,'仓储部',2),(3,'财务部',3),(4,'市场部',4);

UPDATE G_Cfg_StaffList SET DeptID = 1, PyCode = 'zm', JobNO = 'E001', Tel = '13800000001', OrderPos = 1 WHERE StaffID = 1;
UPDATE G_Cfg_StaffList SET DeptID = 1, PyCode = 'lq', JobNO = 'E002', Tel = '13800000002', OrderPos = 2 WHERE StaffID = 2;
UPDATE G_Cfg_StaffList SET DeptID = 2, PyCode = 'wf', JobNO = 'E003', Tel = '13800000003', OrderPos = 3 WHERE StaffID = 3;
UPDATE G_Cfg_StaffList SET DeptID = 2, PyCode = 'ly', JobNO = 'E004', Tel = '13800000004', OrderPos = 4 WHERE StaffID = 4;
UPDATE G_Cfg_StaffList SET DeptID = 3, PyCode = 'cj', JobNO = 'E005', Tel = '13800000005', OrderPos = 5, Remark = '出纳' WHERE StaffID = 5;
UPDATE G_Cfg_StaffList SET DeptID = 4, PyCode = 'zl', JobNO = 'E006', Tel = '13800000006', OrderPos = 6, Remark = '已离职' WHERE StaffID = 6;
INSERT INTO G_Cfg_StaffList(StaffID,Name,PyCode,JobNO,DeptID,bBlockUp,bStore,OrderPos,Remark) VALUES
 (7,'孙悦','sy','E007',3,0,0,7,'会计'),
 (8,'门店收银','mdsy','',0,0,1,8,'门店账号');

INSERT INTO G_Cfg_StaffList_Log(StaffID,Operator,LogDetail,LogTime) VALUES
 (1,'系统管理员','新建员工：张敏','2026-01-05 09:00:00'),
 (1,'系统管理员','部门：客服部','2026-01-05 09:01:00'),
 (6,'系统管理员','离职：是','2026-06-30 18:00:00');

INSERT INTO g_customer_fenxiao_list(FenxiaoName,Seller) VALUES
 ('华东分销商','张敏'),('华南分销商','李强'),('西南分销商','赵磊');

INSERT INTO G_Cfg_bTypeClass(ClassID,ClassName,OrderPos) VALUES
 (1,'物业房东',1),(2,'服务商',2),(3,'物流承运',3);

INSERT INTO G_Cfg_bTypeList(bTypeID,Name,LinkMan,Tel,Adr,ClassID,bBlockUp,PyCode,OrderPos,Remark) VALUES
 (1,'浦东仓库房东','周先生','021-50000001','上海市浦东新区',1,0,'pdckfd',1,'仓库租金'),
 (2,'园区物业','吴经理','021-50000002','上海市浦东新区',1,0,'yqwy',2,'水电物业'),
 (3,'印刷服务公司','郑女士','020-80000003','广东省广州市',2,0,'ysfwgs',3,'包装印刷'),
 (4,'保洁公司','冯阿姨','021-50000004','上海市闵行区',2,0,'bjgs',4,''),
 (5,'同城货运','钱师傅','021-50000005','上海市嘉定区',3,0,'tchy',5,'短驳'),
 (6,'旧咨询公司','','','',0,1,'jzxgs',6,'已停用');

INSERT INTO g_money_inout(customertype,customerid,Money,CreateTime) VALUES
 (5,1,-12000.00,'2026-11-01 10:00:00'),(5,2,-3500.00,'2026-11-03 10:00:00');
INSERT INTO g_money_due(customertype,customerid,Money,CreateTime) VALUES
 (5,3,800.00,'2026-11-10 10:00:00');

INSERT INTO G_Cfg_LoginMsg(MsgID,Title,Content,BeginTime,EndTime,bAllStaff,bOnce,bBlockUp,Operator,CreateTime) VALUES
 (1,'年终盘点','12月28日起年终盘点，盘点期间暂停入库。','2026-12-01 00:00:00','2027-01-31 23:59:59',1,0,0,'系统管理员','2026-12-01 09:00:00'),
 (2,'客服排班','客服部元旦排班表已发布，请查看。','2026-12-01 00:00:00','2027-01-05 23:59:59',0,1,0,'系统管理员','2026-12-01 09:10:00'),
 (3,'双十一总结','双十一总结会已结束。','2026-11-01 00:00:00','2026-11-30 23:59:59',1,1,0,'系统管理员','2026-11-01 09:00:00');
INSERT INTO G_Cfg_LoginMsg_Receiver(MsgID,ReceiverType,ReceiverID) VALUES (2,1,1);
