/*
 * Builds the log panel's widgets and runs its paged queries on g_cfg_logisticrule_log. The
 * constructor restores the search mode from the local setting and wires the search button to
 * btnSearchClick and the five page buttons to ShowPage. btnSearchClick saves the mode, turns mode
 * and keyword into m_search through SearchCondition and shows page 0. ShowPage is the only method
 * that reads data: it counts the rows matching m_base plus m_search, derives m_pages from the page
 * size (one page when m_all), clamps the page and fills the list. Data errors raised inside the
 * button handlers are shown in a message box, while Reload lets them through to its caller.
 */
#include "sndmap/sndmaplogpanel.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "session/localcfg.h"
#include "ui/interaction.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orva {

namespace {

// Index of 显示全部, which is also the last index of the mode box; it is the default mode and the
// upper bound when a stored mode is clamped.
constexpr int kShowAll = 3;
// Rows per page when the rowCountKey setting is unset, zero, negative or not a number.
constexpr int kDefaultPageSize = 50;

} // namespace

SndMapLogPanel::SndMapLogPanel(QWidget *parent, std::string baseCondition, std::string modeKey, std::string rowCountKey)
    : QWidget(parent), m_base(std::move(baseCondition)), m_modeKey(std::move(modeKey)), m_rowCountKey(std::move(rowCountKey))
{
    setObjectName(QStringLiteral("pnlLog"));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("cbSearchType"));
    m_mode->addItems({QStringLiteral("按操作员查询"), QStringLiteral("按事件查询"), QStringLiteral("模糊查询"),
                      QStringLiteral("显示全部")});
    const std::string stored = GetLocalCfg(m_modeKey);
    // An empty setting selects 显示全部; a stored value outside 0..3 is clamped, and non-numeric text
    // converts to 0 (按操作员查询).
    const int index = stored.empty() ? kShowAll : std::clamp(QString::fromStdString(stored).toInt(), 0, kShowAll);
    m_mode->setCurrentIndex(index);
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName(QStringLiteral("edtKeyword"));
    auto *search = new QPushButton(QStringLiteral("查询"), this);
    search->setObjectName(QStringLiteral("btnSearch"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_mode);
    top->addWidget(m_keyword, 1);
    top->addWidget(search);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvLogRows"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("事件")});
    auto *pages = new QHBoxLayout;
    m_pageText = new QLabel(this);
    m_pageText->setObjectName(QStringLiteral("lblPage"));
    pages->addWidget(m_pageText);
    pages->addStretch();
    const struct
    {
        const char *name;
        const char *caption;
    } buttons[] = {{"btnFirst", "首页"}, {"btnPrior", "上一页"}, {"btnNext", "下一页"}, {"btnLast", "尾页"}, {"btnAll", "全部"}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        pages->addWidget(button);
        const std::string name = b.name;
        connect(button, &QPushButton::clicked, this, [this, name] {
            try {
                // Every page button but 全部 leaves the all-rows mode; 全部 shows every matching row
                // as one page.
                m_all = name == "btnAll";
                if (name == "btnFirst" || name == "btnAll")
                    ShowPage(0);
                else if (name == "btnPrior")
                    ShowPage(std::max(0, m_page - 1));
                else if (name == "btnNext")
                    ShowPage(std::min(m_pages - 1, m_page + 1));
                else
                    ShowPage(m_pages - 1);
            } catch (const OrvaError &error) {
                ShowMessage(error.what(), "错误", MessageIcon::Error, this);
            }
        });
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(pages);
    connect(search, &QPushButton::clicked, this, [this] {
        try {
            btnSearchClick();
        } catch (const OrvaError &error) {
            ShowMessage(error.what(), "错误", MessageIcon::Error, this);
        }
    });
}

// Mode indexes follow the combo box order. Mode 2 is parenthesised so that it stays one term when
// ShowPage joins it to the base condition with and. Mode 3, and any other value, gives "", which
// means no extra filter.
std::string SndMapLogPanel::SearchCondition(int mode, const std::string &keyword)
{
    const std::string like = QuotedLikeContaining(keyword);
    switch (mode) {
    case 0:
        return "operator like " + like;
    case 1:
        return "logdetail like " + like;
    case 2:
        return "(operator like " + like + " or logdetail like " + like + ")";
    default:
        return std::string();
    }
}

int SndMapLogPanel::PageSize() const
{
    const int size = QString::fromStdString(GetLocalCfg(m_rowCountKey)).toInt();
    return size > 0 ? size : kDefaultPageSize;
}

void SndMapLogPanel::btnSearchClick()
{
    const int mode = m_mode->currentIndex();
    const std::string keyword = m_keyword->text().trimmed().toStdString();
    // A refused search leaves m_search, the stored mode and the shown page as they were.
    if (mode != kShowAll && keyword.empty()) {
        ShowMessage("请输入有效的关键词！", "提示", MessageIcon::Information, this);
        m_keyword->setFocus();
        return;
    }
    // The mode is saved only once the keyword check has passed.
    SetLocalCfg(m_modeKey, std::to_string(mode));
    m_search = SearchCondition(mode, keyword);
    m_all = false;
    ShowPage(0);
}

void SndMapLogPanel::Reload()
{
    // The current m_search is kept; only the all-rows mode is dropped.
    m_all = false;
    ShowPage(0);
}

void SndMapLogPanel::ShowPage(int page)
{
    const std::string where = " where " + m_base + (m_search.empty() ? std::string() : " and " + m_search);
    long long total = 0;
    {
        QueryGuard query = OpenSQL("select count(*) from g_cfg_logisticrule_log" + where);
        total = query.dataset().FieldAt(0).AsInteger();
    }
    const int size = PageSize();
    // Ceiling division: for example, 101 rows at 50 per page give (101 + 49) / 50 = 3 pages. Zero
    // rows still give 1 page, so the clamp below always has a valid range.
    m_pages = m_all ? 1 : std::max<int>(1, static_cast<int>((total + size - 1) / size));
    m_page = std::clamp(page, 0, m_pages - 1);
    std::string sql = "select operator,date_format(logtime,'%Y-%m-%d %H:%i:%s') logtime,logdetail from "
                      "g_cfg_logisticrule_log" + where + " order by LogTime desc, RecID desc";
    if (!m_all)
        sql += " limit " + std::to_string(size) + " offset " + std::to_string(static_cast<long long>(m_page) * size);
    m_list->clear();
    QueryGuard query = OpenSQL(sql);
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromStdString(ds.FieldByName("logtime").AsString()));
        item->setText(1, QString::fromStdString(ds.FieldByName("operator").AsString()));
        item->setText(2, QString::fromStdString(ds.FieldByName("logdetail").AsString()));
    }
    // The page number is shown counting from 1.
    m_pageText->setText(QStringLiteral("总%1页，当前第%2页").arg(m_pages).arg(m_page + 1));
}

} // namespace orva
