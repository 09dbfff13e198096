-- Members of a combination ("组合装", G_Goods_GoodsListFit): which goods item, in which
-- specification (0 = the goods item without specifications) and how many of it one combination
-- holds. The shell's combination editor writes these rows.
-- Every statement may run again on an existing database.
CREATE TABLE IF NOT EXISTS G_Goods_GoodsFitDetail (
  RecID INT NOT NULL AUTO_INCREMENT,
  FitID INT NOT NULL,
  GoodsID INT NOT NULL,
  SpecID INT NOT NULL DEFAULT 0,
  GoodsCount DECIMAL(18,4) NOT NULL DEFAULT 1,
  PRIMARY KEY (RecID),
  KEY IX_GoodsFitDetail_Fit (FitID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
