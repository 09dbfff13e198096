/*
 * Tests for self-send address templates. They cover the store's field checks and save, the list
 * form and its modal editor driven by widget names, the unique company key, deletion, and the menu
 * entry. The fixture seeds two logistics companies. The editor is scripted through OnModal: fields
 * are filled, save is clicked, and the dialog is rejected if the save left it open.
 */
#include "logistics/form_selfsndaddresstemplate.h"
#include "logistics/form_selfsndaddresstemplateedit.h"
#include "logistics/selfsndaddresstemplatestore.h"
#include "controls/qmadvanceddbcomboboxex.h"
#include "listview/commonlistview.h"

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orva::test {
namespace {

using Texts = std::vector<std::string>;

// ASSERT inside a void helper only returns from the helper; the calling test continues.
void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

// Selecting all and deleting before inserting replaces any prefilled text, as found in the edit
// dialog, instead of appending to it.
void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->selectAll();
    line->del();
    line->insert(QString::fromStdString(text));
}

// Picks the item whose text equals the given one. Setting the index fires the box's change
// handling, which is what lets the next level be chosen afterwards.
void Choose(QWidget &form, const char *combo, const std::string &text)
{
    auto *box = form.findChild<QComboBox *>(combo);
    ASSERT_NE(box, nullptr) << combo;
    const int index = box->findText(QString::fromStdString(text));
    ASSERT_GE(index, 0) << combo << " has no " << text;
    box->setCurrentIndex(index);
}

// Passes every check: company 1 exists, the mobile is 11 digits starting with 1, and the landline
// may stay empty.
SelfSndAddressTemplate ValidTemplate()
{
    SelfSndAddressTemplate item;
    item.transferLogisticId = 1;
    item.linkman = "王仓管";
    item.tel = "13800138000";
    item.province = "上海市";
    item.city = "市辖区";
    item.adr = "银城中路100号";
    return item;
}

class SelfSndTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("insert into G_Cfg_LogisticList(LogisticID,Name,LogisticCode,OrderPos) values "
             "(1,'德邦物流','DBL',1),(2,'邮政EMS','EMS',2)");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    std::unique_ptr<TfrmSelfSndAddressTemplate> Open()
    {
        auto form = std::make_unique<TfrmSelfSndAddressTemplate>(nullptr);
        form->FormShow();
        return form;
    }
    // The caption is read before filling. If save refused, the dialog is still visible, so it is
    // rejected to end the modal loop and its result is returned.
    void ScriptEditor(std::function<void(QDialog &)> fill, std::string *caption = nullptr)
    {
        m_interaction->OnModal([fill, caption](QDialog &dialog) {
            if (caption)
                *caption = dialog.windowTitle().toStdString();
            fill(dialog);
            Click(dialog, "btnSave");
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        });
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

// The telephone formats: a landline is 0, two or three digits, an optional hyphen and seven or
// eight digits; a mobile is 11 digits beginning with 1.
TEST_F(SelfSndTest, PhoneFormats)
{
    struct Case
    {
        const char *phone;
        const char *tel;
        const char *expected;
    };
    // Cases "bad/bad" and the empty-mobile row show that the landline is checked before the
    // mobile, and emptiness before the mobile's format.
    const Case cases[] = {
        {"0571-88881234", "13800138000", ""},
        {"057188881234", "13800138000", ""},
        {"010-1234567", "13800138000", ""},
        {"", "13800138000", ""},
        {"88881234", "13800138000", "中转仓地址中的固话格式不正确！"},
        {"0571-888812345", "13800138000", "中转仓地址中的固话格式不正确！"},
        {"05711-88881234", "13800138000", "中转仓地址中的固话格式不正确！"},
        {"0571--88881234", "13800138000", "中转仓地址中的固话格式不正确！"},
        {"1571-88881234", "13800138000", "中转仓地址中的固话格式不正确！"},
        {"0571-88881234", "", "手机不能为空！"},
        {"", "1380013800", "中转仓地址中的手机格式不正确！"},
        {"", "138001380001", "中转仓地址中的手机格式不正确！"},
        {"", "23800138000", "中转仓地址中的手机格式不正确！"},
        {"", "1380013800a", "中转仓地址中的手机格式不正确！"},
        {"bad", "bad", "中转仓地址中的固话格式不正确！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.tel);
        SelfSndAddressTemplate item = ValidTemplate();
        item.phone = c.phone;
        item.tel = c.tel;
        const auto problem = SelfSndAddressTemplateStore::Check(item);
        EXPECT_EQ(problem ? problem->message : std::string(), c.expected);
    }
}

// The other checks in their order.
TEST_F(SelfSndTest, SaveChecksInOrder)
{
    // Saved first so the "company taken" case finds company 1 already used. The earlier cases fail
    // before reaching that check, and the last one uses company 2.
    SelfSndAddressTemplateStore::Save(ValidTemplate());
    struct Case
    {
        const char *what;
        std::function<void(SelfSndAddressTemplate &)> change;
        std::string expected;
    };
    // Each case also breaks a field checked later, so the expected message proves the order. For
    // example, "no company" clears linkman too, yet the company message wins.
    const Case cases[] = {
        {"no company", [](SelfSndAddressTemplate &t) { t.transferLogisticId = 0; t.linkman = ""; }, "中转物流无效！"},
        {"unknown company", [](SelfSndAddressTemplate &t) { t.transferLogisticId = 9; }, "中转物流无效！"},
        {"no contact", [](SelfSndAddressTemplate &t) { t.linkman = " "; t.tel = ""; }, "联系人不能为空！"},
        {"no province", [](SelfSndAddressTemplate &t) { t.province = ""; t.city = ""; }, "州省不能为空！"},
        {"no city", [](SelfSndAddressTemplate &t) { t.city = ""; t.adr = ""; }, "区市不能为空！"},
        {"no address", [](SelfSndAddressTemplate &t) { t.adr = ""; }, "地址不能为空！"},
        {"company taken", [](SelfSndAddressTemplate &) {},
         "中转物流：德邦物流已存在地址模板，不能重复设置，如需设置请选择后修改！"},
        {"other company", [](SelfSndAddressTemplate &t) { t.transferLogisticId = 2; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SelfSndAddressTemplate item = ValidTemplate();
        c.change(item);
        const auto problem = SelfSndAddressTemplateStore::Check(item);
        EXPECT_EQ(problem ? problem->message : std::string(), c.expected);
    }
}

// A new template through the editor: company, contact, the address chosen level by level from
// the local address list; the list shows the joined address.
TEST_F(SelfSndTest, NewTemplateFromTheList)
{
    auto form = Open();
    std::string caption;
    ScriptEditor(
        [](QDialog &dialog) {
            dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbTransferLogistic")->SetKeyValue("1");
            Type(dialog, "edtLinkman", "王仓管");
            Type(dialog, "edtPhone", "021-58881234");
            Type(dialog, "edtTel", "13800138000");
            Choose(dialog, "cbbProvince", "上海市");
            Choose(dialog, "cbbCity", "市辖区");
            Choose(dialog, "cbbTown", "浦东新区");
            Choose(dialog, "cbbStreet", "陆家嘴街道");
            Type(dialog, "edtAdr", "银城中路100号");
            Type(dialog, "edtEmail", "zz@example.com");
            Type(dialog, "edtZip", "200120");
        },
        &caption);
    Click(*form, "btnNew");
    // No messages means the editor's save passed every check.
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(caption, "新建自寄地址模板");
    EXPECT_EQ(scalar("select concat_ws('|',transferlogisticID,linkman,phone,tel,province,city,town,street,adr,email,zip) "
                     "from g_cfg_transferAdrList"),
              "1|王仓管|021-58881234|13800138000|上海市|市辖区|浦东新区|陆家嘴街道|银城中路100号|zz@example.com|200120");
    ASSERT_EQ(form->List().RowCount(), 1);
    EXPECT_EQ(form->List().CellText(0, "name"), "德邦物流");
    // AdrText joins linkman and mobile with "，" and then the address parts with no separator.
    // Phone, email and zip are not shown.
    EXPECT_EQ(form->List().CellText(0, "AdrText"), "王仓管，13800138000，上海市市辖区浦东新区陆家嘴街道银城中路100号");
}

// A second template for a company is refused with the message; editing the first is accepted
// (its company cannot be changed there).
TEST_F(SelfSndTest, SecondTemplatePerCompanyRefusedEditAccepted)
{
    // The first template's billID is compared after editing.
    const long long first = SelfSndAddressTemplateStore::Save(ValidTemplate());
    auto form = Open();
    ScriptEditor([](QDialog &dialog) {
        dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbTransferLogistic")->SetKeyValue("1");
        Type(dialog, "edtLinkman", "李师傅");
        Type(dialog, "edtTel", "13900139000");
        Choose(dialog, "cbbProvince", "广东省");
        Choose(dialog, "cbbCity", "广州市");
        Type(dialog, "edtAdr", "机场路88号");
    });
    Click(*form, "btnNew");
    EXPECT_EQ(m_interaction->MessageTexts(),
              Texts{"中转物流：德邦物流已存在地址模板，不能重复设置，如需设置请选择后修改！"});
    EXPECT_EQ(scalar("select count(*) from g_cfg_transferAdrList"), "1");

    m_interaction->ClearMessages();
    std::string caption;
    bool companyFixed = false;
    ScriptEditor(
        [&companyFixed](QDialog &dialog) {
            // In edit mode the company combo is disabled and the saved city is already chosen.
            companyFixed = !dialog.findChild<TQmAdvancedDBComboBoxEx *>("cbbTransferLogistic")->isEnabled();
            EXPECT_EQ(dialog.findChild<QComboBox *>("cbbCity")->currentText().toStdString(), "市辖区");
            Type(dialog, "edtLinkman", "赵主管");
            Choose(dialog, "cbbTown", "黄浦区");
        },
        &caption);
    Click(*form, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), Texts{});
    EXPECT_EQ(caption, "编辑自寄地址模板");
    EXPECT_TRUE(companyFixed);
    // The edit updates the same row in place, so billID is unchanged.
    EXPECT_EQ(scalar("select concat_ws('|',billID,transferlogisticID,linkman,town) from g_cfg_transferAdrList"),
              std::to_string(first) + "|1|赵主管|黄浦区");
}

// The unique key refuses a second connection's template for the same company; a save that meets
// it says the same message as the check.
TEST_F(SelfSndTest, UniqueCompanyKey)
{
    SelfSndAddressTemplateStore::Save(ValidTemplate());
    // A direct insert fails on the unique key. A second save through the store throws with the
    // same message that the check gives.
    EXPECT_THROW(exec("insert into g_cfg_transferAdrList(transferlogisticID,linkman) values (1,'x')"), OrvaError);
    try {
        SelfSndAddressTemplateStore::Save(ValidTemplate());
        ADD_FAILURE() << "a second template was written";
    } catch (const OrvaError &error) {
        EXPECT_STREQ(error.what(), "中转物流：德邦物流已存在地址模板，不能重复设置，如需设置请选择后修改！");
    }
    EXPECT_EQ(scalar("select count(*) from g_cfg_transferAdrList"), "1");
}

// Deleting: nothing chosen is said; the ticked templates go. Editing without a choice is said.
TEST_F(SelfSndTest, DeleteAndNothingChosen)
{
    auto empty = Open();
    // With nothing ticked, delete and edit each only show their message.
    Click(*empty, "btnDelete");
    Click(*empty, "btnEdit");
    EXPECT_EQ(m_interaction->MessageTexts(), (Texts{"请选择要删除的自寄地址模板！", "请选择要修改的自寄地址模板！"}));

    SelfSndAddressTemplate second = ValidTemplate();
    second.transferLogisticId = 2;
    const long long a = SelfSndAddressTemplateStore::Save(ValidTemplate());
    const long long b = SelfSndAddressTemplateStore::Save(second);
    auto form = Open();
    ASSERT_EQ(form->List().RowCount(), 2);
    // Rows are found by billID text and ticked, and the queued Yes answers the delete
    // confirmation.
    form->List().SetChecked(form->List().FindRow(std::to_string(a)), true);
    form->List().SetChecked(form->List().FindRow(std::to_string(b)), true);
    m_interaction->QueueAnswer(MessageAnswer::Yes);
    Click(*form, "btnDelete");
    EXPECT_EQ(scalar("select count(*) from g_cfg_transferAdrList"), "0");
    EXPECT_EQ(form->List().RowCount(), 0);
}

// Menu 2077 opens the list as an MDI child; searching by company keeps its mode locally.
TEST_F(SelfSndTest, MenuOpensMdiChildAndSearchByCompany)
{
    SelfSndAddressTemplate second = ValidTemplate();
    second.transferLogisticId = 2;
    SelfSndAddressTemplateStore::Save(ValidTemplate());
    SelfSndAddressTemplateStore::Save(second);
    // The menu entry creates the form inside an MDI subwindow and loads both templates.
    QWidget *menu = queryMenuForm(2077);
    ASSERT_NE(menu, nullptr);
    auto *form = qobject_cast<TfrmSelfSndAddressTemplate *>(menu);
    ASSERT_NE(form, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow *>(form->parentWidget()), nullptr);
    EXPECT_EQ(form->List().RowCount(), 2);
    // Index 0 searches by company name, so "EMS" matches only 邮政EMS. The chosen index is kept in
    // local config.
    form->findChild<QComboBox *>("cbbSearchType")->setCurrentIndex(0);
    Type(*form, "edtSearch", "EMS");
    Click(*form, "btnSearch");
    ASSERT_EQ(form->List().RowCount(), 1);
    EXPECT_EQ(form->List().CellText(0, "name"), "邮政EMS");
    EXPECT_EQ(localScalar("select CfgValue from LocalCfg where CfgKey = 'SelfSndAddressTempLate_SelIndex'"), "0");
}

} // namespace
} // namespace orva::test
