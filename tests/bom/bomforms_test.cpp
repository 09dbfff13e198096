/*
 * Drives the BOM list form and its dialogs through widgets found by object name, while the
 * scripted interaction records messages, answers questions and runs modal dialogs. Each test
 * builds data through the fixture, opens the form as menu 2019, then clicks buttons or triggers
 * actions. It checks the recorded messages, the list rows and the database. A modal script must be
 * registered with OnModal before the click that opens the dialog. A message answer must be queued
 * before the click that asks the question.
 */
#include "bomfixture.h"

#include "goods/bomdetailtabs.h"
#include "goods/bomlistform.h"
#include "goods/bomliststore.h"
#include "goods/formulaeditform.h"
#include "listview/commonlistview.h"
#include "controls/listpager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    // An ASSERT in a void helper returns from the helper only. The test keeps running, so its
    // later checks also report the missing widget.
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->setText(QString::fromStdString(text));
    // setText alone emits no editingFinished. Emitting it runs what the dialog does when the field
    // is left, such as filling the goods name from the number typed in the material editor.
    emit line->editingFinished();
}

void Trigger(QWidget &form, const char *action)
{
    auto *found = form.findChild<QAction *>(action);
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

class BomFormsTest : public BomFixture
{
protected:
    std::unique_ptr<TForm_BomList> Open()
    {
        // The unique_ptr owns the form and deletes it when the test ends. A null pointer means
        // menu 2019 did not yield a TForm_BomList.
        std::unique_ptr<TForm_BomList> form(dynamic_cast<TForm_BomList *>(queryMenuForm(2019)));
        EXPECT_NE(form, nullptr);
        return form;
    }
    static Texts Names(TForm_BomList &form)
    {
        Texts names;
        for (int row = 0; row < form.List().RowCount(); ++row)
            names.push_back(form.List().CellText(row, "ItemName"));
        return names;
    }
    static void Select(TForm_BomList &form, long long id)
    {
        // The row is found by the id's text. Making it lvBom's current index is what the tab and
        // delete buttons act on, as the deleting test shows.
        const int row = form.List().FindRow(std::to_string(id));
        ASSERT_GE(row, 0) << id;
        auto *view = form.findChild<QTreeView *>("lvBom");
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    // Runs the next modal dialog with the script; the dialog's result is returned.
    void OnModal(std::function<void(QDialog &)> script)
    {
        m_interaction->OnModal([script](QDialog &dialog) {
            script(dialog);
            // A dialog the script left open is rejected, so the modal call returns instead of
            // waiting. A dialog the script closed keeps its own result.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }
};

TEST_F(BomFormsTest, ListSearchesWithItsMessagesAndHidesDisabledItems)
{
    const long long cup = AddItem("保温杯礼盒");
    AddItem("停用的项目");
    // The item is disabled straight in the table, so the form must hide it when it opens.
    exec("update G_Cfg_BOMList set bBlockUp=1 where ItemName='停用的项目'");
    AddProduct(cup, "G0002", "", "1");
    auto form = Open();
    EXPECT_EQ(Names(*form), Texts{"保温杯礼盒"});
    EXPECT_EQ(form->Details().Products().RowCount(), 1);
    EXPECT_EQ(form->Details().Products().CellText(0, "GoodsNO"), "G0002");

    // Each case sets a cbbSearchType index and a keyword. Kind 0 refuses the non-number "abc", and
    // kind 1 refuses a blank keyword. In both cases the list stays as it was. With G0002, kind 3
    // keeps the item holding that product and kind 5 drops it. Kind 1 with part of the disabled
    // name finds nothing while disabled items are hidden.
    struct Case
    {
        int kind;
        const char *keyword;
        const char *message;
        Texts names;
    } cases[] = {
        {0, "abc", "请输入有效的数字编号查询！", {"保温杯礼盒"}},
        {1, " ", "请输入有效的关键词！", {"保温杯礼盒"}},
        {3, "G0002", "", {"保温杯礼盒"}},
        {5, "G0002", "", {}},
        {1, "停用", "", {}},
    };
    for (const Case &c : cases) {
        form->findChild<QComboBox *>("cbbSearchType")->setCurrentIndex(c.kind);
        Type(*form, "edtSearch", c.keyword);
        // Messages are cleared before every click, so each case sees only what its own search
        // raised.
        m_interaction->ClearMessages();
        Click(*form, "btnSearch");
        EXPECT_EQ(m_interaction->MessageTexts(), c.message[0] ? Texts{c.message} : Texts{}) << c.keyword;
        EXPECT_EQ(Names(*form), c.names) << c.keyword;
    }
    // Checking the box reruns the last search (kind 1 on the disabled name) with disabled items
    // included, so only that item shows. Both the box and the search index 1 are stored in
    // LocalCfg.
    form->findChild<QCheckBox *>("chkShowBlockUp")->setChecked(true);
    EXPECT_EQ(Names(*form), Texts{"停用的项目"});
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey='BomList_ShowBlockupBom'"), "1");
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey='BOMList_SelIndex'"), "1");
}

TEST_F(BomFormsTest, ProducibleQuantityFillsItsColumn)
{
    const long long a = AddItem("A");
    AddMaterial(a, "G0002", "", "2");
    // A needs 2 of G0002 per unit. The 9 held in warehouse 901 give 9/2 rounded down, which is 4.
    // The 90 held in warehouse 903 (type 2) are not counted. B's zero quantity gives 0, and C has
    // no materials yet also appears as 0 in the form's map.
    Stock(901, 2, 0, "9");
    Stock(903, 2, 0, "90");
    const long long b = AddItem("B");
    AddMaterial(b, "G0003", "", "0");
    const long long c = AddItem("C");
    auto form = Open();
    Click(*form, "btnProducible");
    const std::map<long long, long long> expected{{a, 4}, {b, 0}, {c, 0}};
    EXPECT_EQ(form->Producible(), expected);
    const int row = form->List().FindRow(std::to_string(a));
    EXPECT_EQ(form->List().CellText(row, "PCount"), "4");
}

TEST_F(BomFormsTest, TheItemEditorSavesThenStartsTheNextItem)
{
    auto form = Open();
    // The first save has an empty name and raises the only message. After a successful save the
    // button turns into a new-item button, and clicking it clears the name for the next item.
    // Cancel then closes the dialog after the second save.
    OnModal([](QDialog &editor) {
        Click(editor, "btnSave"); // empty name
        Type(editor, "edtItemName", "新加工项目");
        Type(editor, "edtOrderPos", "3");
        Click(editor, "btnSave");
        EXPECT_EQ(editor.findChild<QPushButton *>("btnSave")->text(), QStringLiteral("新建[&N]"));
        Click(editor, "btnSave");
        EXPECT_EQ(editor.findChild<QLineEdit *>("edtItemName")->text(), QString());
        Type(editor, "edtItemName", "第二个项目");
        Click(editor, "btnSave");
        Click(editor, "btnCancel");
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"名称不能为空！"});
    EXPECT_EQ(Names(*form), (Texts{"第二个项目", "新加工项目"}));
    EXPECT_EQ(scalar("select OrderPos from G_Cfg_BOMList where ItemName='新加工项目'"), "3");
}

TEST_F(BomFormsTest, TabButtonsNeedASelectionAndTheMaterialEditorChecks)
{
    auto form = Open();
    m_interaction->ClearMessages();
    // Every button is clicked with no item selected. The expected texts match the buttons one to
    // one: btnEdit has its own wording, and the three tab delete buttons each name what they would
    // delete.
    for (const char *button : {"btnMaterialNew", "btnMaterialEdit", "btnProductNew", "btnParamEdit", "btnEdit",
                               "btnDelete", "btnMaterialDelete", "btnProductDelete", "btnParamDelete"})
        Click(*form, button);
    EXPECT_EQ(m_interaction->MessageTexts(),
              (Texts{"请先选择一条BOM表记录！", "请先选择一条BOM表记录！", "请先选择一条BOM表记录！",
                     "请先选择一条BOM表记录！", "请选择要修改的条目！", "请先选择一条BOM表记录！",
                     "请选择要删除的原材料条目！", "请选择要删除的输出产品条目！", "请选择要删除的定制参数！"}));

    const long long id = AddItem("杯子加工");
    // The item was added after the form opened, so the list is refreshed before Select can find
    // its row.
    Trigger(*form, "actRefresh");
    Select(*form, id);
    m_interaction->ClearMessages();
    // The empty number and the count -1 raise the two expected messages. Typing G0001 fills the
    // goods name when editing finishes. The count 2 is then saved.
    OnModal([](QDialog &editor) {
        Click(editor, "btnSave");
        Type(editor, "edtGoodsNo", "G0001");
        EXPECT_EQ(editor.findChild<QLineEdit *>("edtGoodsName")->text(), QStringLiteral("保温杯"));
        editor.findChild<QComboBox *>("cbbSpecName")->setCurrentText(QStringLiteral("白色"));
        Type(editor, "edtGoodsCount", "-1");
        Click(editor, "btnSave");
        Type(editor, "edtGoodsCount", "2");
        Click(editor, "btnSave");
    });
    Click(*form, "btnMaterialNew");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"编号不能为空！", "数量格式不正确或数量小于0，请重新输入！"}));
    EXPECT_EQ(form->Details().Materials().RowCount(), 1);
    // Row 0 of the log tab holds the material entry, not the earlier creation entry, so the tab
    // lists the newest entry first.
    EXPECT_EQ(form->Details().Log().CellText(0, "LogDetail"), "输入原材料：新增货品编号G0001(白色),单位：个,数量(固定)：2");
}

TEST_F(BomFormsTest, DeletingFromTheListAsksAndRemovesTheItem)
{
    const long long keep = AddItem("保留项目");
    const long long drop = AddItem("删除项目");
    AddMaterial(drop, "G0002", "", "1");
    auto form = Open();
    Select(*form, drop);
    // The delete confirmation is asked during the click, so its Yes answer is queued before the
    // click. The item's material row goes with it.
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    EXPECT_EQ(Names(*form), Texts{"保留项目"});
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom"), "0");
    EXPECT_GE(keep, 1);
}

TEST_F(BomFormsTest, BatchAddOverCheckedItemsRefusesACustomOne)
{
    const long long plain = AddItem("普通项目");
    const long long custom = AddItem("定制项目", true);
    auto form = Open();
    // With no item checked the action refuses before any editor opens, so no modal script is
    // registered yet.
    Trigger(*form, "actBatchAddMaterial");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "请先选择BOM表再操作！");
    form->List().SetChecked(form->List().FindRow(std::to_string(plain)), true);
    form->List().SetChecked(form->List().FindRow(std::to_string(custom)), true);
    OnModal([](QDialog &editor) {
        Type(editor, "edtGoodsNo", "G0003");
        Type(editor, "edtGoodsCount", "1");
        Click(editor, "btnSave");
    });
    // One checked item is custom, so the whole batch is refused after the editor is filled.
    // Nothing reaches G_P_BOMFrom, not even for the plain item.
    Trigger(*form, "actBatchAddMaterial");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "不支持定制项目操作批量新增输入原材料！");
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom"), "0");
}

