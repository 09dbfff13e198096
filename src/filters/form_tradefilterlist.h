#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QSpinBox;
class QTreeView;

namespace orva {

class TCommonListView;
class TFilterPanel;

// "订单查询" (an MDI child of the host): the orders, newest first, one page of "每页行数" rows,
// searched with the form's search panel on the left.
class TForm_TradeFilterList final : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kFormName = "TForm_TradeFilterList";

    explicit TForm_TradeFilterList(QWidget *owner);
    ~TForm_TradeFilterList() override;

    // Builds the search panel and loads the first page (raises when the data service fails).
    void FormShow();
    TCommonListView &List() const { return *m_list; }
    TFilterPanel &Panel() const { return *m_panel; }
    // The row query of the current search.
    std::string RowQuery() const;

private:
    void LoadRows();

    QTreeView *m_view = nullptr;
    QSpinBox *m_rowCount = nullptr;
    QLabel *m_status = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    TFilterPanel *m_panel = nullptr;
};

} // namespace orva
