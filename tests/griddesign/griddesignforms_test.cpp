/*
 * Drives the three grid-designer dialogs through their real widgets and checks the layout rows
 * they store. A test either opens TForm_GridDesign directly, or goes through ShowGridDesign,
 * ShowGridDesign2 or a module operation. In the second case the modal dialog is handed to
 * ScriptedInteraction, which runs the test's script against it and records the dialogs, messages
 * and shell opens. Every test starts from the fixture catalogue plus the operator's own two-row
 * layout 工号,姓名 from SetUp. Results are read back with serverCaptions and localCaptions.
 */
#include "griddesignfixture.h"

#include "listview/form_griddesign.h"
#include "listview/form_griddesign2.h"
#include "listview/form_stringgriddesign.h"
#include "orva/error.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace orva::test {
namespace {

class GridDesignFormTest : public GridDesignTest
{
protected:
    void SetUp() override
    {
        GridDesignTest::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        // Seeds the session operator's own layout, so each designer starts with 工号,姓名 chosen and
        // those two fields missing from lvSource.
        exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth) VALUES "
             "('员工目录','测试员',0,'StaffNO','工号',60),('员工目录','测试员',1,'StaffName','姓名',100)");
    }
    void TearDown() override
    {
        // Released before the host fixture's teardown, the reverse of the SetUp order.
        m_interaction.reset();
        GridDesignTest::TearDown();
    }

    // Records a failure naming the widget and returns null when it is absent; click and entries
    // tolerate that null.
    template<typename T = QWidget>
    static T *child(QWidget *parent, const char *name)
    {
        T *found = parent->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget *parent, const char *name)
    {
        if (auto *button = child<QPushButton>(parent, name))
            QTest::mouseClick(button, Qt::LeftButton);
        // Lets queued signal handlers, such as a list refresh after a move, run before the test
        // inspects the lists.
        QApplication::processEvents();
    }
    // Matches column 0 text exactly and returns the first match; a miss records a failure and
    // yields null.
    static QTreeWidgetItem *itemOf(QTreeWidget *list, const QString &caption)
    {
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(0) == caption)
                return list->topLevelItem(row);
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return nullptr;
    }
    // Clicks (or double-clicks) an entry of a list where the user sees it.
    static void clickItem(QWidget *form, const char *list, const QString &caption, bool twice = false)
    {
        auto *view = child<QTreeWidget>(form, list);
        // Pending events are processed first so that a list refilled by the previous action is
        // searched in its current state.
        QApplication::processEvents();
        QTreeWidgetItem *item = itemOf(view, caption);
        if (!item)
            return;
        // visualItemRect is only inside the viewport for a visible item, so an item scrolled out
        // of view has to be brought in or the click lands elsewhere.
        view->scrollToItem(item);
        const QPoint at = view->visualItemRect(item).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        // A double click is sent after the single click, so the item is selected before the
        // double-click action runs on it.
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Comma-joined column 0 captions from top to bottom; an empty string when the list is missing
    // or empty.
    static std::string entries(QWidget *form, const char *list)
    {
        auto *view = child<QTreeWidget>(form, list);
        std::string text;
        for (int row = 0; view && row < view->topLevelItemCount(); ++row)
            text += (row ? "," : "") + view->topLevelItem(row)->text(0).toStdString();
        return text;
    }
    // The scripts return dialog.result(), so the value of ShowGridDesign follows whether btnOK
    // accepted the dialog.
    void driveModal(std::function<int(QDialog &)> steps) { m_interaction->OnModal(std::move(steps)); }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST_F(GridDesignFormTest, DialogShowsTheCaptionsOfAColumnDesigner)
{
    TForm_GridDesign form(nullptr, kGrid, kTable);
    // FormShow fills both lists from the model without showing the dialog.
    form.FormShow();
    EXPECT_EQ(form.windowTitle().toStdString(), "列配置");
    EXPECT_EQ(child<QLabel>(&form, "lblNote")->text().toStdString(),
              "列宽可以在显示表格中拉拽调整后点右键菜单“保存表格布局”中保存。");
    EXPECT_EQ(child<QGroupBox>(&form, "gbSource")->title().toStdString(), " 备选列 ");
    EXPECT_EQ(child<QGroupBox>(&form, "gbDest")->title().toStdString(), " 已选列 ");
    EXPECT_EQ(child<QTreeWidget>(&form, "lvSource")->toolTip().toStdString(), "双击添加已选列");
    EXPECT_EQ(child<QTreeWidget>(&form, "lvDest")->toolTip().toStdString(), "双击移除已选列");
    const struct
    {
        const char *name, *caption;
    } buttons[] = {{"btnAdd", "添加->"}, {"btnDel", "<-移除"}, {"btnUp", "上移"},
                   {"btnDown", "下移"},  {"btnOK", "确定[&O]"}, {"btnCancel", "取消[&C]"}};
    for (const auto &button : buttons)
        EXPECT_EQ(child<QPushButton>(&form, button.name)->text().toStdString(), button.caption);
    QTreeWidgetItem *header = child<QTreeWidget>(&form, "lvDest")->headerItem();
    // The three header columns, joined, are caption, field and width.
    EXPECT_EQ(header->text(0).toStdString() + header->text(1).toStdString() + header->text(2).toStdString(), "列名字段宽度");
    EXPECT_EQ(entries(&form, "lvDest"), "工号,姓名");
    EXPECT_EQ(child<QTreeWidget>(&form, "lvDest")->topLevelItem(0)->text(2).toStdString(), "60");
    // 姓名 and 工号 are already chosen. 序列号 is left out because the serial-number switch is off, 薪资
    // belongs only to 其它目录, and 手机 belongs to another table.
    EXPECT_EQ(entries(&form, "lvSource"), "部门,入职日期,敏感信息");
}

TEST_F(GridDesignFormTest, OperatorDesignsHisLayoutAndSavesIt)
{
    driveModal([&](QDialog &dialog) {
        // A double click on a source entry appends it to the chosen list; a single click followed
        // by btnAdd does the same.
        clickItem(&dialog, "lvSource", "部门", true);
        EXPECT_EQ(entries(&dialog, "lvDest"), "工号,姓名,部门");
        EXPECT_EQ(entries(&dialog, "lvSource"), "入职日期,敏感信息");

        clickItem(&dialog, "lvSource", "敏感信息");
        click(&dialog, "btnAdd");
        EXPECT_EQ(entries(&dialog, "lvDest"), "工号,姓名,部门,敏感信息");

        clickItem(&dialog, "lvDest", "姓名");
        // 姓名 is mandatory (NeedField=1 in the catalogue), so removal only shows a message and
        // leaves the list unchanged.
        click(&dialog, "btnDel");
        EXPECT_EQ(m_interaction->MessageTexts(), std::vector<std::string>{"该列为必选列，不能移除！"});
        // A double click on a mandatory entry is refused the same way and adds a second message.
        clickItem(&dialog, "lvDest", "姓名", true);
        EXPECT_EQ(m_interaction->MessageTexts().size(), 2u);
        EXPECT_EQ(entries(&dialog, "lvDest"), "工号,姓名,部门,敏感信息");

        clickItem(&dialog, "lvDest", "工号", true);
        EXPECT_EQ(entries(&dialog, "lvDest"), "姓名,部门,敏感信息");
        // A removed field returns to lvSource in catalogue order: 工号 (recid 2) comes before 入职日期
        // (recid 4).
        EXPECT_EQ(entries(&dialog, "lvSource"), "工号,入职日期");

        clickItem(&dialog, "lvDest", "敏感信息");
        // 敏感信息 starts at index 3; the first two clicks move it to 1 and 0, and the third leaves it
        // at 0.
        click(&dialog, "btnUp");
        click(&dialog, "btnUp");
        click(&dialog, "btnUp"); // already at the top
        EXPECT_EQ(entries(&dialog, "lvDest"), "敏感信息,姓名,部门");
        clickItem(&dialog, "lvDest", "姓名");
        click(&dialog, "btnDown");
        click(&dialog, "btnDown"); // already at the bottom
        EXPECT_EQ(entries(&dialog, "lvDest"), "敏感信息,部门,姓名");

        click(&dialog, "btnOK");
        return dialog.result();
    });
    // Without the shared flag, the operator's own server rows and the workstation's DBGrid are
    // both written.
    EXPECT_TRUE(ShowGridDesign(nullptr, kGrid, kTable));
    EXPECT_EQ(m_interaction->ModalDialogs(), std::vector<std::string>{"Form_GridDesign"});
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), "敏感信息,部门,姓名");
    EXPECT_EQ(localCaptions("DBGrid"), "敏感信息,部门,姓名");
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", ""), "");
}

