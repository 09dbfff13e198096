#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTimer;
class QTreeWidget;

namespace orva {

// The search bar above a designer's available list: "关键词搜索：", the column to search in, the
// key edit and a pause timer. Typing restarts the timer; when it fires, or at once on Enter, the
// trimmed key is looked for case-insensitively inside the entries of the chosen column and the
// first matching entry becomes the list's current one.
class Tfrm_GridDesignSearch : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_GridDesignSearch(QWidget *parent = nullptr);

    // The list searched; its header captions fill the column combo.
    void Attach(QTreeWidget *list);
    // Searches now; returns the matching row, or -1 (the current row is kept then).
    int Search();

    QTimer *Timer() const { return m_timer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edtKeyChange();

    QTreeWidget *m_list = nullptr;
    QComboBox *m_field = nullptr;
    QLineEdit *m_key = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace orva
