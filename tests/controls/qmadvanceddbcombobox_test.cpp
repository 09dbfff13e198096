/*
 * Drives TQmAdvancedDBComboBox through its drop-down form. The fixture loads three regions from an
 * in-memory Dataset and counts OnChange calls. DropDownWith scripts the modal form before clicking
 * the drop-down button and attaches a QAbstractItemModelTester to the form's tree model while the
 * form runs. The tests cover search and check, cancel and recover, the check limit, the clear
 * button and its veto, the drop-down veto, single choice with the new-item entry, and the
 * field-name checks of TQmAdvancedDBComboBoxEx.
 */
#include "controls/frmadvanceddata.h"
#include "controls/qmadvanceddbcombobox.h"
#include "controls/qmvirtuallistview.h"
#include "support/scriptedinteraction.h"

#include "orva/dataset.h"
#include "orva/error.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// The names hold a comma and a blank so that delimited-text escaping is exercised. The third row
// has a null Manager, and Fore and Back supply the colour fields for the Ex test.
Dataset Regions()
{
    Dataset data({{"RegionID", Dataset::ColumnType::Integer}, {"RegionName"}, {"Manager"}, {"Fore"}, {"Back"}});
    data.AppendRow({"1", "上海,浦东", "王五", "255", "0"});
    data.AppendRow({"2", "北京 朝阳", "李四", "0", "255"});
    data.AppendRow({"3", "广州", std::nullopt, "0", "0"});
    return data;
}

class ComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        combo.setObjectName("cbRegion");
        combo.KeyFieldName = "RegionID";
        combo.DescFieldName = "RegionName";
        combo.SetMultiCheck(true);
        combo.LoadFromDataSet(Regions());
        combo.OnChange = [this] { ++changes; };
        combo.resize(300, 30);
        combo.show();
        // The combo must be shown and exposed, or the mouse clicks below would not reach its
        // buttons.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }

    // Opens the drop-down as the user does and lets `drive` work the form.
    void DropDownWith(const std::function<void(QDialog &)> &drive)
    {
        // The handler is registered before the click, because the click is what opens the form.
        interaction.OnModal([this, drive](QDialog &dialog) {
            auto *tree = dialog.findChild<QTreeView *>("tvList");
            EXPECT_NE(tree, nullptr);
            if (tree != nullptr)
                modelTester = std::make_unique<QAbstractItemModelTester>(
                    tree->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            drive(dialog);
            // Reset before returning, so the tester does not outlive the form's model.
            modelTester.reset();
            return dialog.result();
        });
        QTest::mouseClick(combo.findChild<QToolButton *>("btnDropDown"), Qt::LeftButton);
    }

    static void CheckRow(QDialog &dialog, int row)
    {
        auto *tree = dialog.findChild<QTreeView *>("tvList");
        tree->setFocus();
        tree->setCurrentIndex(tree->model()->index(row, 0));
        // Space toggles the check of the current row, as it does for a user.
        QTest::keyClick(tree, Qt::Key_Space);
    }

    // Key events carrying the characters, as an input method delivers them.
    static void TypeText(QWidget *widget, const QString &text)
    {
        // Each character goes as a separate key event with no key code, so the search edit
        // receives typed characters.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static QString CountText(QDialog &dialog) { return dialog.findChild<QLabel *>("lblChecked")->text(); }
    static void Click(QDialog &dialog, const char *name) { QTest::mouseClick(dialog.findChild<QPushButton *>(name), Qt::LeftButton); }

    ScriptedInteraction interaction;
    TQmAdvancedDBComboBox combo;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    int changes = 0;
};

TEST_F(ComboTest, SearchCheckAndConfirmKeepsTextsHoldingTheDelimiter)
{
    DropDownWith([&](QDialog &dialog) {
        EXPECT_EQ(CountText(dialog), "已勾选:0条");
        TypeText(dialog.findChild<QLineEdit *>("edtSearch"), "浦东");
        EXPECT_EQ(dialog.findChild<QTreeView *>("tvList")->model()->rowCount(), 1);
        CheckRow(dialog, 0);
        dialog.findChild<QLineEdit *>("edtSearch")->clear();
        CheckRow(dialog, 1); // "北京 朝阳"
        EXPECT_EQ(CountText(dialog), "已勾选:2条");
        Click(dialog, "btnOK");
    });

    EXPECT_EQ(combo.DelimitedKey(), "1,2");
    // Inside the delimited text a comma becomes [_DH_] and a blank [_KG_]. Splitting on commas
    // therefore gives one part per item, and UnSpecialChar restores each part.
    EXPECT_EQ(combo.DelimitedText(), "上海[_DH_]浦东,北京[_KG_]朝阳");
    const std::vector<std::string> texts = SplitDelimited(combo.DelimitedText());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(combo.UnSpecialChar(texts[0]), "上海,浦东");
    EXPECT_EQ(combo.UnSpecialChar(texts[1]), "北京 朝阳");
    EXPECT_EQ(combo.findChild<QLineEdit *>("edtText")->text(), "上海,浦东,北京 朝阳");
    // One confirm raises OnChange once, whatever number of rows was checked.
    EXPECT_EQ(changes, 1);
    // FieldByName reads the record of the first checked row.
    EXPECT_EQ(combo.FieldByName("Manager"), "王五");
}

TEST_F(ComboTest, CancelKeepsThePreviousChoiceAndRecoverRestoresTheOpeningState)
{
    ASSERT_TRUE(combo.SetKeyValue("3"));
    changes = 0;
    DropDownWith([&](QDialog &dialog) {
        CheckRow(dialog, 0);
        Click(dialog, "btnReverse");
        EXPECT_EQ(CountText(dialog), "已勾选:1条"); // only "北京 朝阳"
        // Recover returns to the state the form opened with: key 3 alone checked.
        Click(dialog, "btnRecover");
        EXPECT_EQ(CountText(dialog), "已勾选:1条");
        CheckRow(dialog, 0);
        // Cancel discards the check just made, so key and change count stay as they were.
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(combo.KeyValue(), "3");
    EXPECT_EQ(combo.GetCurrKeyID(), "3");
    EXPECT_EQ(changes, 0);

    DropDownWith([&](QDialog &dialog) {
        CheckRow(dialog, 0);
        Click(dialog, "btnRecover");
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(combo.KeyValue(), "3");
    EXPECT_EQ(changes, 0); // confirmed without a change: StrictChange raises nothing
}

TEST_F(ComboTest, MaxAllowCheckRefusesTooManyAndZeroMeansNoLimit)
{
    combo.SetMaxAllowCheck(2);
    DropDownWith([&](QDialog &dialog) {
        // Checking all three rows would exceed the limit of two, so check all is refused with a
        // message and checks nothing.
        Click(dialog, "btnCheckAll");
        EXPECT_EQ(CountText(dialog), "已勾选:0条");
        CheckRow(dialog, 0);
        CheckRow(dialog, 1);
        CheckRow(dialog, 2); // the third mark is refused and taken back
        EXPECT_EQ(CountText(dialog), "已勾选:2条");
        Click(dialog, "btnOK");
    });
    // Two refusals: one from check all and one from the third row.
    EXPECT_EQ(interaction.MessageTexts(),
              (std::vector<std::string>{"最多选择2 条记录,请重新选择", "最多选择2 条记录,请重新选择"}));
    EXPECT_EQ(combo.KeyValue(), "1,2");

    // A stored value over the limit is refused as a whole.
    interaction.ClearMessages();
    // SetKeyValue returns false and shows the limit message once.
    EXPECT_FALSE(combo.SetKeyValue("1,2,3"));
    EXPECT_EQ(interaction.MessageTexts(), (std::vector<std::string>{"最多选择2 条记录,请重新选择"}));
    EXPECT_EQ(combo.KeyValue(), "1,2");

    combo.SetMaxAllowCheck(0);
    DropDownWith([&](QDialog &dialog) {
        Click(dialog, "btnCheckAll");
        EXPECT_EQ(CountText(dialog), "已勾选:3条");
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(combo.KeyValue(), "1,2,3");

    try {
        // 1001 lies outside 0 to 1000, so the call throws and the limit stays at 0.
        combo.SetMaxAllowCheck(1001);
        ADD_FAILURE() << "1001 accepted";
    } catch (const OrvaError &e) {
        EXPECT_STREQ(e.what(), "最大允许勾选条数为0~1000（0不限制）");
    }
    EXPECT_EQ(combo.MaxAllowCheck(), 0);
}

TEST_F(ComboTest, OnClearingRefusingLeavesTheComboUnchanged)
{
    combo.SetAllowClear(true);
    ASSERT_TRUE(combo.SetKeyValue("1,3"));
    changes = 0;
    int cleared = 0;
    bool allow = false;
    // OnClearing is asked before anything changes; returning false vetoes the clear.
    combo.OnClearing = [&] { return allow; };
    combo.OnClear = [&] { ++cleared; };
    auto *clear = combo.findChild<QToolButton *>("btnClear");
    ASSERT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->toolTip(), "点击清除内容");

    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(combo.KeyValue(), "1,3");
    EXPECT_EQ(combo.Text(), "上海,浦东,广州");
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(changes, 0);

    allow = true;
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(combo.KeyValue(), "");
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(combo.findChild<QLineEdit *>("edtText")->placeholderText(), "请选择…");
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboTest, OnDropDowningRefusingOpensNoForm)
{
    combo.OnDropDowning = [] { return false; };
    // No modal handler is scripted: a form opening here would fail the test.
    QTest::mouseClick(combo.findChild<QToolButton *>("btnDropDown"), Qt::LeftButton);
    EXPECT_TRUE(interaction.ModalDialogs().empty());
}

TEST_F(ComboTest, SingleChoiceAndTheNewItem)
{
    combo.SetMultiCheck(false);
    combo.SetAllowNewAdd(true);
    int newAdds = 0;
    combo.OnNewAdd = [&] { ++newAdds; };
    // With new-add allowed, an entry keyed -999999 heads the list. Data rows therefore start at
    // row 1, and row 2 is key 2.
    ASSERT_EQ(combo.Items().At(0).Key, "-999999");
    DropDownWith([&](QDialog &dialog) {
        // Single-choice mode hides check all.
        EXPECT_FALSE(dialog.findChild<QPushButton *>("btnCheckAll")->isVisibleTo(&dialog));
        CheckRow(dialog, 1);
        CheckRow(dialog, 2); // replaces the first choice
        EXPECT_EQ(CountText(dialog), "已勾选:1条");
        Click(dialog, "btnOK");
    });
    EXPECT_EQ(combo.GetCurrKeyID(), "2");
    EXPECT_EQ(combo.FieldByName("Manager"), "李四");

    DropDownWith([&](QDialog &dialog) {
        CheckRow(dialog, 0); // "新增…"
        Click(dialog, "btnOK");
    });
    // Confirming the new-item entry calls OnNewAdd and leaves the current key at 2.
    EXPECT_EQ(newAdds, 1);
    EXPECT_EQ(combo.GetCurrKeyID(), "2");
}

TEST(QmAdvancedDBComboBoxEx, LoadFromDataSetNamesMissingFields)
{
    struct Case
    {
        std::string key, desc;
        bool colors;
        std::string fore, back;
        std::string error;
    };
    const Case cases[] = {
        {"", "RegionName", false, "", "", "KeyField or DescField not initialize"},
        {"RegionID", "Nope", false, "", "", "KeyField or DescField not invalid"},
        {"RegionID", "RegionName", true, "", "Back", "ForegroundField or BackgroundField not initialize"},
        {"RegionID", "RegionName", true, "Fore", "Nope", "ForegroundField or BackgroundField not invalid"},
        {"regionid", "REGIONNAME", true, "Fore", "Back", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        TQmAdvancedDBComboBoxEx combo;
        combo.KeyFieldName = c.key;
        combo.DescFieldName = c.desc;
        combo.ItemStyle.ColorEffect = c.colors;
        combo.ItemStyle.ForegroundFieldName = c.fore;
        combo.ItemStyle.BackgroundFieldName = c.back;
        std::string error;
        try {
            combo.LoadFromDataSet(Regions());
        } catch (const OrvaError &e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        // A failed load leaves the combo with no items.
        EXPECT_EQ(combo.Count(), c.error.empty() ? 3 : 0);
    }
}

} // namespace
} // namespace orva::test
