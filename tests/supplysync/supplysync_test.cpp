/*
 * Tests the supply-sync queries, the queue store and the sync window against a seeded database.
 * SetUp fills shops, warehouses, logistics companies, combination goods and the agent's sync,
 * mapping and stock tables, with rows for shops 11 and 12 so that each check can show it stays
 * within one shop. Listed reads a tab through ReadSyncRows, passes the result to ShowSyncRows and
 * collects one field from every shown row. The tests cover status texts and item codes, filtering
 * by search kind, status and limit, and QueueSync resetting only the target row. They also check
 * that the window offers only active agent shops and queues the chosen row. m_interaction records
 * the messages the window reports, read back through Messages().
 */
#include "controls/qmadvanceddbcomboboxex.h"
#include "listview/commonlistview.h"
#include "supplysync/frm_vazadatasync.h"
#include "supplysync/supplysyncqueries.h"
#include "supplysync/supplysyncstore.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using supplysync::SyncTab;
using Texts = std::vector<std::string>;

class SupplySyncTest : public HostFixture
{
protected:
    // The base fixture is set up first so the database exists before the inserts. The interaction
    // is created before any form is opened.
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Shops 11 and 12 are served by the agent; 13 is, but disabled; 14 is not.
        exec("insert into G_Cfg_ShopList(ShopID,ShopName,ShopType,bBlockUp,bAoxiangAgent) values "
             "(11,'代理店A','淘宝',0,1),(12,'代理店B','京东',0,1),(13,'停用代理店','淘宝',1,1),(14,'普通店','淘宝',0,0)");
        // Warehouse 3 is disabled; the window test relies on it being listed first and refused.
        exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseNO,WareHouseName,bBlockUp) values "
             "(1,'W1','一号仓',0),(2,'W2','二号仓',0),(3,'W3','三号仓',1)");
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp) values "
             "(1,'顺丰速运','SF',0),(2,'中通快递','ZTO',0)");
        exec("insert into G_Goods_GoodsListFit(GoodsID,GoodsNO,GoodsName) values (501,'FIT-A','礼盒A'),(502,'FIT-B','礼盒B')");
        // biz_type 0 rows are warehouses and biz_type 1 rows are logistics companies, with
        // biz_value as the id. Shop 11 has warehouses 1 to 3 (statuses 3, 4, 3) and logistics
        // company 1 with code 7. Shop 12's failed warehouse 2 must stay untouched by shop 11's
        // queueing.
        exec("insert into g_api_aoxiang_warehouse_logistic(shop_id,biz_type,biz_value,sync_status,sync_msg,bblockup,"
             "sync_type,retry_num,gmt_modify) values "
             "(11,0,1,3,'',0,0,0,'2026-01-01 00:00:00'),(11,0,2,4,'地址不全',0,0,3,'2026-01-01 00:00:00'),"
             "(11,0,3,3,'',1,0,0,'2026-01-01 00:00:00'),(11,1,1,7,'',0,0,0,'2026-01-01 00:00:00'),"
             "(12,0,2,4,'别店',0,0,5,'2026-01-01 00:00:00')");
        // biz_type 0 rows are single goods keyed by goods and spec, and biz_type 1 rows are
        // combinations 501 and 502. The statuses 3, 4, 0 and 99 let the status filter split shop
        // 11's goods three to one.
        exec("insert into g_api_aoxiang_goods(shop_id,biz_type,goods_id,spec_id,sync_status,sync_msg,sync_type,"
             "retry_num,gmt_modify) values "
             "(11,0,1,1,3,'',0,0,'2026-01-01 00:00:00'),(11,0,1,2,4,'条码重复',0,2,'2026-01-01 00:00:00'),"
             "(11,0,2,0,0,'',1,0,'2026-01-01 00:00:00'),(11,0,3,0,99,'',0,0,'2026-01-01 00:00:00'),"
             "(11,1,501,0,3,'',0,0,'2026-01-01 00:00:00'),(11,1,502,0,2,'失败',0,1,'2026-01-01 00:00:00'),"
             "(12,0,1,2,4,'别店',0,4,'2026-01-01 00:00:00')");
        // Each mapping's id is the match_id used by the stock rows below; mapping 6 belongs to
        // shop 12 but points at the same goods 1 spec 2.
        exec("insert into g_api_sysmatch(id,shopid,GoodsType,Numiid,skuid,goodsid,specid) values "
             "(1,11,0,'N100','S1',1,1),(2,11,0,'N100','S2',1,2),(3,11,0,'N300','',3,0),"
             "(4,11,1,'N501','',501,0),(5,11,1,'N502','',502,0),(6,12,0,'N900','S9',1,2)");
        // Mapping 2 has both a live row and a deleted row (bdelete 1), and mapping 6 shares
        // sc_item_id '1-2' from shop 12. The mapping reset test depends on this.
        exec("insert into g_api_aoxiang_stock(match_id,sc_item_id,bdelete,data_sync_status,msg,data_sync_retry_num,"
             "last_modify_time) values "
             "(1,'1-1',0,3,'',0,'2026-01-01 00:00:00'),(2,'1-2',0,4,'不存在',2,'2026-01-01 00:00:00'),"
             "(2,'1-2',1,4,'已删',2,'2026-01-01 00:00:00'),(3,'3-0',0,3,'',0,'2026-01-01 00:00:00'),"
             "(4,'fit-501',0,3,'',0,'2026-01-01 00:00:00'),(5,'fit-502',0,2,'失败',1,'2026-01-01 00:00:00'),"
             "(6,'1-2',0,4,'别店',3,'2026-01-01 00:00:00')");
        // The shop list was filled by direct SQL, so the cache is refreshed for the window to see
        // shops 11 to 14.
        tableCache().Refresh("G_Cfg_ShopList");
    }
    void TearDown() override
    {
        // Released before the base teardown, the reverse of SetUp's order.
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // The shown rows of a tab for the query: the first shown column of each row.
    Texts Listed(supplysync::SyncListQuery query, const char *field)
    {
        // read holds the dataset that ShowSyncRows reads from, so it stays in scope until the rows
        // have been collected.
        QueryGuard read = supplysync::ReadSyncRows(query);
        supplysync::SyncRows rows = supplysync::ShowSyncRows(query.tab, read.dataset());
        Texts texts;
        for (rows.display.First(); !rows.display.Eof(); rows.display.Next())
            texts.push_back(rows.display.FieldByName(field).AsString());
        return texts;
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST(SupplySyncQueriesTest, StatusTextsAndItemCodes)
{
    // Codes 0 to 6 and 99 have texts; 7, -1 and 100 show that any other code gives an empty text.
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "待同步"}, {1, "通知成功"}, {2, "通知失败"}, {3, "同步成功"}, {4, "同步失败"},
        {5, "无需同步"}, {6, "待重试"}, {99, "同步中"}, {7, ""}, {-1, ""}, {100, ""}};
    for (const auto &[code, text] : cases)
        EXPECT_EQ(supplysync::SyncStatusText(code), text) << code;
    // The map tabs build codes from the goods and spec values of the triple: GoodsMap joins them
    // with '-' ({0,12,0} gives "12-0"), and FitMap prefixes "fit-" to the goods id.
    EXPECT_EQ(supplysync::SyncItemCode(SyncTab::GoodsMap, {0, 12, 0}), "12-0");
    EXPECT_EQ(supplysync::SyncItemCode(SyncTab::FitMap, {0, 501, 0}), "fit-501");
}

