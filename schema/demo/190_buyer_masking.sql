-- Demo shop: buyers of the 3,000 demo orders as the platforms deliver them. The JD shop (3)
-- delivers encrypted texts (marker "~/jd/~1~~") and is decrypted through the agent path
-- ("SpecialDecryptPlats"); the others deliver names, phones and addresses starred. A Huawei
-- shop (8, platform "huaweibop") has orders of its own. The clear values sit only in the stand-in
-- platforms' table G_Host_PlatformSecret.

INSERT INTO G_Cfg_ShopList(ShopID,ShopName,ShopType,SetAPI,AuthStatus,bBlockUp,OrderPos,Remark) VALUES
 (8,'晨光华为商城店','huaweibop',1,1,0,8,'演示店铺：华为商城');

UPDATE G_Trade_TradeList SET ShopID = 8 WHERE TradeID BETWEEN 2901 AND 3000;

CREATE TEMPORARY TABLE demo_buyer (
  TradeID INT NOT NULL PRIMARY KEY,
  ShopID INT NOT NULL,
  TradeNO VARCHAR(50) NOT NULL,
  Nick VARCHAR(100) NOT NULL,
  Name VARCHAR(100) NOT NULL,
  Mobile VARCHAR(50) NOT NULL,
  Detail VARCHAR(200) NOT NULL,
  Province VARCHAR(50) NOT NULL, City VARCHAR(50) NOT NULL, Town VARCHAR(50) NOT NULL, Street VARCHAR(50) NOT NULL
);
INSERT INTO demo_buyer
SELECT t.TradeID, t.ShopID, IF(t.TradeNO = '', CONCAT('DD2026', LPAD(t.TradeID, 6, '0')), t.TradeNO),
       CONCAT(ELT(1 + t.TradeID MOD 8, 'sunny', 'moon', 'river', 'cloud', 'pine', 'maple', 'lotus', 'stone'), '_', t.TradeID),
       CONCAT(ELT(1 + t.TradeID MOD 12, '王', '李', '张', '刘', '陈', '杨', '黄', '赵', '吴', '周', '徐', '孙'),
              ELT(1 + (t.TradeID DIV 12) MOD 10, '伟', '芳', '娜', '敏', '静', '强', '磊', '洋', '艳', '军'),
              IF(t.TradeID MOD 3 = 0, ELT(1 + (t.TradeID DIV 7) MOD 5, '华', '明', '丽', '杰', '峰'), '')),
       CONCAT('1', ELT(1 + t.TradeID MOD 5, '38', '39', '58', '86', '77'), LPAD((t.TradeID * 7919) MOD 100000000, 8, '0')),
       CONCAT(ELT(1 + t.TradeID MOD 6, '人民路', '解放路', '中山路', '建设路', '和平路', '文三路'), t.TradeID MOD 300 + 1, '号',
              t.TradeID MOD 20 + 1, '幢', t.TradeID MOD 900 + 101, '室'),
       t.Province, t.City, t.Town, t.Street
FROM G_Trade_TradeList t
WHERE t.TradeID BETWEEN 1 AND 3000;

-- What a platform delivers for a clear value: JD encrypts, the others star.
UPDATE G_Trade_TradeList t JOIN demo_buyer b ON b.TradeID = t.TradeID
SET t.TradeNO = b.TradeNO,
    t.TradeNick = IF(b.ShopID = 3, CONCAT('~/jd/~1~~', HEX(b.Nick)), CONCAT(LEFT(b.Nick, 1), '***')),
    t.SndTo = IF(b.ShopID = 3, CONCAT('~/jd/~1~~', HEX(b.Name)), CONCAT(LEFT(b.Name, 1), REPEAT('*', CHAR_LENGTH(b.Name) - 1))),
    t.Tel = IF(b.ShopID = 3, CONCAT('~/jd/~1~~', HEX(b.Mobile)), CONCAT(LEFT(b.Mobile, 3), '****', RIGHT(b.Mobile, 4))),
    t.Adr = IF(b.ShopID = 3, CONCAT('~/jd/~1~~', HEX(b.Detail)), CONCAT(b.Province, b.City, b.Town, '****')),
    t.EncryptType = 1,
    t.ReceiverMaskID = CONCAT('oaid', LPAD(b.TradeID, 8, '0'));

INSERT INTO G_Api_TradeList(BillID,ShopID,TradeNO,TradeNick,SndTo,Tel,Adr,Province,City,Town,Street,EncryptType,ReceiverMaskID)
SELECT t.TradeID, t.ShopID, t.TradeNO, t.TradeNick, t.SndTo, t.Tel, t.Adr, b.Province, b.City, b.Town, b.Street, 1,
       t.ReceiverMaskID
FROM G_Trade_TradeList t JOIN demo_buyer b ON b.TradeID = t.TradeID;

INSERT INTO G_Host_PlatformSecret(TradeNO,ItemType,Secret,ClearText)
SELECT t.TradeNO, 'customerAccount', t.TradeNick, b.Nick FROM G_Trade_TradeList t JOIN demo_buyer b ON b.TradeID = t.TradeID
UNION ALL
SELECT t.TradeNO, 'receiverName', t.SndTo, b.Name FROM G_Trade_TradeList t JOIN demo_buyer b ON b.TradeID = t.TradeID
UNION ALL
SELECT t.TradeNO, 'mobile', t.Tel, b.Mobile FROM G_Trade_TradeList t JOIN demo_buyer b ON b.TradeID = t.TradeID
UNION ALL
SELECT t.TradeNO, 'address', t.Adr, b.Detail FROM G_Trade_TradeList t JOIN demo_buyer b ON b.TradeID = t.TradeID;

-- The JD shop's platform is decrypted through the agent path; logging of the requests is on.
INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) SELECT 'SpecialDecryptPlats', '京东'
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_Sys WHERE CfgKey = 'SpecialDecryptPlats');
INSERT INTO G_Cfg_Sys(CfgKey,CfgValue) SELECT 'ListViewAsyncWriteLogEnable', '1'
WHERE NOT EXISTS (SELECT 1 FROM G_Cfg_Sys WHERE CfgKey = 'ListViewAsyncWriteLogEnable');

-- 自定义统计: the buyers of the first orders, masked in the viewer and filled in clear for an
-- operator who may see them.
INSERT INTO G_Cfg_MySta(ItemID,ItemName,sSQL,RightID,bBlockUp,RecordCount,isParamIn,OrderText,bTest,bPaging,pageRows) VALUES
 (190,'买家订单（脱敏）','select TradeID,TradeNO,ShopID,TradeNick,SndTo,Tel,Adr,EncryptType,ReceiverMaskID from G_Trade_TradeList where TradeID <= 200 order by TradeID',0,0,30,0,'',0,0,0);
