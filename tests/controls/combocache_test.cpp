/*
 * Loads a combo box from the shared table cache after inserting dictionary rows through the host
 * fixture. It checks that a filter keeps only the matching rows and that a second load with
 * another filter drops the earlier choice.
 */
#include "controls/qmadvanceddbcombobox.h"
#include "data/dataroutines.h"
#include "support/hostfixture.h"

#include <gtest/gtest.h>

namespace orva::test {
namespace {

class ComboCacheTest : public HostFixture
{
};

TEST_F(ComboCacheTest, LoadsTheFilteredRowsOfACachedTable)
{
    // The doubled quote is the SQL escape for one apostrophe, so QuotedFilterStr has to quote
    // O'Neil for the later filter to match.
    exec("insert into g_cfg_dict(DictType, DictKey, DictValue, OrderPos) values "
         "('快递','sf','顺丰, 速运',1),('快递','yt','圆通',2),('O''Neil','x','其它',1)");
    // LoadFromCache reads the refreshed cache and finds the table under a differently cased name.
    tableCache().Refresh("g_cfg_dict");

    TQmAdvancedDBComboBox combo;
    combo.KeyFieldName = "DictKey";
    combo.DescFieldName = "DictValue";
    combo.SetMultiCheck(true);
    combo.LoadFromCache("G_Cfg_Dict", "DictType = " + QuotedFilterStr("快递"));
    ASSERT_EQ(combo.Count(), 2);
    ASSERT_TRUE(combo.SetKeyValue("sf"));
    EXPECT_EQ(combo.Text(), "顺丰, 速运");
    EXPECT_EQ(combo.FieldByName("OrderPos"), "1");

    combo.LoadFromCache("g_cfg_dict", "DictType = " + QuotedFilterStr("O'Neil"));
    ASSERT_EQ(combo.Count(), 1);
    EXPECT_EQ(combo.Items().At(0).Key, "x");
    EXPECT_EQ(combo.KeyValue(), ""); // the old choice is gone with its item
}

} // namespace
} // namespace orva::test
