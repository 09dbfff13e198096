-- Providers and the staff who sell for them: lists hide a provider's name from an operator limited
-- to his own providers unless the provider is sold by him or by a staff member he owns.
CREATE TABLE IF NOT EXISTS G_Cfg_ProviderList (
  ProviderID INT NOT NULL,
  ProviderName VARCHAR(50) NOT NULL DEFAULT '',
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  -- invisible: older inserts that list no columns keep working
  ProviderAlias VARCHAR(50) INVISIBLE NOT NULL DEFAULT '',
  PRIMARY KEY (ProviderID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS G_Cfg_StaffList (
  StaffID INT NOT NULL AUTO_INCREMENT,
  Name VARCHAR(50) NOT NULL DEFAULT '',
  bBlockUp TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (StaffID),
  KEY IX_G_Cfg_StaffList_Name (Name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Which staff member (SellerID = StaffID) sells for which provider.
CREATE TABLE IF NOT EXISTS G_Cfg_ProviderSeller (
  RecID INT NOT NULL AUTO_INCREMENT,
  ProviderID INT NOT NULL DEFAULT 0,
  SellerID INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_G_Cfg_ProviderSeller_Seller (SellerID),
  KEY IX_G_Cfg_ProviderSeller_Provider (ProviderID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Staff owned by another staff member (OwnerStaffID); the owner sees what they see.
CREATE TABLE IF NOT EXISTS G_Cfg_StaffOwner (
  RecID INT NOT NULL AUTO_INCREMENT,
  OwnerStaffID INT NOT NULL DEFAULT 0,
  StaffID INT NOT NULL DEFAULT 0,
  PRIMARY KEY (RecID),
  KEY IX_G_Cfg_StaffOwner_Owner (OwnerStaffID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
