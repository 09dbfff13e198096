/*
 * Builds a horizontal pager of two labels and navigation buttons. Every button goes through Go,
 * which clamps the target page, stores it, refreshes the labels and emits PageChanged. PageCount
 * is derived from the row count and page size, and "全部" mode turns every row into a single page
 * whose size is the whole row count.
 */
#include "controls/listpager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace orva {

namespace {

QPushButton *PagerButton(QWidget *owner, const char *caption, const char *name)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), owner);
    button->setObjectName(name);
    return button;
}

} // namespace

TListPager::TListPager(QWidget *parent, bool withAllButton) : QWidget(parent)
{
    setObjectName("pnlPager");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QLabel(this);
    m_pages->setObjectName("lblPage");
    m_total = new QLabel(this);
    m_total->setObjectName("lblRecordCount");
    layout->addWidget(m_pages);
    layout->addWidget(m_total);
    layout->addStretch(1);
    QPushButton *first = PagerButton(this, "首页", "btnFirstPage");
    QPushButton *prior = PagerButton(this, "上一页", "btnPriorPage");
    QPushButton *next = PagerButton(this, "下一页", "btnNextPage");
    QPushButton *last = PagerButton(this, "尾页", "btnLastPage");
    for (QPushButton *button : {first, prior, next, last})
        layout->addWidget(button);
    connect(first, &QPushButton::clicked, this, [this] { Go(1, false); });
    // Prior and next may aim outside the range, for example page 0; Go clamps them.
    connect(prior, &QPushButton::clicked, this, [this] { Go(m_pageNo - 1, false); });
    connect(next, &QPushButton::clicked, this, [this] { Go(m_pageNo + 1, false); });
    // PageCount is read at click time; in "全部" mode it is 1, so this returns to normal paging on
    // page 1.
    connect(last, &QPushButton::clicked, this, [this] { Go(PageCount(), false); });
    if (withAllButton) {
        QPushButton *all = PagerButton(this, "全部", "btnAllPages");
        layout->addWidget(all);
        connect(all, &QPushButton::clicked, this, [this] { Go(1, true); });
    }
    ShowState();
}

void TListPager::SetPageSize(int pageSize)
{
    // The labels are refreshed even when the size is refused.
    if (pageSize > 0)
        m_pageSize = pageSize;
    ShowState();
}

int TListPager::PageCount() const
{
    // An empty list still counts as one page.
    if (m_all || m_rowCount <= 0)
        return 1;
    // Ceiling division: 250 rows at 100 per page gives (250 + 99) / 100 = 3.
    return static_cast<int>((m_rowCount + m_pageSize - 1) / m_pageSize);
}

int TListPager::PageSize() const
{
    if (!m_all)
        return m_pageSize;
    // At least 1, so zero rows still asks for a page of one row.
    return static_cast<int>(std::clamp<long long>(m_rowCount, 1, std::numeric_limits<int>::max()));
}

void TListPager::SetRowCount(long long rowCount)
{
    m_rowCount = std::max<long long>(rowCount, 0);
    // If the rows shrink, the page moves back, for example from page 5 to page 3 at 250 rows;
    // PageChanged is not emitted here.
    m_pageNo = std::clamp(m_pageNo, 1, PageCount());
    ShowState();
}

void TListPager::Go(int pageNo, bool all)
{
    const int target = all ? 1 : std::clamp(pageNo, 1, std::max(PageCount(), 1));
    // Staying on the same page raises nothing, but "全部" always emits, and leaving "全部" mode always
    // emits.
    if (!all && !m_all && target == m_pageNo)
        return;
    m_all = all;
    m_pageNo = target;
    ShowState();
    emit PageChanged();
}

void TListPager::ShowState()
{
    m_pages->setText(QStringLiteral("总%1页，当前第%2页").arg(PageCount()).arg(PageNo()));
    m_total->setText(QStringLiteral("总记录：%1条").arg(m_rowCount));
}

} // namespace orva
