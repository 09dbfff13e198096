-- The shop's own names of the custom fields and custom prices (one row per custom field); lists
-- and string grids show these names instead of "自定义1" … Every statement may run again.
CREATE TABLE IF NOT EXISTS G_Cfg_DefineField (
  FieldID      INT NOT NULL,
  FieldCaption VARCHAR(50) NULL,
  PRIMARY KEY (FieldID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
