/*
 * Dialog showing the template operation log. It has a search-mode combo, a keyword box and a list
 * of LogTime, Operator and LogDetail keyed by RecID. The chosen mode index is written to local
 * config on every change and restored on opening. btnSearchClick turns mode and keyword into SQL
 * with FeeTemplateLogSql and hands that to the list to query.
 */
#include "freight/form_logisticfeelog.h"

#include "freight/feelogquery.h"
#include "freight/freightformkit.h"
#include "listview/framelistview.h"
#include "listview/layoutcolumn.h"
#include "session/localcfg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

using namespace freightkit;

namespace {
constexpr const char *kModeSetting = "LogisticFee_LogOperation_SelIndex";
}

TForm_LogisticFeeLog::TForm_LogisticFeeLog(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_LogisticFeeLog");
    setWindowTitle(U("操作日志"));
    resize(820, 520);
    auto *tools = new QHBoxLayout;
    m_mode = new QComboBox(this);
    m_mode->setObjectName("cbbSearchType");
    m_mode->addItems({U("按操作员"), U("按事件"), U("模糊查询"), U("显示全部")});
    tools->addWidget(m_mode);
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtKeyword");
    tools->addWidget(m_keyword, 1);
    QPushButton *search = AddButton(this, "btnSearch", "查询");
    tools->addWidget(search);
    m_list = new TFrameListView(this);
    m_list->setObjectName("fraLog");
    m_list->SetKeyField("RecID");
    m_list->SetColumnSort(false);
    m_list->SetColumns({LayoutColumn("LogTime", "时间", 150), LayoutColumn("Operator", "操作员", 100),
                        LayoutColumn("LogDetail", "事件", 480)});
    m_list->SetGridType("LogOperation");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_list, 1);

    const std::string stored = GetLocalCfg(kModeSetting);
    // Only a single digit from 0 to 3 is accepted, matching the four entries. For example, "2"
    // selects "模糊查询", while "", "7" or "12" fall back to All.
    const bool known = stored.size() == 1 && stored[0] >= '0' && stored[0] <= '3';
    // The casts to and from int rely on the FeeLogSearch values following the combo's order.
    m_mode->setCurrentIndex(known ? stored[0] - '0' : static_cast<int>(FeeLogSearch::All));
    // This is connected after the restore, so restoring the index does not write it back.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        Guarded(this, [index] { SetLocalCfg(kModeSetting, std::to_string(index)); });
    });
    connect(search, &QPushButton::clicked, this, &TForm_LogisticFeeLog::btnSearchClick);
    connect(m_keyword, &QLineEdit::returnPressed, this, &TForm_LogisticFeeLog::btnSearchClick);
    // Only "显示全部" queries on opening; the other modes wait for a search.
    Guarded(this, [this] {
        if (m_mode->currentIndex() == static_cast<int>(FeeLogSearch::All))
            btnSearchClick();
    });
}

void TForm_LogisticFeeLog::btnSearchClick()
{
    Guarded(this, [this] {
        const auto sql = FeeTemplateLogSql(static_cast<FeeLogSearch>(m_mode->currentIndex()), S(m_keyword->text()));
        // When the mode and keyword give a problem, it is shown and the list is left unqueried.
        if (const auto *problem = std::get_if<FreightProblem>(&sql))
            return ShowProblem(this, *problem);
        m_list->SetBaseSql(std::get<std::string>(sql));
        m_list->Query();
    });
}

} // namespace orva
