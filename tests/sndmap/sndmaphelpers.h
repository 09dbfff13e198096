#pragma once

#include "support/hostfixture.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orva::test {

inline void Click(QWidget &form, const char *button)
{
    auto *push = form.findChild<QPushButton *>(button);
    ASSERT_NE(push, nullptr) << button;
    QTest::mouseClick(push, Qt::LeftButton);
}

inline void Type(QWidget &form, const char *edit, const std::string &text)
{
    auto *line = form.findChild<QLineEdit *>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->selectAll();
    line->del();
    line->insert(QString::fromStdString(text));
}

// A host with the scripted interaction in force; helpers for the shipping map form.
class SndMapTest : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        m_interaction = std::make_unique<ScriptedInteraction>();
    }
    void TearDown() override
    {
        m_interaction.reset();
        HostFixture::TearDown();
    }

    // Menu 2025, loaded (the first-use notice, when there is one, is recorded).
    QWidget *OpenSndMap()
    {
        QWidget *form = queryMenuForm(2025);
        EXPECT_NE(form, nullptr);
        return form;
    }
    QTreeWidget *Tree(QWidget *form) { return form->findChild<QTreeWidget *>("tvArea"); }
    // Finds a node by its names from the province down, opening branches as a user would.
    QTreeWidgetItem *Reveal(QWidget *form, const std::vector<std::string> &path)
    {
        QTreeWidget *tree = Tree(form);
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < tree->topLevelItemCount() && !found; ++i)
            if (tree->topLevelItem(i)->text(0).toStdString() == path[0])
                found = tree->topLevelItem(i);
        for (std::size_t level = 1; found && level < path.size(); ++level) {
            found->setExpanded(true);
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < found->childCount() && !next; ++i)
                if (found->child(i)->text(0).toStdString() == path[level])
                    next = found->child(i);
            found = next;
        }
        return found;
    }
    QTreeWidgetItem *Select(QWidget *form, const std::vector<std::string> &path)
    {
        QTreeWidgetItem *item = Reveal(form, path);
        if (item)
            Tree(form)->setCurrentItem(item);
        return item;
    }
    // Triggers an entry of the tree's menu.
    void Menu(QWidget *form, const char *action)
    {
        auto *act = form->findChild<QAction *>(action);
        ASSERT_NE(act, nullptr) << action;
        act->trigger();
    }
    // Initialises the default tree through the form and closes it.
    void Initialised()
    {
        QWidget *form = OpenSndMap();
        delete form;
        m_interaction->ClearMessages();
    }
    std::string Count(const std::string &table, long long templateId = 1000)
    {
        return scalar("select count(*) from " + table + " where LogisticRuleTmpID = " + std::to_string(templateId));
    }

    std::unique_ptr<ScriptedInteraction> m_interaction;
};

} // namespace orva::test
