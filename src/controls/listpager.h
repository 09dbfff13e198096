#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace orva {

// The pager under a paged list: "首页", "上一页", "下一页", "尾页" and, when asked, "全部" (every
// row on one page), with "总<n>页，当前第<p>页" and "总记录：<n>条". The owner sets the row count
// after each count query and reloads on PageChanged.
class TListPager final : public QWidget
{
    Q_OBJECT
public:
    TListPager(QWidget *parent, bool withAllButton);

    void SetPageSize(int pageSize);           // rows per page; below 1 keeps the current size
    void SetRowCount(long long rowCount);     // keeps the page within the new page count
    void Reset() { m_pageNo = 1; m_all = false; }
    int PageNo() const { return m_all ? 1 : m_pageNo; }
    // Rows of the page to load: the whole count when "全部" was pressed.
    int PageSize() const;
    int PageCount() const;
    long long RowCount() const { return m_rowCount; }

signals:
    void PageChanged();

private:
    void Go(int pageNo, bool all);
    void ShowState();

    int m_pageNo = 1;
    int m_pageSize = 100;
    long long m_rowCount = 0;
    bool m_all = false;
    QLabel *m_pages = nullptr;
    QLabel *m_total = nullptr;
};

} // namespace orva
