-- 智选物流: the warehouses' addresses the uploads send from, the tmall shop authorised for the
-- price offer with its send address (the Shanghai warehouse) and two carriers offered from it.

UPDATE G_Cfg_WareHouseList SET province = '上海', city = '上海市', town = '浦东新区' WHERE WareHouseID = 1;
UPDATE G_Cfg_WareHouseList SET province = '广东省', city = '广州市', town = '白云区' WHERE WareHouseID = 2;
UPDATE G_Cfg_WareHouseList SET province = '北京市', city = '北京市', town = '朝阳区' WHERE WareHouseID = 3;
UPDATE G_Cfg_WareHouseList SET province = '四川', city = '成都', town = '双流区' WHERE WareHouseID = 4;

UPDATE G_Cfg_ShopList SET SessionKey = 'demo-tmall-session' WHERE ShopID = 2 AND IFNULL(SessionKey, '') = '';
INSERT INTO g_cfg_tbnewlogistic(RecID,ShopID) VALUES (1,2);
INSERT INTO g_cfg_SmartDeliveryList(SmartDeliveryID,ShopID,WarehouseID,Province,City,Area,Town,AddressDetail) VALUES
 (1,2,1,'上海','上海市','浦东新区','张江镇','科苑路88号');
INSERT INTO g_cfg_smartdeliverycp(RecID,SmartDeliveryID,CPCode,LogisticID) VALUES
 (1,1,'SF',1),(2,1,'ZTO',2);