TEST_F(SupplySyncTest, TabsListTheShopsRowsBySearchStatusAndLimit)
{
    struct Case
    {
        SyncTab tab;
        // Which column is searched depends on the tab. For Goods the cases use 0 with a goods
        // number, 1 with a name and 2 with a barcode fragment.
        int searchKind;
        std::string text;
        // 0 lists every status. Judging by the seed data, 1 keeps rows not at status 3 (goods
        // statuses 4, 0 and 99) and 2 keeps only status 3 rows.
        int status;
        // 0 means no cap; with 2, shop 11's four goods are cut to two rows.
        int limit;
        const char *field;
        Texts expected;
    };
    // Warehouse rows are expected in id order 3, 2, 1, including the disabled one marked √ in
    // BlockUp. The deleted stock row never appears: GoodsMap with status 1 lists only mapping 2's
    // live row.
    const std::vector<Case> cases = {
        {SyncTab::Warehouse, 0, "", 0, 500, "warehousename", {"三号仓", "二号仓", "一号仓"}},
        {SyncTab::Warehouse, 0, "", 0, 500, "BlockUp", {"√", "", ""}},
        {SyncTab::Warehouse, 0, "", 0, 500, "SyncStatus", {"同步成功", "同步失败", "同步成功"}},
        {SyncTab::Logistic, 0, "", 0, 500, "name", {"顺丰速运"}},
        // a status code the push job does not use shows no text
        {SyncTab::Logistic, 0, "", 0, 500, "SyncStatus", {""}},
        {SyncTab::Goods, 0, "", 0, 0, "SpecName", {"白色", "黑色", "", ""}},
        {SyncTab::Goods, 0, "", 0, 0, "barcode", {"6900000000011", "6900000000011", "6900000000028", "6900000000035"}},
        {SyncTab::Goods, 0, "G0001", 0, 0, "SyncStatus", {"同步成功", "同步失败"}},
        {SyncTab::Goods, 1, "碗", 0, 0, "GoodsNO", {"G0003"}},
        {SyncTab::Goods, 2, "0028", 0, 0, "GoodsName", {"帆布袋"}},
        {SyncTab::Goods, 0, "", 1, 0, "SyncStatus", {"同步失败", "待同步", "同步中"}},
        {SyncTab::Goods, 0, "", 2, 0, "SpecName", {"白色"}},
        {SyncTab::Goods, 0, "", 0, 2, "SyncStatus", {"同步成功", "同步失败"}},
        // a keyword with LIKE's wildcards and a quote finds only itself
        {SyncTab::Goods, 1, "%'_", 0, 0, "GoodsNO", {}},
        {SyncTab::Fit, 1, "502", 0, 0, "GoodsName", {"礼盒B"}},
        {SyncTab::Fit, 0, "FIT", 2, 0, "goods_id", {"501"}},
        {SyncTab::GoodsMap, 2, "N100", 0, 0, "skuid", {"S1", "S2"}},
        {SyncTab::GoodsMap, 0, "", 1, 0, "Numiid", {"N100"}},
        {SyncTab::GoodsMap, 0, "", 0, 1, "Numiid", {"N100"}},
        {SyncTab::FitMap, 0, "", 1, 0, "GoodsNO", {"FIT-B"}},
        {SyncTab::FitMap, 2, "礼盒", 2, 0, "Numiid", {"N501"}},
    };
    for (const Case &item : cases) {
        supplysync::SyncListQuery query{item.tab, 11, item.searchKind, item.text, item.status, item.limit};
        Texts listed = Listed(query, item.field);
        if (item.tab == SyncTab::Goods || item.tab == SyncTab::GoodsMap) {
            // no order is given for these tabs: compare as sets when the list is not cut
            if (item.limit == 0) {
                std::sort(listed.begin(), listed.end());
                Texts expected = item.expected;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(listed, expected) << static_cast<int>(item.tab) << " " << item.text << " " << item.field;
                continue;
            }
            // With a cap and no fixed order, which rows survive is not determined, so only the
            // count is compared.
            EXPECT_EQ(listed.size(), item.expected.size()) << static_cast<int>(item.tab) << " limit " << item.limit;
            continue;
        }
        EXPECT_EQ(listed, item.expected) << static_cast<int>(item.tab) << " " << item.text << " " << item.field;
    }
}