TEST_F(BomFormsTest, BatchDeleteAsksThenRemovesTheLineFromCheckedItems)
{
    const long long a = AddItem("甲项目");
    const long long b = AddItem("乙项目");
    const long long c = AddItem("丙项目");
    for (const long long id : {a, b, c})
        AddMaterial(id, "G0001", "黑色", "1");
    auto form = Open();
    form->List().SetChecked(form->List().FindRow(std::to_string(a)), true);
    form->List().SetChecked(form->List().FindRow(std::to_string(b)), true);
    // The editor here only names the line to delete, so no count is typed. The same script serves
    // both attempts.
    const auto pick = [](QDialog &editor) {
        Type(editor, "edtGoodsNo", "G0001");
        editor.findChild<QComboBox *>("cbbSpecName")->setCurrentText(QStringLiteral("黑色"));
        Click(editor, "btnSave"); // no quantity needed to name the line
    };
    OnModal(pick);
    // A Cancel answer leaves all three lines. Ok then removes the line from the checked items a
    // and b only, so c's line remains.
    m_interaction->QueueAnswer(MessageAnswer::Cancel);
    Trigger(*form, "actBatchDeleteMaterial");
    EXPECT_EQ(m_interaction->MessageTexts().back(), "确定删除所选BOM中编号为G0001，规格为黑色的输入原材料吗？");
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom"), "3");
    OnModal(pick);
    m_interaction->QueueAnswer(MessageAnswer::Ok);
    Trigger(*form, "actBatchDeleteMaterial");
    EXPECT_EQ(scalar("select group_concat(BOMID) from G_P_BOMFrom"), std::to_string(c));
}

