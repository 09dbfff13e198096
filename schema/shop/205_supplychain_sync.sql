-- Supply-chain agent: shops served by an external agent get their warehouses, logistics
-- companies, goods, combinations and listing mappings pushed by a background job, which keeps one
-- status row per pushed object. The configuration screen reads these rows and queues rows for
-- another push by setting them back to pending (status 0).
ALTER TABLE G_Cfg_ShopList ADD COLUMN IF NOT EXISTS bAoxiangAgent TINYINT NOT NULL DEFAULT 0;

-- biz_type 0: warehouse (biz_value = warehouse id); 1: logistics company (biz_value = logistics id).
CREATE TABLE IF NOT EXISTS g_api_aoxiang_warehouse_logistic (
  id BIGINT NOT NULL AUTO_INCREMENT,
  shop_id INT NOT NULL,
  biz_type TINYINT NOT NULL DEFAULT 0,
  biz_value INT NOT NULL,
  sync_status INT NOT NULL DEFAULT 0,
  sync_msg VARCHAR(500) NOT NULL DEFAULT '',
  bblockup TINYINT NOT NULL DEFAULT 0,
  sync_type TINYINT NOT NULL DEFAULT 0,
  retry_num INT NOT NULL DEFAULT 0,
  gmt_modify DATETIME NULL,
  PRIMARY KEY (id),
  UNIQUE KEY UX_AoxiangWL_Object (shop_id, biz_type, biz_value)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- biz_type 0: a goods specification (spec_id 0 for goods without specifications); 1: a
-- combination (goods_id = the combination's id, spec_id 0).
CREATE TABLE IF NOT EXISTS g_api_aoxiang_goods (
  id BIGINT NOT NULL AUTO_INCREMENT,
  shop_id INT NOT NULL,
  biz_type TINYINT NOT NULL DEFAULT 0,
  goods_id INT NOT NULL,
  spec_id INT NOT NULL DEFAULT 0,
  sync_status INT NOT NULL DEFAULT 0,
  sync_msg VARCHAR(500) NOT NULL DEFAULT '',
  sync_type TINYINT NOT NULL DEFAULT 0,
  retry_num INT NOT NULL DEFAULT 0,
  gmt_modify DATETIME NULL,
  PRIMARY KEY (id),
  UNIQUE KEY UX_AoxiangGoods_Object (shop_id, biz_type, goods_id, spec_id),
  KEY IX_AoxiangGoods_Status (shop_id, biz_type, sync_status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Platform listings matched to goods (GoodsType 0) or combinations (GoodsType 1) per shop.
CREATE TABLE IF NOT EXISTS g_api_sysmatch (
  id BIGINT NOT NULL AUTO_INCREMENT,
  shopid INT NOT NULL,
  GoodsType TINYINT NOT NULL DEFAULT 0,
  Numiid VARCHAR(64) NOT NULL DEFAULT '',
  skuid VARCHAR(64) NOT NULL DEFAULT '',
  goodsid INT NOT NULL DEFAULT 0,
  specid INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY IX_SysMatch_Shop (shopid, GoodsType),
  KEY IX_SysMatch_Numiid (Numiid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per listing mapping pushed; sc_item_id is the agent's item code: goods id + "-" + spec
-- id for goods, "fit-" + combination id for combinations. The shop is the mapping's (g_api_sysmatch).
CREATE TABLE IF NOT EXISTS g_api_aoxiang_stock (
  id BIGINT NOT NULL AUTO_INCREMENT,
  match_id BIGINT NOT NULL,
  sc_item_id VARCHAR(64) NOT NULL,
  bdelete TINYINT NOT NULL DEFAULT 0,
  data_sync_status INT NOT NULL DEFAULT 0,
  msg VARCHAR(500) NOT NULL DEFAULT '',
  data_sync_retry_num INT NOT NULL DEFAULT 0,
  last_modify_time DATETIME NULL,
  PRIMARY KEY (id),
  KEY IX_AoxiangStock_Match (match_id, bdelete),
  KEY IX_AoxiangStock_Item (sc_item_id, bdelete)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per sellable unit: each specification of a goods item with specifications, the goods
-- item itself (SpecID 0) when it has none. A plain join (no UNION), so that the server merges it
-- into a query and reaches goods and specifications by their keys instead of building it whole.
CREATE OR REPLACE VIEW V_GoodsBarCode AS
  SELECT g.GoodsID, IFNULL(s.SpecID, 0) AS SpecID, g.GoodsNO, g.GoodsName, IFNULL(s.SpecName, '') AS SpecName,
         COALESCE(NULLIF(s.BarCode, ''), g.BarCode) AS BarCode
  FROM G_Goods_GoodsList g LEFT JOIN G_Goods_GoodsSpec s ON s.GoodsID = g.GoodsID;
