-- Demo shop, part 2: 3,000 orders with their goods lines, destinations and platform tags,
-- generated here (sequence tables seq_1_to_N), the same on every load.
-- Destinations: three orders in five go to ten busy districts, the others walk the shipping
-- map's area tree, which the loader copies from the national address tree before this file.

CREATE TEMPORARY TABLE demo_dest (
  n INT NOT NULL PRIMARY KEY,
  Province VARCHAR(50) NOT NULL, City VARCHAR(50) NOT NULL, Town VARCHAR(50) NOT NULL, Street VARCHAR(50) NOT NULL
);
INSERT INTO demo_dest(n,Province,City,Town,Street) VALUES
 (1,'上海市','市辖区','浦东新区','陆家嘴街道'),(2,'浙江省','杭州市','西湖区','西溪街道'),
 (3,'广东省','广州市','天河区','五山街道'),(4,'广东省','深圳市','南山区','南头街道'),
 (5,'北京市','市辖区','朝阳区','建外街道'),(6,'四川省','成都市','武侯区','望江路街道'),
 (7,'江苏省','南京市','鼓楼区','宁海路街道'),(8,'湖北省','武汉市','洪山区','珞南街道'),
 (9,'上海市','市辖区','浦东新区','潍坊新村街道'),(10,'广东省','深圳市','南山区','南山街道');

CREATE TEMPORARY TABLE demo_area (
  n INT NOT NULL PRIMARY KEY,
  Province VARCHAR(100) NOT NULL, City VARCHAR(100) NOT NULL, Town VARCHAR(100) NOT NULL
);
INSERT INTO demo_area(n,Province,City,Town)
SELECT ROW_NUMBER() OVER (ORDER BY a.AreaID), p.ProvinceName, c.CityName, a.AreaName
FROM G_Cfg_SndMap_Area a
JOIN G_Cfg_SndMap_City c ON c.LogisticRuleTmpID = a.LogisticRuleTmpID AND c.CityID = a.CityID
JOIN G_Cfg_SndMap_Province p ON p.LogisticRuleTmpID = c.LogisticRuleTmpID AND p.ProvinceID = c.ProvinceID
WHERE a.LogisticRuleTmpID = 1000;

-- What an order line can hold: every active goods item in each active specification, and the
-- combinations, with the facts the warehouse conditions read.
CREATE TEMPORARY TABLE demo_item (
  n INT NOT NULL PRIMARY KEY,
  GoodsID INT NOT NULL, SpecID INT NOT NULL, bFit TINYINT NOT NULL, ClassID INT NOT NULL,
  GoodsBrand VARCHAR(100) NOT NULL, GoodsFlagID INT NOT NULL, UnitWeight DECIMAL(18,4) NOT NULL,
  PlatSpec VARCHAR(500) NOT NULL
);
INSERT INTO demo_item(n,GoodsID,SpecID,bFit,ClassID,GoodsBrand,GoodsFlagID,UnitWeight,PlatSpec)
SELECT ROW_NUMBER() OVER (ORDER BY x.bFit, x.GoodsID, x.SpecID), x.GoodsID, x.SpecID, x.bFit, x.ClassID,
       CASE WHEN x.bFit = 1 THEN '晨光' WHEN x.ClassID IN (7,8) THEN '极客' WHEN x.ClassID IN (9,10,11) THEN '山野' ELSE '晨光' END,
       CASE WHEN x.bFit = 1 THEN 0 WHEN x.ClassID IN (2) THEN f.FlagID WHEN x.GoodsID = 106 THEN b.FlagID ELSE 0 END,
       CASE WHEN x.bFit = 1 THEN 1800 ELSE 150 + (x.GoodsID - 100) * 85 END,
       CONCAT(x.GoodsName, IF(x.SpecName = '', '', CONCAT(' 颜色分类:', x.SpecName)))
FROM (
  SELECT g.GoodsID, IFNULL(s.SpecID, 0) AS SpecID, 0 AS bFit, g.ClassID, g.GoodsName, IFNULL(s.SpecName, '') AS SpecName
  FROM G_Goods_GoodsList g LEFT JOIN G_Goods_GoodsSpec s ON g.bMultiSpec = 1 AND s.GoodsID = g.GoodsID AND s.bBlockUp = 0
  WHERE g.bBlockUp = 0 AND g.GoodsID > 100 AND (g.bMultiSpec = 0 OR s.SpecID IS NOT NULL)
  UNION ALL
  SELECT GoodsID, 0, 1, ClassID, GoodsName, '' FROM G_Goods_GoodsListFit WHERE bBlockUp = 0 AND GoodsID > 200
) x
LEFT JOIN G_Cfg_RecordFlag f ON f.FlagType = 1 AND f.FlagName = '易碎'
LEFT JOIN G_Cfg_RecordFlag b ON b.FlagType = 1 AND b.FlagName = '大件';

SET @demo_areas = (SELECT COUNT(*) FROM demo_area);
SET @demo_items = (SELECT COUNT(*) FROM demo_item);

INSERT INTO G_Trade_TradeList(TradeID,ShopID,Country,Province,City,Town,Street)
SELECT o.seq,
       1 + (o.seq * 7) MOD 6,
       'CN',
       IF(o.seq MOD 5 < 3 OR @demo_areas = 0, d.Province, a.Province),
       IF(o.seq MOD 5 < 3 OR @demo_areas = 0, d.City, a.City),
       IF(o.seq MOD 5 < 3 OR @demo_areas = 0, d.Town, a.Town),
       IF(o.seq MOD 5 < 3 OR @demo_areas = 0, d.Street, '')
FROM seq_1_to_3000 o
JOIN demo_dest d ON d.n = 1 + (o.seq * 31) MOD 10
LEFT JOIN demo_area a ON a.n = 1 + (o.seq * 7919) MOD GREATEST(@demo_areas, 1);

-- One to three lines an order, one to three pieces a line.
INSERT INTO G_Trade_GoodsList(TradeID,GoodsID,SpecID,bFit,SellCount,Weight,ClassID,GoodsBrand,GoodsFlagID,PlatSpec)
SELECT o.seq, i.GoodsID, i.SpecID, i.bFit, 1 + (o.seq + k.seq) MOD 3, (1 + (o.seq + k.seq) MOD 3) * i.UnitWeight,
       i.ClassID, i.GoodsBrand, i.GoodsFlagID, i.PlatSpec
FROM seq_1_to_3000 o
JOIN seq_1_to_3 k ON k.seq <= 1 + o.seq MOD 3
JOIN demo_item i ON i.n = 1 + (o.seq * 13 + k.seq * 7) MOD @demo_items
ORDER BY o.seq, k.seq;

INSERT INTO G_Trade_TradeTagList(TradeID,TagName)
SELECT o.seq, CASE o.seq MOD 3 WHEN 0 THEN '顺丰包邮' WHEN 1 THEN '加急' ELSE '预售' END
FROM seq_1_to_3000 o WHERE o.seq MOD 4 = 0;

DROP TEMPORARY TABLE demo_dest;
DROP TEMPORARY TABLE demo_area;
DROP TEMPORARY TABLE demo_item;