TEST_F(BomFormsTest, OperationsPickABomAndEditAMaterial)
{
    const long long id = AddItem("礼盒加工");
    AddProduct(id, "G0001", "黑色", "1");
    // The picker is accepted on its current row. SelectBomDetail returns 1 and fills the item's id
    // and its only product's name, spec and unit.
    OnModal([](QDialog &picker) { Click(picker, "btnOK"); });
    std::string bomNo, goodsName, goodsSpec, unit;
    EXPECT_EQ(module()->SelectBomDetail(&application(), bomNo, goodsName, goodsSpec, unit), 1);
    EXPECT_EQ(bomNo, std::to_string(id));
    EXPECT_EQ(goodsName, "保温杯");
    EXPECT_EQ(goodsSpec, "黑色");
    EXPECT_EQ(unit, "个");

    // With true passed, the editor fixes the goods: the number is read-only and the picker
    // disabled. Only the count can change, and it is written back into values (index 3) without
    // storing any row.
    OnModal([](QDialog &editor) {
        EXPECT_TRUE(editor.findChild<QLineEdit *>("edtGoodsNo")->isReadOnly());
        EXPECT_FALSE(editor.findChild<QPushButton *>("btnSelectGoods")->isEnabled());
        Type(editor, "edtGoodsCount", "5");
        Click(editor, "btnSave");
    });
    std::vector<std::string> values{"G0001", "白色", "个", "2", "0", "", "备注"};
    EXPECT_TRUE(module()->EditBomMaterial(&application(), values, true));
    EXPECT_EQ(values, (std::vector<std::string>{"G0001", "白色", "个", "5", "0", "", "备注"}));
    EXPECT_EQ(scalar("select count(*) from G_P_BOMFrom"), "0");
}

