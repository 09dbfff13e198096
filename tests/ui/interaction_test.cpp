/*
 * Tests the layer that routes messages, modal dialogs, file dialogs, shell opens and clipboard
 * writes through one active Interaction. Each ScriptedInteraction makes itself active while it
 * lives and restores the previous one when destroyed, nesting like a stack, and
 * SetInteraction(nullptr) falls back to QtInteraction. The scripted double records what it was
 * asked and fails the running test on any question, modal or file dialog left unscripted.
 * QtInteraction is driven for real, with a timer pressing keys.
 */
#include "support/scriptedinteraction.h"
#include "ui/interaction.h"
#include "ui/qtinteraction.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace orva::test {
namespace {

TEST(Interaction, TheQtInteractionIsTheDefaultAndASwapIsUndone)
{
    // Tests run on the suite's scripted double; without it the Qt one answers.
    Interaction *suite = &ActiveInteraction();
    ASSERT_NE(dynamic_cast<ScriptedInteraction *>(suite), nullptr);
    // SetInteraction returns the interaction it replaces; nullptr leaves QtInteraction active.
    EXPECT_EQ(SetInteraction(nullptr), suite);
    EXPECT_NE(dynamic_cast<QtInteraction *>(&ActiveInteraction()), nullptr);
    // The suite's double is restored before anything else runs.
    SetInteraction(suite);
    {
        ScriptedInteraction outer;
        EXPECT_EQ(&ActiveInteraction(), &outer);
        {
            ScriptedInteraction inner;
            EXPECT_EQ(&ActiveInteraction(), &inner);
        }
        EXPECT_EQ(&ActiveInteraction(), &outer);
    }
    // Each destructor restored the interaction active at its construction.
    EXPECT_EQ(&ActiveInteraction(), suite);
}

// The dialog gets an object name so the failure text can be matched on it.
int RunUnscriptedModal()
{
    QDialog dialog;
    dialog.setObjectName("dlgSurprise");
    return ActiveInteraction().RunModal(dialog);
}

TEST(Interaction, WhatATestDidNotScriptFailsItAtOnce)
{
    // Checked first, so that without the suite's double this test fails instead of waiting on a
    // real dialog.
    ASSERT_NE(dynamic_cast<ScriptedInteraction *>(&ActiveInteraction()), nullptr);
    // Each unscripted call must report a nonfatal failure with the given text, and still answer:
    // false for a question, Rejected for a modal, an empty path for a file dialog.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(AskQuestion("确定要删除吗？")), "unscripted question");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(RunUnscriptedModal(), QDialog::Rejected), "unscripted modal dialog dlgSurprise");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ActiveInteraction().OpenFileName(nullptr, "导入Excel", "", ""), ""),
                            "unscripted file dialog");
    ShowMessage("保存成功！"); // a plain notice needs no script
}

TEST(Interaction, QtQuestionsPressTheDefaultButtonTheyWereGivenOnEnter)
{
    QtInteraction qt;
    struct Case
    {
        MessageButtons buttons;
        MessageDefault defaultButton;
        MessageAnswer onEnter;
    } cases[] = {
        {MessageButtons::OkCancel, MessageDefault::Second, MessageAnswer::Cancel},
        {MessageButtons::OkCancel, MessageDefault::First, MessageAnswer::Ok},
        {MessageButtons::YesNo, MessageDefault::Second, MessageAnswer::No},
        {MessageButtons::YesNo, MessageDefault::First, MessageAnswer::Yes},
    };
    for (const Case &c : cases) {
        // Folds both enum values into one number for the trace.
        SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + static_cast<int>(c.defaultButton));
        // The box runs for real; a timer finds it and presses Enter as a user would.
        int ticks = 0;
        // Polls every 10 ms; after 1000 ticks, about ten seconds, it fails and rejects any stray
        // box so the blocking call below returns.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box) {
                timer.stop();
                QTest::keyClick(box, Qt::Key_Return);
            } else if (++ticks > 1000) {
                timer.stop();
                ADD_FAILURE() << "the message box never became the active modal window";
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *stray = qobject_cast<QMessageBox *>(widget))
                        stray->reject();
            }
        });
        timer.start();
        // MessageBox blocks in its own event loop, where the timer keeps firing.
        EXPECT_EQ(qt.MessageBox(nullptr, MessageIcon::Question, c.buttons, "请确认", "是否继续？", c.defaultButton),
                  c.onEnter);
    }
}

TEST(Interaction, ShorthandsGoThroughTheActiveInteraction)
{
    ScriptedInteraction interaction;
    ShowMessage("保存成功！");
    // Answers are consumed in queue order.
    interaction.QueueAnswer(MessageAnswer::Yes);
    interaction.QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(AskQuestion("确定要删除吗？"));
    EXPECT_FALSE(AskQuestion("确定要删除吗？", "提示"));

    // The notice counts among the messages, three in all.
    ASSERT_EQ(interaction.Messages().size(), 3u);
    const auto &info = interaction.Messages()[0];
    // A notice gets the title 提示; a question without one gets 请确认, and a given title is kept.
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
        // The handler sees the dialog already shown.
        EXPECT_TRUE(shown.isVisible());
        shown.findChild<QLineEdit *>("edtValue")->setText("42");
        shown.accept();
        return shown.result();
    });
    EXPECT_EQ(ActiveInteraction().RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "42");
    // Accepting inside the handler hides the dialog once the run returns.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(interaction.ModalDialogs(), std::vector<std::string>{"dlgInput"});
}

TEST(Interaction, ScriptedFilesShellAndClipboard)
{
    ScriptedInteraction interaction;
    interaction.QueueFile("/tmp/运费.xlsx");
    // An empty path answers the second dialog as a cancel would.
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
