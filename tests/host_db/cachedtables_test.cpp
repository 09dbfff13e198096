/*
 * Tests CachedTables over the test database. Each table is loaded once and its name matches in any
 * case. Callers share one Dataset per table, and it changes only on Refresh. A filter set on that
 * dataset survives a refresh, while lookups and control filling read every row regardless of it.
 * SetUp inserts three shops (one blocked, one with a quote in its name) before it builds the
 * cache. TearDown destroys the cache before the database fixture goes.
 */
#include "support/databasetest.h"

#include "host/db/cachedtables.h"

#include "orva/error.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

using orva::OrvaError;

namespace {

class CachedTablesTest : public orva::test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("insert into G_Cfg_ShopList (ShopID, ShopName, ShopType, bBlockUp) values"
             " (1, '旗舰店', '52', 0), (2, '停用店', '52', 1), (3, 'O''Brien shop', '7', 0)");
        cache = std::make_unique<orva::host::CachedTables>(dataService());
    }
    void TearDown() override
    {
        cache.reset();
        DatabaseTest::TearDown();
    }

    std::unique_ptr<orva::host::CachedTables> cache;
};

TEST_F(CachedTablesTest, RefreshReloadsInPlaceAndKeepsTheFilter)
{
    orva::Dataset *shops = cache->FilterTable("G_Cfg_ShopList", "bBlockUp = 0");
    EXPECT_EQ(shops->RecordCount(), 2);

    exec("insert into G_Cfg_ShopList (ShopID, ShopName, bBlockUp) values (4, '新店', 0), (5, '另一停用店', 1)");
    // Rows inserted after the first load stay invisible until Refresh.
    EXPECT_EQ(shops->RecordCount(), 2) << "the cache shows what it loaded until refreshed";
    // The table is refreshed under one spelling and fetched under another, and the same pointer
    // comes back. The reload happens in place, so pointers callers hold stay valid, and the filter
    // now passes 3 of the 5 physical rows.
    cache->Refresh("G_CFG_SHOPLIST");

    EXPECT_EQ(cache->GetTable("g_cfg_shoplist"), shops);
    EXPECT_TRUE(shops->Filtered());
    EXPECT_EQ(shops->Filter(), "bBlockUp = 0");
    EXPECT_EQ(shops->RecordCount(), 3);
    EXPECT_EQ(shops->PhysicalRowCount(), 5);

    // Refreshing a table never loaded is harmless; its first use reads current rows.
    cache->Refresh("g_cfg_dict");
    EXPECT_FALSE(cache->IsCached("g_cfg_dict"));
}

TEST_F(CachedTablesTest, LookupValueSearchesAllRowsWhateverTheFilter)
{
    cache->FilterTable("G_Cfg_ShopList", "ShopID = 1");
    // ShopID 3 is found although the filter shows only ShopID 1. An absent key gives an empty
    // string, and an unknown result column throws.
    EXPECT_EQ(cache->LookupValue("G_Cfg_ShopList", "ShopID", "3", "ShopName"), "O'Brien shop");
    EXPECT_EQ(cache->LookupValue("G_Cfg_ShopList", "ShopID", "99", "ShopName"), "");
    EXPECT_THROW(cache->LookupValue("G_Cfg_ShopList", "ShopID", "1", "NoSuchColumn"), OrvaError);
}

TEST_F(CachedTablesTest, FillComboAndListShowTheNameColumnAndCarryTheKey)
{
    QComboBox combo;
    // Items show ShopName and carry ShopID as data, in row order. With bBlockUp=0, shops 1 and 3
    // remain.
    cache->FillCombo(&combo, "G_Cfg_ShopList", "bBlockUp=0");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0).toStdString(), "旗舰店");
    EXPECT_EQ(combo.itemData(0).toString(), "1");
    EXPECT_EQ(combo.itemText(1).toStdString(), "O'Brien shop");
    EXPECT_EQ(combo.itemData(1).toString(), "3");

    QListWidget list;
    list.addItem("stale");
    // FillList clears the earlier "stale" item first, then lists all three shops.
    cache->FillList(&list, "G_Cfg_ShopList", "", 0, 0);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(1)->text().toStdString(), "停用店");
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toString(), "2");

    // Filling a control does not disturb the shared dataset's own filter.
    EXPECT_FALSE(cache->GetTable("G_Cfg_ShopList")->Filtered());

    QTreeWidget tree;
    // A QTreeWidget is not a supported target, and the call throws.
    EXPECT_THROW(cache->FillList(&tree, "G_Cfg_ShopList", "", 0, 0), OrvaError);
}

TEST_F(CachedTablesTest, OnlyPlainTableNamesAreRead)
{
    // Names with spaces, semicolons, dots, or an empty name are refused. The unchanged count of 3
    // afterwards shows the drop text never reached the server.
    for (const char *name : {"G_Cfg_ShopList where 1=0", "G_Cfg_ShopList;drop table G_Cfg_ShopList", "", "a.b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(cache->GetTable(name), OrvaError);
    }
    EXPECT_THROW(cache->GetTable("G_Cfg_NoSuchTable"), OrvaError);
    EXPECT_EQ(scalar("select count(*) from G_Cfg_ShopList"), "3");
}

} // namespace
