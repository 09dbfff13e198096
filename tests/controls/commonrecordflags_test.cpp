/*
 * Exercises TCommonRecordFlags. It fills a combo box or list widget with the enabled, named flags
 * of one flag type from the cached G_Cfg_RecordFlag table, colours each entry, and ends the list
 * with an add entry that opens the host's flag editor. The fixture seeds flags of type 2 and one
 * of type 1 and scripts the editor's answer before the add entry is picked. The tests then read
 * back both the database and the widget.
 */
#include "controls/commonrecordflags.h"
#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

// Order flags (type 2) with a disabled one, an unnamed one, two of one OrderPos, and a goods flag.
class CommonRecordFlagsTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
        exec("delete from G_Cfg_RecordFlag");
        // FontColor and BGColor hold 0x00BBGGRR integers: 255 is red, 16711680 blue, 65280 green
        // and 8421504 mid grey.
        exec("insert into G_Cfg_RecordFlag(FlagID,FlagType,FlagName,FontColor,BGColor,OrderPos,bBlockUp) values "
             "(11,2,'加急',255,16777215,2,0),(12,2,'',0,16777215,0,0),(13,2,'停用标记',0,16777215,0,1),"
             "(14,2,'普通',16711680,65280,1,0),(15,2,'同序',0,8421504,1,0),(16,1,'易碎',255,16777215,0,0)");
        tableCache().Refresh("G_Cfg_RecordFlag");
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }
    // The host's flag editor answers: the name typed and saved, or cancelled ("" name).
    void answerEditor(const std::string &name)
    {
        // Runs when the editor opens modally. After the click it returns the dialog's result, so
        // the code under test sees a saved or a cancelled editor.
        m_interaction->OnModal([name](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName().toStdString(), "Form_HostRecordFlagEdit");
            if (name.empty()) {
                QTest::mouseClick(dialog.findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
            } else {
                dialog.findChild<QLineEdit *>("edtFlagName")->setText(QString::fromStdString(name));
                QTest::mouseClick(dialog.findChild<QPushButton *>("btnSave"), Qt::LeftButton);
            }
            return dialog.result();
        });
    }
    static std::vector<std::string> texts(const QComboBox &combo)
    {
        std::vector<std::string> result;
        for (int i = 0; i < combo.count(); ++i)
            result.push_back(combo.itemText(i).toStdString());
        return result;
    }
    static void choose(QComboBox &combo, const char *text)
    {
        const int index = combo.findText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text;
        combo.setCurrentIndex(index);
        emit combo.activated(index); // what a pick from the drop-down signals
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

TEST_F(CommonRecordFlagsTest, NamedEnabledFlagsInOrderWithTheirColours)
{
    TCommonRecordFlags flags(2);
    QComboBox combo;
    flags.Fill(&combo);
    // Entries after the first follow OrderPos. Flags 14 and 15 tie at 1 and appear in that order.
    // Flag 12 has no name and flag 13 is blocked, so both are left out, and the add entry comes
    // last.
    EXPECT_EQ(texts(combo), (std::vector<std::string>{"无", "普通", "同序", "加急", "新增..."}));
    EXPECT_EQ(combo.itemData(0).toLongLong(), 0);
    EXPECT_EQ(combo.itemData(3).toLongLong(), 11);
    // Data 0 marks the leading entry and -1 the add entry; every real flag carries its FlagID.
    EXPECT_EQ(combo.itemData(4).toLongLong(), -1);
    // stored as Windows colours (0x00BBGGRR)
    EXPECT_EQ(combo.itemData(3, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(combo.itemData(1, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(combo.itemData(1, Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_EQ(flags.BGColor(15), QColor(128, 128, 128));
    EXPECT_EQ(flags.FontColor(11), QColor(255, 0, 0));
    EXPECT_EQ(flags.FontColor(13), QColor(Qt::black)); // disabled: not offered, default colours
    EXPECT_FALSE(flags.Flag(12).has_value());

    QListWidget list;
    // Type 1 has a single flag, so its list has three entries with the flag at index 1.
    TCommonRecordFlags(1).Fill(&list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(1)->text().toStdString(), "易碎");
    EXPECT_EQ(list.item(1)->foreground().color(), QColor(255, 0, 0));
}

TEST_F(CommonRecordFlagsTest, AddingAFlagSelectsIt)
{
    TCommonRecordFlags flags(2);
    QComboBox combo;
    flags.Fill(&combo);
    // Starts from a real flag, so the test shows that adding moves the selection away from it.
    choose(combo, "加急");

    answerEditor("退款中");
    choose(combo, "新增...");
    const std::string id = scalar("select FlagID from G_Cfg_RecordFlag where FlagType = 2 and FlagName = '退款中'");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(combo.currentText().toStdString(), "退款中");
    EXPECT_EQ(std::to_string(combo.currentData().toLongLong()), id);
    EXPECT_EQ(combo.itemText(combo.count() - 1).toStdString(), "新增...");
    // the new flag comes after the type's flags and the cache knows it
    EXPECT_EQ(scalar("select OrderPos from G_Cfg_RecordFlag where FlagID = " + id), "3");
    EXPECT_TRUE(flags.Flag(std::stoll(id)).has_value());

    // a cancelled editor puts the previous choice back and adds nothing
    answerEditor("");
    choose(combo, "新增...");
    EXPECT_EQ(combo.currentText().toStdString(), "退款中");
    // Six type-2 rows: the five seeded ones plus the one just added.
    EXPECT_EQ(scalar("select count(*) from G_Cfg_RecordFlag where FlagType = 2"), "6");
}

TEST_F(CommonRecordFlagsTest, AddingAFlagInACheckListChecksItBesideTheOthers)
{
    TCommonRecordFlags flags(2);
    QListWidget list;
    // With these arguments the list has no leading entry with data 0, as the count shows.
    flags.Fill(&list, false, true);
    ASSERT_EQ(list.count(), 4); // three flags and "新增..."
    list.item(0)->setCheckState(Qt::Checked);
    answerEditor("缺货");
    // Activating the add entry at row 3 opens the scripted editor. The new flag goes in before the
    // add entry and is checked, and the earlier check on row 0 stays.
    emit list.itemActivated(list.item(3));
    ASSERT_EQ(list.count(), 5);
    std::vector<std::string> checked;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            checked.push_back(list.item(i)->text().toStdString());
    EXPECT_EQ(checked, (std::vector<std::string>{"普通", "缺货"}));
    EXPECT_EQ(list.currentItem()->text().toStdString(), "缺货");
}

} // namespace
} // namespace orva::test
