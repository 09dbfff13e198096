#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::test {

// What a user does in a picker: types, clicks buttons and rows, found by object name.
class PickerDriver
{
public:
    explicit PickerDriver(QDialog &dialog) : m_dialog(dialog) {}

    void Type(const char *edit, const QString &text)
    {
        auto *line = m_dialog.findChild<QLineEdit *>(edit);
        ASSERT_NE(line, nullptr) << edit;
        // As typed (QTest's key clicks know ASCII only): the edit's own insert of the text.
        line->selectAll();
        line->del();
        line->insert(text);
    }
    void Click(const char *button)
    {
        auto *push = m_dialog.findChild<QPushButton *>(button);
        ASSERT_NE(push, nullptr) << button;
        QTest::mouseClick(push, Qt::LeftButton);
    }
    // The text of the hint label lblHint.
    std::string Hint()
    {
        auto *hint = m_dialog.findChild<QLabel *>("lblHint");
        EXPECT_NE(hint, nullptr);
        return hint ? hint->text().toStdString() : std::string();
    }
    QAbstractItemView *View(const char *name)
    {
        auto *view = m_dialog.findChild<QAbstractItemView *>(name);
        EXPECT_NE(view, nullptr) << name;
        return view;
    }
    // The texts of one column, in the order shown.
    std::vector<std::string> Column(const char *view, int column)
    {
        std::vector<std::string> cells;
        QAbstractItemModel *model = View(view)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            cells.push_back(model->index(row, column).data().toString().toStdString());
        return cells;
    }
    // The row whose cell in `column` shows `text`, -1 when none.
    int RowOf(const char *view, int column, const std::string &text)
    {
        const std::vector<std::string> cells = Column(view, column);
        for (std::size_t row = 0; row < cells.size(); ++row)
            if (cells[row] == text)
                return static_cast<int>(row);
        return -1;
    }
    void ClickRow(const char *view, int row, int column, bool twice = false)
    {
        QAbstractItemView *list = View(view);
        ASSERT_GE(row, 0);
        const QRect rect = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        if (twice) // the view takes a double click only on the row the first press hit
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Toggles a check box cell with the keyboard, as a user does on the current cell.
    void ToggleCheck(const char *view, int row, int column)
    {
        QAbstractItemView *list = View(view);
        ASSERT_GE(row, 0);
        list->setCurrentIndex(list->model()->index(row, column));
        QTest::keyClick(list, Qt::Key_Space);
    }

private:
    QDialog &m_dialog;
};

} // namespace orva::test
