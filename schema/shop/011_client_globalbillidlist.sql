-- Working list of one client (workstation connection, ClientID = the connection's id): a batch
-- writes the ids or values it works on here, joins or reads them back, and removes its rows.
-- Every user clears the client's earlier rows before it writes its own.
--   billID            a numeric owner id (e.g. the logistics rule template of the exception nodes)
--   Param1 … Param8   texts whose meaning belongs to the user: province and city of a fee area
--                     batch, (AreaID, RecID, kind) of a fee import, province/city/district id and
--                     node name of exception nodes, (group, goods entry, priority) of the goods
--                     groups of a batch split rule.
-- Every statement may run again on an existing database.
CREATE TABLE IF NOT EXISTS client_globalbillidlist (
  RecID BIGINT NOT NULL AUTO_INCREMENT,
  ClientID BIGINT NOT NULL DEFAULT 0,
  billID BIGINT NOT NULL DEFAULT 0,
  Param1 VARCHAR(500) NULL,
  Param2 VARCHAR(500) NULL,
  Param3 VARCHAR(500) NULL,
  Param4 VARCHAR(500) NULL,
  Param5 VARCHAR(500) NULL,
  Param6 VARCHAR(500) NULL,
  Param7 VARCHAR(500) NULL,
  Param8 VARCHAR(500) NULL,
  PRIMARY KEY (RecID),
  KEY IX_GlobalBillIDList_Client (ClientID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
