-- Return reason classes: a tree of at most four levels whose identifiers encode the path
-- ("10000", "10000.10000", ...), and the reason a return bill carries (the class and its full
-- text, rewritten when a class on its path is renamed). Every statement may run again.

CREATE TABLE IF NOT EXISTS g_Sellback_reasonclass (
  ClassID VARCHAR(64) NOT NULL,
  FatherID VARCHAR(64) NOT NULL DEFAULT '',
  ClassLevel INT NOT NULL DEFAULT 0,
  ClassName VARCHAR(100) NOT NULL,
  OrderPos INT NOT NULL DEFAULT 0,
  FullClassName VARCHAR(500) NOT NULL DEFAULT '',
  PRIMARY KEY (ClassID),
  UNIQUE KEY uq_sellback_reasonclass_name (ClassName),
  KEY ix_sellback_reasonclass_father (FatherID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The reason of a return bill and of its history: a rename rewrites theCause of every bill of the
-- renamed class's subtree, found through CauseID.
ALTER TABLE G_SellBack_List ADD COLUMN IF NOT EXISTS CauseID VARCHAR(64) NOT NULL DEFAULT '';
ALTER TABLE G_SellBack_List ADD COLUMN IF NOT EXISTS theCause VARCHAR(500) NOT NULL DEFAULT '';
ALTER TABLE G_SellBack_List ADD INDEX IF NOT EXISTS ix_sellback_list_cause (CauseID);
ALTER TABLE G_SellBack_List_his ADD COLUMN IF NOT EXISTS CauseID VARCHAR(64) NOT NULL DEFAULT '';
ALTER TABLE G_SellBack_List_his ADD COLUMN IF NOT EXISTS theCause VARCHAR(500) NOT NULL DEFAULT '';
ALTER TABLE G_SellBack_List_his ADD INDEX IF NOT EXISTS ix_sellback_list_his_cause (CauseID);
