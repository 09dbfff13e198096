/*
 * Tests the escaping helpers SpecialChar and UnSpecialChar and TQmItemList. Items are key=text
 * lines, checks are kept by index, and DelimitedKey and DelimitedText join the checked items with
 * escaped separators. The cases cover the escape round trip, whole-key matching, refused adds and
 * bad indexes, checks following insert and delete, the 0 to 1000 check limit, and single-check
 * mode.
 */
#include "controls/qmitemlist.h"
#include "controls/qmtypes.h"

#include "orva/error.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orva::test {
namespace {

struct EscapeCase
{
    std::string plain;
    char delimiter;
    std::string escaped;
};

TEST(QmTypes, SpecialCharEscapesDelimiterAndBlankAndUnSpecialCharRestores)
{
    // Only the given delimiter and blanks are escaped. With ';' as delimiter a comma stays as it
    // is, and '=' is left alone as well.
    const EscapeCase cases[] = {
        {"", ',', ""},
        {"顺丰速运", ',', "顺丰速运"},
        {"a,b", ',', "a[_DH_]b"},
        {"a b", ',', "a[_KG_]b"},
        {",, ,", ',', "[_DH_][_DH_][_KG_][_DH_]"},
        {"a;b,c", ';', "a[_DH_]b,c"},
        {"x=y", ',', "x=y"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(SpecialChar(c.plain, c.delimiter), c.escaped);
        EXPECT_EQ(UnSpecialChar(c.escaped, c.delimiter), c.plain);
        // Escaping twice is harmless: the stored forms may be escaped again on the way in.
        EXPECT_EQ(SpecialChar(c.escaped, c.delimiter), c.escaped);
    }
}

TEST(QmItemList, TextHoldingTheDelimiterSurvivesTheDelimitedRoundTrip)
{
    TQmItemList items;
    items.SetMultiCheck(true);
    items.Add("1=北京, 朝阳");
    items.Add("2=plain");
    // This key holds a blank, so DelimitedKey escapes it as well.
    items.Add("3 4=上海,浦东,张江");
    ASSERT_TRUE(items.SetChecked({0, 2}));

    const std::vector<std::string> texts = SplitDelimited(items.DelimitedText());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(UnSpecialChar(texts[0]), "北京, 朝阳");
    EXPECT_EQ(UnSpecialChar(texts[1]), "上海,浦东,张江");

    const std::string keys = items.DelimitedKey();
    EXPECT_EQ(keys, "1,3[_KG_]4");
    TQmItemList reloaded;
    reloaded.SetMultiCheck(true);
    for (const std::string &line : items.Lines())
        reloaded.Add(line);
    // Lines returns the key=text lines, so a list rebuilt from them finds the same items for the
    // stored keys.
    ASSERT_TRUE(reloaded.SetDelimitedKey(keys));
    EXPECT_EQ(reloaded.DelimitedText(), items.DelimitedText());
    // DisplayText returns the plain, unescaped text.
    EXPECT_EQ(reloaded.DisplayText(0), "北京, 朝阳");
}

TEST(QmItemList, KeyValueMatchesWholeKeysOnly)
{
    TQmItemList items;
    items.SetMultiCheck(true);
    for (const char *line : {"1=a", "11=b", "21=c", "2=d"})
        items.Add(line);
    // Keys are compared whole: 11 checks neither 1 nor 21, and 2 does not match 21.
    ASSERT_TRUE(items.SetDelimitedKey("11,2"));
    EXPECT_EQ(items.DelimitedKey(), "11,2");
    EXPECT_FALSE(items.IsChecked(0));
    EXPECT_FALSE(items.IsChecked(2));
}

TEST(QmItemList, ItemsWithoutQuoteCharOrOutsideTheListAreRefused)
{
    TQmItemList items;
    items.Add("1=a");
    auto message = [](auto &&fn) {
        try {
            fn();
        } catch (const OrvaError &e) {
            return std::string(e.what());
        }
        return std::string("<no error>");
    };
    EXPECT_EQ(message([&] { items.Add("no quote"); }), "Adding item must has '=' quotechar");
    EXPECT_EQ(message([&] { items.Insert(0, "no quote"); }), "Insert item must has '=' quotechar");
    // Insert takes indexes 0 to Count, so 2 on a one-item list is out of range; Delete takes 0 to
    // Count-1.
    EXPECT_EQ(message([&] { items.Insert(2, "2=b"); }), "Invalid Item Index");
    EXPECT_EQ(message([&] { items.Delete(1); }), "Invalid Item Index");
    EXPECT_EQ(message([&] { items.Delete(-1); }), "Invalid Item Index");
    EXPECT_EQ(items.Count(), 1);
}

TEST(QmItemList, CheckedIndexesFollowInsertAndDelete)
{
    TQmItemList items;
    items.SetMultiCheck(true);
    for (const char *line : {"a=A", "b=B", "c=C"})
        items.Add(line);
    ASSERT_TRUE(items.SetChecked({1, 2}));
    // Inserting at 0 moves the checked indexes to 2 and 3, so the same keys stay checked.
    items.Insert(0, "z=Z");
    EXPECT_EQ(items.DelimitedKey(), "b,c");
    items.Delete(2); // "b"
    EXPECT_EQ(items.DelimitedKey(), "c");
    EXPECT_EQ(items.CheckedCount(), 1);
}

TEST(QmItemList, MaxAllowCheckLimitsAndRange)
{
    struct Case
    {
        int value;
        bool valid;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{1000, true}, Case{1001, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.value);
        TQmItemList items;
        if (c.valid) {
            EXPECT_NO_THROW(items.SetMaxAllowCheck(c.value));
            EXPECT_EQ(items.MaxAllowCheck(), c.value);
        } else {
            try {
                items.SetMaxAllowCheck(c.value);
                ADD_FAILURE() << "accepted";
            } catch (const OrvaError &e) {
                EXPECT_STREQ(e.what(), "最大允许勾选条数为0~1000（0不限制）");
            }
            EXPECT_EQ(items.MaxAllowCheck(), 0);
        }
    }

    TQmItemList items;
    items.SetMultiCheck(true);
    // 1500 items is more than the largest limit allowed. Checking all of them with limit 0 shows
    // that 0 means no limit.
    for (int i = 0; i < 1500; ++i)
        items.Add(std::to_string(i) + "=t" + std::to_string(i));
    std::vector<int> all(1500);
    std::iota(all.begin(), all.end(), 0);
    items.SetMaxAllowCheck(0);
    EXPECT_TRUE(items.SetChecked(all));
    EXPECT_EQ(items.CheckedCount(), 1500);

    items.SetMaxAllowCheck(2);
    std::string refusal;
    // The optional string receives the refusal text.
    EXPECT_FALSE(items.SetChecked({0, 1, 2}, &refusal));
    EXPECT_EQ(refusal, "最多选择2 条记录,请重新选择");
    EXPECT_EQ(items.CheckedCount(), 1500); // unchanged by the refused check
    EXPECT_TRUE(items.SetChecked({0, 1}));
}

TEST(QmItemList, SingleCheckKeepsOneItem)
{
    TQmItemList items;
    items.Add("a=A");
    items.Add("b=B");
    // Without multi-check, checking two items is refused and one key is accepted.
    EXPECT_FALSE(items.SetChecked({0, 1}));
    EXPECT_TRUE(items.SetDelimitedKey("b"));
    EXPECT_EQ(items.DelimitedText(), "B");
}

} // namespace
} // namespace orva::test
