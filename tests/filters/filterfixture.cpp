/*
 * Implements FilterFixture. SetUp seeds shops, warehouses, carriers, flags, goods classes, return
 * reasons and four orders with their goods lines and tags, then creates the scripted interaction.
 * The helpers save an item choice, open the order search form, look up its filter items by name,
 * apply states to them and read the TradeIDs the list shows. OpenForm must run before Item, Apply,
 * ShownTrades or Search, since all of them go through m_form.
 */
#include "filterfixture.h"

#include "filters/filtercatalogue.h"
#include "filters/filterinfo.h"
#include "filters/filteritembase.h"
#include "filters/filterpanel.h"
#include "filters/form_tradefilterlist.h"

#include "data/dataroutines.h"
#include "listview/commonlistview.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::test {

void FilterFixture::SetUp()
{
    HostFixture::SetUp();
    m_interaction = std::make_unique<ScriptedInteraction>();
    exec("insert into G_Cfg_ShopList(ShopID,ShopName) values (1,'旗舰店'),(2,'分销店')");
    // Carrier 4 and flag 103 carry bBlockUp = 1, giving the filters inactive entries next to
    // active ones.
    exec("insert into G_Cfg_WareHouseList(WareHouseID,WareHouseNO,WareHouseName,OrderPos) values "
         "(1,'W1','杭州仓',1),(2,'W2','上海仓',2)");
    exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,bBlockUp,OrderPos) values "
         "(1,'顺丰速运','SF',0,1),(2,'圆通速递','YTO',0,2),(3,'中通快递','ZTO',0,3),(4,'停用快递','X',1,4)");
    exec("insert into G_Cfg_RecordFlag(FlagID,FlagType,FlagName,OrderPos,bBlockUp) values "
         "(101,1,'易碎',1,0),(102,1,'大件',2,0),(103,1,'停用',3,1)");
    exec("insert into g_goods_goodsclass(ClassID,ClassName,NewClassID) values (5,'杯具','01'),(6,'箱包','02')");
    exec("insert into g_Sellback_reasonclass(ClassID,ClassName,OrderPos) values ('R1','质量问题',1),('R2','尺码不合',2)");
    // Order 2's TradeNO contains a quote and its address backslashes, order 3's address has a %,
    // and order 4's TradeNO has an _, so text inputs meet these characters.
    exec("insert into G_Trade_TradeList(TradeID,TradeNO,ShopID,Province,City,Adr,CustomerName,NickUid,TradeTime,Remark,"
         "FlagID,GoodsTotal,WarehouseID,LogisticID,TradeStatus,ShelfNO,ReasonClassID) values "
         "(1,'T001',1,'浙江省','杭州市','西湖区文三路1号','张三','zs01','2026-01-05 10:00:00','',101,50,1,1,0,'A01','R1'),"
         "(2,'T0''2',2,'上海市','市辖区','a\\\\b路','李四','ls','2026-01-06 23:30:00','加急',102,150,2,2,1,'B01',''),"
         "(3,'T003',1,'浙江省','宁波市','中文路%号','王五','ww','2026-02-01 00:00:00','送货前电话',102,300,1,3,0,'A01','R2'),"
         "(4,'T_04',2,'广东省','深圳市','ab路','赵六','zl','2026-03-01 08:00:00','',0,0,2,1,0,'A02','')");
    exec("insert into G_Trade_GoodsList(TradeID,GoodsID,SpecID,bFit,SellCount,ClassID) values "
         "(1,1,1,0,1,5),(2,2,0,0,2,6),(3,1,2,0,1,5),(3,3,0,0,1,6)");
    // Order 4 gets nine tags and order 3 a tag with a quote and backslashes.
    exec("insert into G_Trade_TradeTagList(TradeID,TagName) values (1,'加急'),(1,'赠品'),(2,'加急'),(3,'赠品'),(3,'a''b\\\\c'),"
         "(4,'X01'),(4,'X02'),(4,'X03'),(4,'X04'),(4,'X05'),(4,'X06'),(4,'X07'),(4,'X08'),(4,'X09')");
}

void FilterFixture::TearDown()
{
    // The form is destroyed first, then the interaction, and only then the host fixture they were
    // built on.
    m_form.reset();
    m_interaction.reset();
    HostFixture::TearDown();
}

void FilterFixture::ChooseEveryItem()
{
    // Saving every available item as the operator's choice makes OpenForm show all of them in the
    // panel.
    ExecSQL(SaveChosenItemsSql("测试员", TForm_TradeFilterList::kFormName,
                               ReadAvailableItems(TForm_TradeFilterList::kFormName)));
}

TForm_TradeFilterList &FilterFixture::OpenForm()
{
    m_form = std::make_unique<TForm_TradeFilterList>(nullptr);
    m_form->FormShow();
    return *m_form;
}

TFilterItemBase &FilterFixture::Item(const std::string &name)
{
    // Find returns null for an unknown name; the runtime_error naming the item turns a misspelt
    // name into a readable test failure instead of a null dereference.
    TFilterItemBase *item = m_form->Panel().Info().Find(name);
    if (!item)
        throw std::runtime_error("no item " + name);
    return *item;
}

void FilterFixture::Apply(const std::string &name, const std::string &data, const std::vector<std::string> &values)
{
    // data is passed on as JSON text, unparsed; values defaults to empty for items with no value
    // list.
    Item(name).ApplyState(TFilterState{data, values});
}

std::set<long long> FilterFixture::ShownTrades()
{
    std::set<long long> trades;
    TCommonListView &list = m_form->List();
    // Each row's TradeID cell is parsed with stoll, and the set drops order and duplicates: rows
    // showing 3, 1, 3 give {1, 3}.
    for (int row = 0; row < list.RowCount(); ++row)
        trades.insert(std::stoll(list.CellText(row, "TradeID")));
    return trades;
}

std::set<long long> FilterFixture::Search()
{
    auto *button = m_form->findChild<QPushButton *>("btnSearch");
    // EXPECT_NE does not stop the test, so a missing button is reported while the click still goes
    // ahead.
    EXPECT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    return ShownTrades();
}

} // namespace orva::test
