/*
 * A modal picker of BOM rows: Search runs one SQL query joining the enabled BOM list with its
 * product rows, optionally narrowed by a keyword, and refills the tree. The OK button or a double
 * click copies four columns of the current row into the public fields and accepts.
 * SelectBomDetailModal builds the dialog, loads the unfiltered list before showing it, and copies
 * those fields out only when the dialog was accepted.
 */
#include "goods/bomselectform.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "ui/interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace orva {

namespace {

// Column names read from each result row, in the same order as the SELECT list and the tree's
// header labels; btnOKClick reads cells by position (0, 3, 4, 5), so reordering this array shifts
// what it returns.
const char *const kFields[] = {"BOMID", "ItemName", "GoodsNO", "GoodsName", "SpecName", "Unit", "GoodsCount"};

} // namespace

TForm_sel_BomDetail::TForm_sel_BomDetail(QWidget *owner) : QDialog(owner)
{
    setObjectName("TForm_sel_BomDetail");
    setWindowTitle(QStringLiteral("选择BOM"));
    resize(720, 420);
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName("edtSearch");
    auto *search = new QPushButton(QStringLiteral("查询"), this);
    search->setObjectName("btnSearch");
    m_rows = new QTreeWidget(this);
    m_rows->setObjectName("lvBom");
    m_rows->setRootIsDecorated(false);
    m_rows->setHeaderLabels({QStringLiteral("系统编码"), QStringLiteral("项目名称"), QStringLiteral("编号"),
                             QStringLiteral("品名"), QStringLiteral("规格"), QStringLiteral("单位"),
                             QStringLiteral("数量")});
    auto *ok = new QPushButton(QStringLiteral("确定[&O]"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *top = new QHBoxLayout;
    top->addWidget(m_keyword, 1);
    top->addWidget(search);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_rows, 1);
    layout->addLayout(buttons);

    // Search and Enter in the keyword box share one handler, and a failing query is shown in a
    // warning box here instead of escaping the Qt slot.
    auto runSearch = [this] {
        try {
            Search(m_keyword->text().trimmed().toStdString());
        } catch (const std::exception &error) {
            ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
        }
    };
    connect(search, &QPushButton::clicked, this, runSearch);
    connect(m_keyword, &QLineEdit::returnPressed, this, runSearch);
    // A double click picks the row the click just made current, because btnOKClick works from
    // currentItem.
    connect(m_rows, &QTreeWidget::itemDoubleClicked, this, &TForm_sel_BomDetail::btnOKClick);
    connect(ok, &QPushButton::clicked, this, &TForm_sel_BomDetail::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_sel_BomDetail::Search(const std::string &keyword)
{
    std::string sql = "select b.BOMID,b.ItemName,p.GoodsNO,p.GoodsName,p.SpecName,p.Unit,p.GoodsCount from "
                      "G_Cfg_BOMList b join V_BOM2 p on p.BOMID=b.BOMID where b.bBlockUp=0";
    // A blank keyword adds no filter; otherwise the same quoted LIKE pattern is tested against the
    // item name, product number and product name, grouped in parentheses so the OR stays inside
    // the bBlockUp=0 condition.
    if (!keyword.empty()) {
        const std::string like = QuotedLikeContaining(keyword);
        sql += " and (b.ItemName like " + like + " or p.GoodsNO like " + like + " or p.GoodsName like " + like + ")";
    }
    sql += " order by b.BOMID desc,p.RecID";
    // The query runs before the tree is cleared, so if it throws, the rows shown before stay on
    // screen.
    QueryGuard query = OpenSQL(sql);
    Dataset &rows = query.dataset();
    m_rows->clear();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStringList cells;
        for (const char *field : kFields)
            cells << QString::fromStdString(rows.FieldByName(field).AsString());
        m_rows->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    // Making the first row current lets OK pick it without a click; with no rows there is no
    // current item, and OK shows the select-a-record message instead.
    if (m_rows->topLevelItemCount() > 0)
        m_rows->setCurrentItem(m_rows->topLevelItem(0));
}

void TForm_sel_BomDetail::btnOKClick()
{
    QTreeWidgetItem *row = m_rows->currentItem();
    if (!row) {
        ShowMessage("请先选择一条BOM表记录！", "提示", MessageIcon::Information, this);
        return;
    }
    BomNo = row->text(0).toStdString();
    GoodsName = row->text(3).toStdString();
    GoodsSpec = row->text(4).toStdString();
    Unit = row->text(5).toStdString();
    accept();
}

// Returns 1 and overwrites the four out parameters only when the dialog is accepted; on cancel it
// returns 0 and leaves them as the caller passed them.
int SelectBomDetailModal(QWidget *owner, std::string &bomNo, std::string &goodsName, std::string &goodsSpec,
                         std::string &unit)
{
    TForm_sel_BomDetail dialog(owner);
    // Fills the list unfiltered before the dialog appears; an exception from this call is not
    // caught here and reaches the caller.
    dialog.Search(std::string());
    if (ActiveInteraction().RunModal(dialog) != QDialog::Accepted)
        return 0;
    bomNo = dialog.BomNo;
    goodsName = dialog.GoodsName;
    goodsSpec = dialog.GoodsSpec;
    unit = dialog.Unit;
    return 1;
}

} // namespace orva
