-- Smart-logistics uploads of the freight fees: the shop authorised for the price-offer service,
-- the shops' send addresses with the carriers chosen for them, the carrier codes of the
-- price-comparison service, and the warehouse address the uploads send from.
-- Every statement may run again on an existing database.

-- The warehouse address (also added by the freight fee tables; both keep it idempotent).
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS province VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS city VARCHAR(50) NOT NULL DEFAULT '';
ALTER TABLE G_Cfg_WareHouseList ADD COLUMN IF NOT EXISTS town VARCHAR(50) NOT NULL DEFAULT '';

-- The shops whose price offer is kept with the smart-delivery service ("授权店铺").
CREATE TABLE IF NOT EXISTS g_cfg_tbnewlogistic (
  RecID INT NOT NULL AUTO_INCREMENT,
  ShopID INT NOT NULL,
  PRIMARY KEY (RecID),
  UNIQUE KEY UX_TbNewLogistic_Shop (ShopID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- A shop's send addresses for smart delivery, each tied to the warehouse that sends from it.
CREATE TABLE IF NOT EXISTS g_cfg_SmartDeliveryList (
  SmartDeliveryID INT NOT NULL AUTO_INCREMENT,
  ShopID INT NOT NULL,
  WarehouseID INT NOT NULL DEFAULT 0,
  Province VARCHAR(50) NOT NULL DEFAULT '',
  City VARCHAR(50) NOT NULL DEFAULT '',
  Area VARCHAR(50) NOT NULL DEFAULT '',
  Town VARCHAR(50) NOT NULL DEFAULT '',
  AddressDetail VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (SmartDeliveryID),
  KEY IX_SmartDeliveryList_Shop (ShopID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The carriers offered from a send address: the service's carrier code and the partner company
-- whose fees make the offer.
CREATE TABLE IF NOT EXISTS g_cfg_smartdeliverycp (
  RecID INT NOT NULL AUTO_INCREMENT,
  SmartDeliveryID INT NOT NULL,
  CPCode VARCHAR(50) NOT NULL DEFAULT '',
  LogisticID INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_SmartDeliveryCP_List (SmartDeliveryID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Carrier codes of the price-comparison service by short name; a code may carry several names.
CREATE TABLE IF NOT EXISTS g_cfg_kdncarriercode (
  ShipperCode VARCHAR(20) NOT NULL,
  ShipperName VARCHAR(50) NOT NULL,
  PRIMARY KEY (ShipperName),
  KEY IX_KdnCarrierCode_Code (ShipperCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT IGNORE INTO g_cfg_kdncarriercode(ShipperCode,ShipperName) VALUES
 ('SF','顺丰'),('YTO','圆通'),('ZTO','中通'),('STO','申通'),('HTKY','汇通'),('HTKY','百世快递'),
 ('YD','韵达'),('HHTT','天天'),('ZJS','宅急送'),('JD','京东'),('EMS','EMS'),
 ('YZPY','邮政平邮'),('YZPY','邮政国内小包'),('YZPY','中国邮政'),('YZPY','小包'),
 ('GDEMS','广东邮政'),('DBL','德邦'),('FEDEX','FedEx'),('XGYZ','香港邮政'),('ZYWL','中邮');
