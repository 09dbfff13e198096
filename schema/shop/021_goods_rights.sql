-- Goods rights of restricted operators: which goods classes and combination classes an operator
-- may see in the class pickers. One row per granted entry, keyed by the operator id of the
-- session.
--   RightType 2: a goods class (g_goods_goodsclass), granted by NewClassID prefix (the class and
--                everything under it) or, when NewClassID is empty, by ClassID (the class and its
--                subclasses).
--   RightType 3: a combination class (G_GoodsFit_Class) by ClassID, with its subclasses.
CREATE TABLE IF NOT EXISTS g_sys_rightGoods (
  RecID INT NOT NULL AUTO_INCREMENT,
  OperatorID INT NOT NULL DEFAULT 0,
  RightType INT NOT NULL DEFAULT 0,
  ClassID INT NOT NULL DEFAULT 0,
  NewClassID VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (RecID),
  KEY IX_RightGoods_Operator (OperatorID, RightType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
