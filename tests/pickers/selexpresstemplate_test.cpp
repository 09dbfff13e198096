/*
 * Drives the express-template picker the way the host opens it, through SelectExpressTemplate
 * (operation 15) and SelectExpressTemplate2 (operation 44). Each check first registers an OnModal
 * handler with the ScriptedInteraction, then calls the module operation, which blocks in the modal
 * dialog until the handler runs. The handler checks the dialog's name, title, owner and listed
 * names, drives it through PickerDriver, and hands back dialog.result() as the modal outcome. The
 * listed templates come from the local store, filled through SavePrintTemplate.
 */
#include "pickers/form_selexpresstemplate.h"
#include "pickers/printtemplatestore.h"

#include "pickerdriver.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orva::test {
namespace {

constexpr const char *kList = "lvTemplate";

class SelExpressTemplateTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // A fresh ScriptedInteraction per test, so neither handlers nor recorded message texts
        // carry over between tests.
        m_interaction = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        // Released before the host fixture is torn down, the reverse of the SetUp order.
        m_interaction.reset();
        HostFixture::TearDown();
    }
    void SaveSamples()
    {
        // Three templates of kind 快递单 and one of kind 发货单; 通用快递单 has an empty company, so it stays
        // when any company is asked for. The expected lists follow code-point order of the names:
        // 发 < 中 < 通 < 顺.
        SavePrintTemplate({"顺丰热敏", "快递单", "顺丰速运", "sf", ""});
        SavePrintTemplate({"通用快递单", "快递单", "", "any", ""});
        SavePrintTemplate({"中通一联", "快递单", "中通快递", "zto", ""});
        SavePrintTemplate({"发货清单", "发货单", "", "list", ""});
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The picker as the host opens it (operations 15 and 44), driven as a user: what it lists for the
// host's three texts and what it returns for each way of leaving it.
TEST_F(SelExpressTemplateTest, PicksCancelsAndNarrowsAsTheHostAsks)
{
    SaveSamples();
    using Names = std::vector<std::string>;
    struct Case
    {
        const char *what;
        int slot; // 15 or 44
        // The host's three texts: an empty kind lists every kind, and current preselects that
        // name.
        std::string kind, company, current;
        // Column 0 as the picker opens, checked before act runs.
        Names listed;
        std::function<void(PickerDriver &)> act;
        std::string returned;
    };
    const std::vector<Case> cases = {
        {"click a row, OK", 15, "快递单", "", "", {"中通一联", "通用快递单", "顺丰热敏"},
         [](PickerDriver &ui) {
             // RowOf finds the row by its name, so the case does not depend on row order; a click
             // in column 1 selects the whole row.
             ui.ClickRow(kList, ui.RowOf(kList, 0, "通用快递单"), 1);
             ui.Click("btnOK");
         },
         "通用快递单"},
        {"double click", 44, "", "", "", {"发货清单", "中通一联", "通用快递单", "顺丰热敏"},
         [](PickerDriver &ui) { ui.ClickRow(kList, ui.RowOf(kList, 0, "发货清单"), 0, true); }, "发货清单"},
        {"company keeps templates for any company; current preselected", 15, "快递单", "顺丰速运", "顺丰热敏",
         {"通用快递单", "顺丰热敏"},
         [](PickerDriver &ui) {
             // With company 顺丰速运, 中通一联 drops out and the company-less 通用快递单 stays.
             EXPECT_EQ(ui.Hint(), "模板类型：快递单；物流公司：顺丰速运（含通用模板）");
             // OK with no click returns 顺丰热敏, because current preselected it.
             ui.Click("btnOK");
         },
         "顺丰热敏"},
        {"search, then pick", 44, "快递单", "", "",
         {"中通一联", "通用快递单", "顺丰热敏"},
         [](PickerDriver &ui) {
             ui.Type("edtSearch", QStringLiteral("中通"));
             ui.Click("btnSearch");
             // The search keeps only names containing 中通, which leaves that row at index 0.
             EXPECT_EQ(ui.Column(kList, 0), Names{"中通一联"});
             ui.ClickRow(kList, 0, 0);
             ui.Click("btnOK");
         },
         "中通一联"},
        {"cancel after choosing", 15, "", "", "顺丰热敏", {"发货清单", "中通一联", "通用快递单", "顺丰热敏"},
         [](PickerDriver &ui) {
             ui.ClickRow(kList, 0, 0);
             // Cancel discards the click and returns an empty text, even though current named a
             // template.
             ui.Click("btnCancel");
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The handler must be registered before the module call, because that call blocks inside
        // the modal; it captures c by reference.
        m_interaction->OnModal([&](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), "TForm_SelExpressTemplate");
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择模板"));
            EXPECT_EQ(dialog.parentWidget(), application().OwnerWidget());
            PickerDriver ui(dialog);
            EXPECT_EQ(ui.Column(kList, 0), c.listed);
            c.act(ui);
            return dialog.result();
        });
        // Both slots take the same three texts and must behave alike.
        const std::string returned = c.slot == 15
                                         ? module()->SelectExpressTemplate(&application(), c.kind, c.company, c.current)
                                         : module()->SelectExpressTemplate2(&application(), c.kind, c.company, c.current);
        EXPECT_EQ(returned, c.returned);
    }
    EXPECT_TRUE(m_interaction->MessageTexts().empty());
}

// On a workstation without the template table the list is empty and says why; OK with nothing to
// pick asks for a pick and leaves the picker open; nothing is created by looking.
TEST_F(SelExpressTemplateTest, WithoutTemplatesTheListIsEmptyWithAHint)
{
    // SaveSamples has not run yet, so the PrintTemplate table does not exist.
    m_interaction->OnModal([&](QDialog &dialog) {
        PickerDriver ui(dialog);
        EXPECT_TRUE(ui.Column(kList, 0).empty());
        EXPECT_EQ(ui.Hint(), TForm_SelExpressTemplate::kNoTableHint);
        ui.Click("btnOK");
        // OK with an empty list only shows kPickFirst; the dialog stays open until Cancel.
        EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{TForm_SelExpressTemplate::kPickFirst});
        EXPECT_TRUE(dialog.isVisible());
        ui.Click("btnCancel");
        return dialog.result();
    });
    EXPECT_EQ(module()->SelectExpressTemplate(&application(), "快递单", "", ""), "");
    // Opening the picker must not create the table.
    EXPECT_FALSE(PrintTemplateTableExists());

    // A table whose templates all miss the conditions says that instead.
    SaveSamples();
    m_interaction->OnModal([&](QDialog &dialog) {
        PickerDriver ui(dialog);
        EXPECT_TRUE(ui.Column(kList, 0).empty());
        // Kind 标签 matches none of the samples, so the hint changes from kNoTableHint to
        // kNoMatchHint.
        EXPECT_EQ(ui.Hint(), TForm_SelExpressTemplate::kNoMatchHint);
        ui.Click("btnCancel");
        return dialog.result();
    });
    EXPECT_EQ(module()->SelectExpressTemplate2(&application(), "标签", "", ""), "");
}

} // namespace
} // namespace orva::test
