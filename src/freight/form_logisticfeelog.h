#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orva {

class TFrameListView;

// "操作日志" of the template tree: the template log, searched by operator, by event, fuzzily or
// shown whole, page by page. The mode is kept in "LogisticFee_LogOperation_SelIndex", the page
// size in "RowCount_LogOperation".
class TForm_LogisticFeeLog final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_LogisticFeeLog(QWidget *owner);

    void btnSearchClick();
    TFrameListView &List() const { return *m_list; }

private:
    QComboBox *m_mode = nullptr;
    QLineEdit *m_keyword = nullptr;
    TFrameListView *m_list = nullptr;
};

} // namespace orva
