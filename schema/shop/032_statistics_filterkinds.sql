-- The kinds of filter item (G_Cfg_DBFilterField.FilterType refers to FilterID) with the settings
-- every item of a kind starts from. The statistics viewer gives dates a date editor, lists a
-- drop-down and other kinds a text input; an item without a known kind is a text input.
-- Every statement may run again on an existing database.

CREATE TABLE IF NOT EXISTS G_Cfg_DBFilterType (
  FilterID INT NOT NULL,
  FilterType VARCHAR(50) NOT NULL DEFAULT '',
  FilterDesc TEXT NULL,
  PRIMARY KEY (FilterID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT IGNORE INTO G_Cfg_DBFilterType(FilterID,FilterType,FilterDesc) VALUES
  (1,'文本',''),(2,'数量',''),(3,'列表',''),(4,'多列表',''),(5,'日期',''),
  (6,'货品',''),(7,'标记',''),(8,'多货品',''),(9,'货品类别',''),(10,'货架',''),
  (11,'库区',''),(12,'备注',''),(13,'不含货品',''),(14,'树列表',''),(15,'多选列表',''),
  (16,'客户',''),(17,'单选',''),(18,'退换原因类别',''),(19,'统计时间',''),(20,'可选列表','');