TEST_F(SupplySyncTest, QueueingResetsExactlyTheRowAndARepeatChangesOnlyTheTime)
{
    // Fingerprints every goods sync row except the target, so any side effect on another row, shop
    // or biz_type changes the string.
    const std::string untouched =
        "select group_concat(concat(shop_id,':',goods_id,':',spec_id,':',sync_status,':',retry_num,':',gmt_modify) "
        "order by id) from g_api_aoxiang_goods where not (shop_id = 11 and biz_type = 0 and goods_id = 1 and spec_id = 2)";
    const std::string before = scalar(untouched);
    // The triple is (id, goods, spec), and for goods only the last two are used. The row had
    // status 4, message and retry count 2; queueing sets status 0, sync_type 1, an empty message
    // and retry count 0.
    ASSERT_TRUE(supplysync::QueueSync(SyncTab::Goods, 11, {0, 1, 2}, false));
    EXPECT_EQ(scalar("select concat(sync_status,'|',sync_type,'|',sync_msg,'|',retry_num) from g_api_aoxiang_goods "
                     "where shop_id = 11 and goods_id = 1 and spec_id = 2"),
              "0|1||0");
    EXPECT_EQ(scalar(untouched), before);

    // The time is set back so the second call's only visible change, a later gmt_modify, shows as
    // the trailing "1".
    exec("update g_api_aoxiang_goods set gmt_modify = '2026-01-01 00:00:00' where shop_id = 11 and goods_id = 1 and spec_id = 2");
    ASSERT_TRUE(supplysync::QueueSync(SyncTab::Goods, 11, {0, 1, 2}, false));
    EXPECT_EQ(scalar("select concat(sync_status,'|',sync_type,'|',sync_msg,'|',retry_num,'|',gmt_modify > '2026-01-01') "
                     "from g_api_aoxiang_goods where shop_id = 11 and goods_id = 1 and spec_id = 2"),
              "0|1||0|1");
    EXPECT_EQ(scalar(untouched), before);

    // combinations, warehouses and logistics companies by their ids within the shop
    ASSERT_TRUE(supplysync::QueueSync(SyncTab::Fit, 11, {0, 502, 0}, false));
    ASSERT_TRUE(supplysync::QueueSync(SyncTab::Warehouse, 11, {2, 0, 0}, false));
    ASSERT_TRUE(supplysync::QueueSync(SyncTab::Logistic, 11, {1, 0, 0}, false));
    EXPECT_EQ(scalar("select sync_status from g_api_aoxiang_goods where shop_id = 11 and biz_type = 1 and goods_id = 502"), "0");
    // Warehouse 2 of shop 11 (was 4) and logistics company 1 (was 7) are now 0. Shop 12's
    // warehouse 2 row keeps status 4, so the reset matched on shop as well as on id.
    EXPECT_EQ(scalar("select group_concat(concat(shop_id,':',biz_type,':',biz_value,':',sync_status) order by id) "
                     "from g_api_aoxiang_warehouse_logistic"),
              "11:0:1:3,11:0:2:0,11:0:3:3,11:1:1:0,12:0:2:4");
    // a row without its identifiers runs nothing
    EXPECT_FALSE(supplysync::QueueSync(SyncTab::Goods, 11, {0, 0, 0}, false));
}

