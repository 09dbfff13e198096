#include "support/scriptedinteraction.h"
#include "ui/interaction.h"
#include "ui/qtinteraction.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace orva::test {
namespace {

TEST(Interaction, TheQtInteractionIsTheDefaultAndASwapIsUndone)
{
    EXPECT_NE(dynamic_cast<QtInteraction *>(&ActiveInteraction()), nullptr);
    {
        ScriptedInteraction outer;
        EXPECT_EQ(&ActiveInteraction(), &outer);
        {
            ScriptedInteraction inner;
            EXPECT_EQ(&ActiveInteraction(), &inner);
        }
        EXPECT_EQ(&ActiveInteraction(), &outer);
    }
    EXPECT_NE(dynamic_cast<QtInteraction *>(&ActiveInteraction()), nullptr);
}

TEST(Interaction, ShorthandsGoThroughTheActiveInteraction)
{
    ScriptedInteraction interaction;
    ShowMessage("保存成功！");
    interaction.QueueAnswer(MessageAnswer::Yes);
    interaction.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(AskQuestion("确定要删除吗？"));
    EXPECT_FALSE(AskQuestion("确定要删除吗？", "提示"));

    ASSERT_EQ(interaction.Messages().size(), 3u);
    const auto &info = interaction.Messages()[0];
    EXPECT_EQ(info.title, "提示");
    EXPECT_EQ(info.text, "保存成功！");
    EXPECT_EQ(info.icon, MessageIcon::Information);
    EXPECT_EQ(info.buttons, MessageButtons::Ok);
    const auto &question = interaction.Messages()[1];
    EXPECT_EQ(question.title, "请确认");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(interaction.Messages()[2].title, "提示");
}

TEST(Interaction, ScriptedModalRunDrivesTheDialog)
{
    ScriptedInteraction interaction;
    QDialog dialog;
    dialog.setObjectName("dlgInput");
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName("edtValue");
    interaction.OnModal([](QDialog &shown) {
        EXPECT_TRUE(shown.isVisible());
        shown.findChild<QLineEdit *>("edtValue")->setText("42");
        shown.accept();
        return shown.result();
    });
    EXPECT_EQ(ActiveInteraction().RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "42");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(interaction.ModalDialogs(), std::vector<std::string>{"dlgInput"});
}

TEST(Interaction, ScriptedFilesShellAndClipboard)
{
    ScriptedInteraction interaction;
    interaction.QueueFile("/tmp/运费.xlsx");
    interaction.QueueFile("");
    EXPECT_EQ(ActiveInteraction().OpenFileName(nullptr, "导入Excel", "", "Excel (*.xlsx)"), "/tmp/运费.xlsx");
    EXPECT_EQ(ActiveInteraction().SaveFileName(nullptr, "导出", "", ""), "");
    EXPECT_EQ(interaction.FileDialogCaptions(), (std::vector<std::string>{"导入Excel", "导出"}));
    EXPECT_TRUE(ActiveInteraction().ShellOpen("https://example.invalid/help"));
    ActiveInteraction().SetClipboardText("复制的内容");
    EXPECT_EQ(interaction.ShellOpened(), std::vector<std::string>{"https://example.invalid/help"});
    EXPECT_EQ(interaction.Clipboard(), std::vector<std::string>{"复制的内容"});
}

} // namespace
} // namespace orva::test