TEST_F(GridDesignFormTest, SharedDesignWritesOnlyTheSharedLayout)
{
    driveModal([&](QDialog &dialog) {
        clickItem(&dialog, "lvSource", "入职日期", true);
        click(&dialog, "btnOK");
        return dialog.result();
    });
    // The trailing true makes the save target the shared rows (Operator ''); the operator's own
    // rows stay as seeded.
    EXPECT_TRUE(ShowGridDesign(nullptr, kGrid, kTable, true));
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", ""), "工号,姓名,入职日期");
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), "工号,姓名");
}

TEST_F(GridDesignFormTest, CancelOrAFailedSaveKeepsTheLayout)
{
    // A 200-character FieldSource on 部门 cannot fit the column narrowed to 20, so the server
    // refuses the insert when btnOK saves.
    exec("UPDATE g_TableFieldIndex SET FieldSource=REPEAT('x',200) WHERE FieldName='DeptID'");
    exec("ALTER TABLE G_Cfg_DBGrid MODIFY FieldSource VARCHAR(20) NOT NULL DEFAULT ''");
    driveModal([&](QDialog &dialog) {
        clickItem(&dialog, "lvSource", "部门", true);
        click(&dialog, "btnOK");
        EXPECT_EQ(m_interaction->Messages().size(), 1u); // the server's refusal is shown
        // On a failed save the dialog stays open and unaccepted, so the user can still cancel or
        // retry.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        click(&dialog, "btnCancel");
        return dialog.result();
    });
    EXPECT_FALSE(ShowGridDesign(nullptr, kGrid, kTable));
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), "工号,姓名");
    // The local table is not written either, since the server save failed before it.
    EXPECT_EQ(localCaptions("DBGrid"), "");
}