TEST_F(SupplySyncTest, AMappingResetKeepsToTheShopAndToLiveMappings)
{
    // Item 1-2 is mapped in shops 11 and 12, and shop 11 also holds a deleted mapping of it.
    ASSERT_TRUE(supplysync::QueueSync(SyncTab::GoodsMap, 11, {0, 1, 2}, false));
    EXPECT_EQ(scalar("select group_concat(concat(match_id,':',bdelete,':',data_sync_status,':',msg,':',data_sync_retry_num) "
                     "order by id) from g_api_aoxiang_stock where sc_item_id = '1-2'"),
              "2:0:0::0,2:1:4:已删:2,6:0:4:别店:3");
    ASSERT_TRUE(supplysync::QueueSync(SyncTab::FitMap, 11, {0, 502, 0}, false));
    EXPECT_EQ(scalar("select data_sync_status from g_api_aoxiang_stock where sc_item_id = 'fit-502'"), "0");
    // No seeded stock row had status 0, so the count of 2 is exactly the two resets.
    EXPECT_EQ(scalar("select count(*) from g_api_aoxiang_stock where data_sync_status = 0"), "2");
}

TEST_F(SupplySyncTest, TheWindowListsAgentShopsAndQueuesTheChosenRow)
{
    // The window is opened by its menu id and must come back as the sync form.
    std::unique_ptr<QWidget> form(queryMenuForm(2076));
    ASSERT_NE(form, nullptr);
    auto *sync = dynamic_cast<Tfrm_VAZADataSync *>(form.get());
    ASSERT_NE(sync, nullptr);
    // Without this, closing the form could delete the widget that form still owns.
    form->setAttribute(Qt::WA_DeleteOnClose, false);

    // only the active agent shops are offered, the first chosen
    auto *shops = form->findChild<TQmAdvancedDBComboBoxEx *>("cbbShop");
    ASSERT_NE(shops, nullptr);
    // Shop 13 is disabled and shop 14 is not served by the agent, which leaves shops 11 and 12.
    EXPECT_EQ(shops->Count(), 2);
    EXPECT_EQ(shops->GetCurrKeyID(), "11");

    auto *warehouses = form->findChild<QTreeView *>("lvWarehouse");
    ASSERT_NE(warehouses, nullptr);
    ASSERT_EQ(warehouses->model()->rowCount(), 3);

    // the disabled warehouse (first row, id 3) is refused with the text and nothing changes
    warehouses->setCurrentIndex(warehouses->model()->index(0, 0));
    QTest::mouseClick(form->findChild<QPushButton *>("btnSyncWarehouse"), Qt::LeftButton);
    // The refusal is the only message, and no warehouse or logistics row reached status 0.
    ASSERT_EQ(m_interaction->Messages().size(), 1u);
    EXPECT_EQ(m_interaction->Messages()[0].text, "当前仓库已停用，请先到仓库目录启用该仓库！");
    EXPECT_EQ(scalar("select count(*) from g_api_aoxiang_warehouse_logistic where sync_status = 0"), "0");

    // the failed one (second row, id 2) is queued
    warehouses->setCurrentIndex(warehouses->model()->index(1, 0));
    QTest::mouseClick(form->findChild<QPushButton *>("btnSyncWarehouse"), Qt::LeftButton);
    EXPECT_EQ(scalar("select concat(shop_id,':',biz_value) from g_api_aoxiang_warehouse_logistic where sync_status = 0"),
              "11:2");

    // the goods tab searches by name and queues the found row
    auto *tabs = form->findChild<QTabWidget *>("pcSync");
    // Tab index 2 holds lvGoods; shop 11 has four goods rows.
    tabs->setCurrentIndex(2);
    auto *goods = form->findChild<QTreeView *>("lvGoods");
    EXPECT_EQ(goods->model()->rowCount(), 4);
    form->findChild<QComboBox *>("cbbSearchKindGoods")->setCurrentIndex(1);
    form->findChild<QLineEdit *>("edtSearchGoods")->setText(QString::fromUtf8("碗"));
    QTest::mouseClick(form->findChild<QPushButton *>("btnRefreshGoods"), Qt::LeftButton);
    ASSERT_EQ(goods->model()->rowCount(), 1);
    goods->setCurrentIndex(goods->model()->index(0, 0));
    QTest::mouseClick(form->findChild<QPushButton *>("btnSyncGoods"), Qt::LeftButton);
    // Goods 3, found by the name search, had status 99 and is now queued with sync_type 1.
    EXPECT_EQ(scalar("select concat(sync_status,':',sync_type) from g_api_aoxiang_goods where goods_id = 3"), "0:1");

    // another shop reloads the active tab
    shops->SetItemIndex(1);
    // Changing the shop reloads the active tab with the search text kept, so shop 12 shows no
    // match until the text is cleared.
    EXPECT_EQ(goods->model()->rowCount(), 0);
    form->findChild<QLineEdit *>("edtSearchGoods")->clear();
    QTest::mouseClick(form->findChild<QPushButton *>("btnRefreshGoods"), Qt::LeftButton);
    EXPECT_EQ(goods->model()->rowCount(), 1);
    // Still only the earlier refusal: none of the later actions reported a message.
    EXPECT_EQ(m_interaction->Messages().size(), 1u);
}

} // namespace
} // namespace orva::test