TEST_F(BomFormsTest, TheCommissionFormulaFormChecksBeforeHandingBack)
{
    // The formula form is built directly with a formula naming a field that commission formulas do
    // not allow. OK reports the first bad character and leaves the dialog not accepted.
    TForm_FormulaEdit form(nullptr, "{长度}*2");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("编辑提成公式"));
    Click(form, "btnOK");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"您输入的提成公式含有非法字符【长】，请重新输入！"});
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.findChild<QPlainTextEdit *>("memFormula")->setPlainText(QStringLiteral("{业务员}*{毛利}*0.1"));
    Click(form, "btnOK");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Formula(), "{业务员}*{毛利}*0.1");
}

TEST_F(BomFormsTest, ThePriceFormulaFormOffersNumericParametersOnly)
{
    const long long id = AddItem("定制尺寸", true);
    // Format 1 lists as numeric and format 0 does not. Only numeric parameters may appear in the
    // price formula.
    for (const auto &[name, format] : {std::pair<const char *, int>{"长度", 1}, {"刻字", 0}}) {
        bom::Parameter p;
        p.bomId = id;
        p.name = name;
        p.fieldFormat = format;
        std::optional<bom::Problem> problem;
        bom::SaveParameter(p, problem);
    }
    auto form = Open();
    Select(*form, id);
    OnModal([](QDialog &editor) {
        auto *memo = editor.findChild<QPlainTextEdit *>("memFormula");
        memo->setPlainText(QStringLiteral("{刻字}*2"));
        // The first OK names the non-numeric parameter's first character. The second is accepted,
        // stored unchanged and shown in memPriceExpr.
        Click(editor, "btnOK");
        memo->setPlainText(QStringLiteral("{原料成本}+{长度}*2"));
        Click(editor, "btnOK");
    });
    Click(*form, "btnFormulaEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{"您输入的公式含有非法字符【刻】，请重新输入！"});
    EXPECT_EQ(scalar("select PriceExpr from G_Cfg_BOMList where BOMID=" + std::to_string(id)), "{原料成本}+{长度}*2");
    EXPECT_EQ(form->findChild<QPlainTextEdit *>("memPriceExpr")->toPlainText(), QStringLiteral("{原料成本}+{长度}*2"));
    EXPECT_EQ(form->Details().Parameters().CellText(0, "FieldFormat"), "数值");
}

} // namespace
} // namespace orva::test