// Form_GridDesign2 edits the list's shared rows and maps each entry's check state to bVisible.
TEST_F(GridDesignFormTest, FrameListDesignerKeepsAShownCheckPerColumn)
{
    // The frame's layout is the list's shared one; the operator's own rows stay untouched.
    exec("INSERT INTO G_Cfg_DBGrid (GridType,Operator,OrderPos,FieldName,FieldCaption,nWidth) VALUES "
         "('员工目录','',0,'StaffNO','工号',60),('员工目录','',1,'StaffName','姓名',100)");
    driveModal([&](QDialog &dialog) {
        auto *dest = child<QTreeWidget>(&dialog, "lvDest");
        EXPECT_EQ(entries(&dialog, "lvDest"), "工号,姓名");
        EXPECT_EQ(dest->topLevelItem(0)->checkState(0), Qt::Checked);
        dest->topLevelItem(0)->setCheckState(0, Qt::Unchecked); // the user unticks 工号
        clickItem(&dialog, "lvSource", "部门", true);
        click(&dialog, "btnOK");
        return dialog.result();
    });
    EXPECT_TRUE(ShowGridDesign2(nullptr, kGrid, kTable));
    EXPECT_EQ(m_interaction->ModalDialogs(), std::vector<std::string>{"Form_GridDesign2"});
    // 工号 was unticked, so it is stored with bVisible 0; 部门 is added ticked.
    EXPECT_EQ(scalar("select group_concat(concat(FieldCaption,':',bVisible,':',Operator) order by OrderPos) "
                     "from G_Cfg_DBGrid where GridType='员工目录' and Operator=''"),
              "工号:0:,姓名:1:,部门:1:");
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), "工号,姓名");
}

TEST_F(GridDesignFormTest, SearchBarAndFieldHelpInTheDesigner)
{
    exec("INSERT INTO g_cfg_dict (DictType,DictKey,DictValue,Reserved1) VALUES "
         "('GridDesign_FieldDescURL','DeptID','部门说明','https://help.example.com/dept'),"
         "('GridDesign_FieldDescURL','EntryDate','本地程序','file:///bin/sh')");
    TForm_GridDesign form(nullptr, kGrid, kTable);
    form.FormShow();
    // The form has to be shown for isVisible to report the label and dialog states, and for key
    // input to reach the widgets.
    form.show();
    auto *source = child<QTreeWidget>(&form, "lvSource");
    auto *help = child<QLabel>(&form, "lblFieldHelp");
    auto *field = child<QComboBox>(&form, "cbbField");
    // Choosing 字段 makes the search match field names (EntryDate, DeptID) rather than captions.
    field->setCurrentIndex(field->findText("字段"));
    auto *key = child<QLineEdit>(&form, "edtKey");
    // DATE finds EntryDate, so the match ignores case.
    QTest::keyClicks(key, "DATE");
    QTest::keyClick(key, Qt::Key_Return);
    ASSERT_NE(source->currentItem(), nullptr);
    EXPECT_EQ(source->currentItem()->text(0).toStdString(), "入职日期");
    // Enter searched only: the dialog is still open and nothing was saved.
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(localCaptions("DBGrid"), "");
    key->clear();
    // The surrounding spaces are ignored: dept still finds DeptID.
    QTest::keyClicks(key, "  dept ");
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(source->currentItem()->text(0).toStdString(), "部门");

    // The help label appears only for a field with a GridDesign_FieldDescURL dictionary row, and
    // it shows that row's text.
    EXPECT_TRUE(help->isVisible());
    EXPECT_NE(help->text().indexOf("部门说明"), -1);
    emit help->linkActivated(QStringLiteral("https://help.example.com/dept"));
    EXPECT_EQ(m_interaction->ShellOpened(), std::vector<std::string>{"https://help.example.com/dept"});

    clickItem(&form, "lvSource", "入职日期");
    EXPECT_TRUE(help->isVisible());
    // An address with a non-web scheme is not opened, so the record of opened addresses stays at
    // one.
    emit help->linkActivated(QStringLiteral("file:///bin/sh"));
    EXPECT_EQ(m_interaction->ShellOpened().size(), 1u); // only web addresses are opened

    clickItem(&form, "lvSource", "敏感信息");
    // 敏感信息 has no dictionary row, so the label is hidden.
    EXPECT_FALSE(help->isVisible());
}

