/*
 * Drives the warehouse picker that operation 14 opens, SelectWareHouse, with a mode and a
 * multiple-choice flag. The fixture seeds five warehouses. Pick registers the modal handler that
 * checks the dialog and lets a case act on it, then calls the module and returns its text. Single
 * choice returns one WareHouseID. Multiple choice returns the checked ids joined by commas in
 * ascending order, or an empty text on cancel. Message boxes are recorded by ScriptedInteraction,
 * and the tests read them back.
 */
#include "warehouse/form_selwarehouse.h"
#include "warehouse/selwarehousequery.h"

#include "pickerdriver.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orva::test {
namespace {

constexpr const char *kList = "lvWareHouse";
using Texts = std::vector<std::string>;

class SelWareHouseTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // WH-OLD is disabled (bBlockUp 1), and WH-CD has OrderPos 0, so the lists run CD, SH, GZ,
        // (OLD), BJ. The remark "10 0" contains a 0 but not "0%", so it would only match a search
        // for "0%" if % were a wildcard. WH-BJ's name carries a quote and a backslash.
        exec("INSERT INTO G_Cfg_WareHouseList(WareHouseID,WareHouseNO,WareHouseName,bBlockUp,OrderPos,Remark) VALUES "
             "(1,'WH-SH','上海华东仓',0,1,'浦东'),"
             "(2,'WH-GZ','广州华南仓',0,2,'白云 100%'),"
             "(3,'WH-OLD','杭州旧仓',1,3,'已搬走'),"
             "(4,'WH-BJ','O''Neil\\\\北京仓',0,4,''),"
             "(5,'WH-CD','成都西南仓',0,0,'10 0')");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    // Opens operation 14 with the arguments, lets `act` drive the picker, returns what it returned.
    std::string Pick(std::int32_t mode, bool multi, const std::function<void(PickerDriver &)> &act)
    {
        // Registered before the call, which blocks inside the modal dialog until the handler
        // returns.
        m_interaction->OnModal([&](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), "TForm_selWareHouse");
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择仓库"));
            EXPECT_EQ(dialog.parentWidget(), application().OwnerWidget());
            PickerDriver ui(dialog);
            act(ui);
            return dialog.result();
        });
        // With multi set, a check-mark column comes first, which shifts every other column right
        // by one.
        return module()->SelectWareHouse(&application(), mode, multi);
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// Single choice: the active warehouses in their order; a click and OK, a double click, cancel.
// Bit 0 of the mode offers the disabled warehouse too, marked "停用".
TEST_F(SelWareHouseTest, SingleChoiceReturnsTheRowPicked)
{
    struct Case
    {
        const char *what;
        // Passed straight to operation 14; only bit 0 matters, and it adds the disabled
        // warehouses.
        std::int32_t mode;
        // Expected column 0, the warehouse numbers, as the picker opens.
        Texts numbers;
        std::function<void(PickerDriver &)> act;
        std::string returned;
    };
    const std::vector<Case> cases = {
        {"click, OK", 0, {"WH-CD", "WH-SH", "WH-GZ", "WH-BJ"},
         [](PickerDriver &ui) {
             ui.ClickRow(kList, ui.RowOf(kList, 0, "WH-GZ"), 1);
             ui.Click("btnOK");
         },
         "2"},
        {"double click", 0, {"WH-CD", "WH-SH", "WH-GZ", "WH-BJ"},
         [](PickerDriver &ui) { ui.ClickRow(kList, ui.RowOf(kList, 0, "WH-BJ"), 1, true); }, "4"},
        {"disabled offered with mode 1", 1, {"WH-CD", "WH-SH", "WH-GZ", "WH-OLD", "WH-BJ"},
         [](PickerDriver &ui) {
             const int old = ui.RowOf(kList, 0, "WH-OLD");
             // Column 3 shows 停用 only on the disabled row; row 0, WH-CD, is active and blank.
             EXPECT_EQ(ui.Column(kList, 3)[old], "停用");
             EXPECT_EQ(ui.Column(kList, 3)[0], "");
             ui.ClickRow(kList, old, 0);
             ui.Click("btnOK");
         },
         "3"},
        {"other bits do not offer disabled ones", 2, {"WH-CD", "WH-SH", "WH-GZ", "WH-BJ"},
         [](PickerDriver &ui) { ui.Click("btnCancel"); }, ""},
        {"cancel after a click", 1, {"WH-CD", "WH-SH", "WH-GZ", "WH-OLD", "WH-BJ"},
         [](PickerDriver &ui) {
             ui.ClickRow(kList, 1, 0);
             // Cancel discards the earlier click and returns an empty text.
             ui.Click("btnCancel");
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pick(c.mode, false, [&](PickerDriver &ui) {
                      EXPECT_EQ(ui.Column(kList, 0), c.numbers);
                      c.act(ui);
                  }),
                  c.returned);
    }
    // None of the single-choice cases shows a message box.
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
}

// Multiple choice: check boxes; the checked ids in ascending order, also those a later search hid;
// with nothing checked the current row; "全选" / "全不选".
TEST_F(SelWareHouseTest, MultipleChoiceReturnsTheCheckedWarehouses)
{
    // The mark column comes first: number, name, remark and state follow it.
    EXPECT_EQ(Pick(0, true,
                   [](PickerDriver &ui) {
                       // In multiple mode the numbers are in column 1. WH-GZ is toggled twice and
                       // ends unchecked, which leaves ids 5 and 1, returned as "1,5" in id order
                       // rather than list order.
                       ui.ToggleCheck(kList, ui.RowOf(kList, 1, "WH-GZ"), 0);
                       ui.ToggleCheck(kList, ui.RowOf(kList, 1, "WH-CD"), 0);
                       ui.ToggleCheck(kList, ui.RowOf(kList, 1, "WH-SH"), 0);
                       ui.ToggleCheck(kList, ui.RowOf(kList, 1, "WH-GZ"), 0); // unchecked again
                       ui.Click("btnOK");
                   }),
              "1,5");

    EXPECT_EQ(Pick(1, true,
                   [](PickerDriver &ui) {
                       ui.ToggleCheck(kList, ui.RowOf(kList, 1, "WH-OLD"), 0);
                       // After checking WH-OLD (id 3), the search narrows to WH-BJ, which is then
                       // checked at row 0. The search for 仓 brings back all five names, and both
                       // checks survive the filtering.
                       ui.Type("edtSearch", QStringLiteral("北京"));
                       ui.Click("btnSearch");
                       EXPECT_EQ(ui.Column(kList, 1), Texts{"WH-BJ"});
                       ui.ToggleCheck(kList, 0, 0);
                       ui.Type("edtSearch", QStringLiteral("仓"));
                       ui.Click("btnSearch");
                       // the checks made before the searches are still there
                       EXPECT_EQ(ui.Column(kList, 1).size(), 5u);
                       ui.Click("btnOK");
                   }),
              "3,4");

    EXPECT_EQ(Pick(0, true,
                   [](PickerDriver &ui) {
                       // A plain row click checks nothing, so OK falls back to the current row, id
                       // 4.
                       ui.ClickRow(kList, ui.RowOf(kList, 1, "WH-BJ"), 2);
                       ui.Click("btnOK");
                   }),
              "4");

    EXPECT_EQ(Pick(0, true,
                   [](PickerDriver &ui) {
                       // Check-all in mode 0 covers only the listed warehouses, so the disabled id
                       // 3 is left out.
                       ui.Click("btnCheckAll");
                       ui.Click("btnOK");
                   }),
              "1,2,4,5");

    EXPECT_EQ(Pick(0, true,
                   [](PickerDriver &ui) {
                       ui.Click("btnCheckAll");
                       // After check-all then check-none nothing is checked, so the current row,
                       // WH-SH, gives "1".
                       ui.Click("btnCheckNone");
                       ui.ClickRow(kList, ui.RowOf(kList, 1, "WH-SH"), 2);
                       ui.Click("btnOK");
                   }),
              "1");

    EXPECT_EQ(Pick(0, true,
                   [](PickerDriver &ui) {
                       ui.Click("btnCheckAll");
                       // Cancel returns nothing, even with every box checked.
                       ui.Click("btnCancel");
                   }),
              "");
}

// The search finds number, name or remark containing the typed text taken literally: quotes,
// backslashes and LIKE wildcards are only characters; an empty result leaves OK asking for a pick.
TEST_F(SelWareHouseTest, SearchTakesTheTypedTextLiterally)
{
    // "wh-s" finding WH-SH shows the match ignores ASCII case. "0%" must not also find "10 0", and
    // "_" must find nothing. "旧仓" finds nothing because mode 0 hides the disabled warehouse. An
    // empty text brings back the full list.
    const std::vector<std::pair<QString, Texts>> cases = {
        {QStringLiteral("wh-s"), {"WH-SH"}},
        {QStringLiteral("华南"), {"WH-GZ"}},
        {QStringLiteral("浦东"), {"WH-SH"}},
        {QStringLiteral("O'Neil\\北"), {"WH-BJ"}},
        {QStringLiteral("0%"), {"WH-GZ"}},
        {QStringLiteral("_"), {}},
        {QStringLiteral("旧仓"), {}},
        {QString(), {"WH-CD", "WH-SH", "WH-GZ", "WH-BJ"}},
    };
    EXPECT_EQ(Pick(0, false,
                   [&](PickerDriver &ui) {
                       // All cases run in one open dialog, and each search replaces the previous
                       // filter.
                       for (const auto &[typed, numbers] : cases) {
                           SCOPED_TRACE(typed.toStdString());
                           ui.Type("edtSearch", typed);
                           ui.Click("btnSearch");
                           EXPECT_EQ(ui.Column(kList, 0), numbers);
                       }
                       ui.Type("edtSearch", QStringLiteral("没有这个仓"));
                       ui.Click("btnSearch");
                       // With no row to pick, OK only shows kPickFirst; Cancel then closes the
                       // picker, and Pick returns an empty text.
                       ui.Click("btnOK");
                       EXPECT_EQ(m_interaction->MessageTexts(), Texts{TForm_selWareHouse::kPickFirst});
                       ui.Click("btnCancel");
                   }),
              "");
}

} // namespace
} // namespace orva::test