TEST_F(GridDesignFormTest, ModuleOperationsOpenTheDesigners)
{
    driveModal([&](QDialog &dialog) {
        clickItem(&dialog, "lvSource", "部门", true);
        click(&dialog, "btnOK");
        return dialog.result();
    });
    // DesignGrid opens Form_GridDesign and saves to the operator's own rows, like ShowGridDesign.
    EXPECT_TRUE(module()->DesignGrid(&application(), kGrid, kTable));
    EXPECT_EQ(serverCaptions("G_Cfg_DBGrid", "Operator", "测试员"), "工号,姓名,部门");

    driveModal([&](QDialog &dialog) {
        // The string-grid designer is parented to the application's owner widget.
        EXPECT_EQ(dialog.parentWidget(), application().OwnerWidget());
        clickItem(&dialog, "lvSource", "姓名", true);
        click(&dialog, "btnOK");
        return dialog.result();
    });
    // The string grid has no stored or default layout here, so only 姓名 is chosen. Its rows go to
    // G_Cfg_DBStringGrid, keyed by LogUser.
    EXPECT_TRUE(module()->DesignStringGrid(&application(), kGrid, kTable));
    EXPECT_EQ(serverCaptions("G_Cfg_DBStringGrid", "LogUser", "测试员"), "姓名");

    driveModal([&](QDialog &dialog) {
        click(&dialog, "btnCancel");
        return dialog.result();
    });
    EXPECT_FALSE(module()->DesignStringGrid(&application(), kGrid, kTable));
    EXPECT_EQ(m_interaction->ModalDialogs(),
              (std::vector<std::string>{"Form_GridDesign", "Form_StringGridDesign", "Form_StringGridDesign"}));
}

TEST_F(GridDesignFormTest, RestrictedOperatorIsRefusedBeforeTheDesignerOpens)
{
    // Value 1 restricts the right; the refusal text is built from the catalogue entry's name and
    // group.
    limitRights({{2464, 1}});
    session().rightCatalogue = {{2464, "列配置", 1, "基础设置"}};
    const std::string refusal =
        "您被限制【列配置】的操作权限，可向管理员申请到“维护-权限配置-设置-基础设置”中去除该限制。    ";
    // Runs once for DesignGrid and once for DesignStringGrid; both must throw.
    for (int slot : {16, 31}) {
        SCOPED_TRACE(slot);
        try {
            if (slot == 16)
                module()->DesignGrid(&application(), kGrid, kTable);
            else
                module()->DesignStringGrid(&application(), kGrid, kTable);
            ADD_FAILURE() << "no refusal";
        } catch (const OrvaError &error) {
            EXPECT_EQ(std::string(error.what()), refusal);
        }
    }
    // The refusal comes before any dialog is opened.
    EXPECT_TRUE(m_interaction->ModalDialogs().empty());

    // Not restricted (value 0): the designer opens.
    limitRights({{2464, 0}});
    driveModal([&](QDialog &dialog) {
        click(&dialog, "btnCancel");
        return dialog.result();
    });
    // With value 0 the designer opens; cancelling makes the operation return false.
    EXPECT_FALSE(module()->DesignGrid(&application(), kGrid, kTable));
    EXPECT_EQ(m_interaction->ModalDialogs().size(), 1u);
}

} // namespace
} // namespace orva::test
