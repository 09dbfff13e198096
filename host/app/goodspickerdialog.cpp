/*
 * Lets a caller pick goods, specifications and optional counts, exchanging the selection through
 * G_sys_FilterGoods rows keyed by the client id. The constructor builds the search box, table and
 * buttons. LoadGoods then reads the client's existing rows to pre-check matching table rows and
 * pre-fill their counts. Typing filters the table by showing or hiding rows. OK validates the
 * counts of checked rows, replaces all the client's rows with the checked ones and accepts; Cancel
 * rejects without writing.
 */
#include "goodspickerdialog.h"

#include "host/db/queryutil.h"

#include "core/sqlquote.h"
#include "orva/dataservice.h"
#include "orva/error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <tuple>

namespace orva::host {

namespace {

// Column indices of the goods table; ColumnCount sizes it.
enum Column { ColPick, ColNo, ColName, ColSpec, ColCount, ColumnCount };
// Item-data roles on the pick cell that hold the goods id, spec id and fit flag, which btnOKClick
// writes back. They are offset from Qt::UserRole.
constexpr int kGoodsIdRole = Qt::UserRole + 1;
constexpr int kSpecIdRole = Qt::UserRole + 2;
constexpr int kFitRole = Qt::UserRole + 3;

QString Q(const std::string &text) { return QString::fromStdString(text); }

} // namespace

GoodsPickerDialog::GoodsPickerDialog(DataService &service, std::int64_t clientId, const std::string &callerName,
                                     bool withCount, QWidget *owner)
    : QDialog(owner), m_service(service), m_clientId(clientId), m_withCount(withCount)
{
    setObjectName("TFrmGoodsSelect");
    // An empty callerName gives the plain title; otherwise the caller's name is appended to it.
    setWindowTitle(callerName.empty() ? QStringLiteral("选择货品") : QStringLiteral("选择货品 - ") + Q(callerName));
    resize(640, 420);

    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("货品编号/名称："), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    searchRow->addWidget(m_search);
    layout->addLayout(searchRow);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName("tblGoods");
    m_table->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("货品编号"), QStringLiteral("货品名称"),
                                        QStringLiteral("规格"), QStringLiteral("数量")});
    // Without withCount the count column is hidden, and btnOKClick saves 1 for every picked row.
    m_table->setColumnHidden(ColCount, !withCount);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    layout->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    m_hint = new QLabel(this); // input problems show here: the dialog stays open
    m_hint->setObjectName("lblHint");
    m_hint->setStyleSheet("color: red");
    buttons->addWidget(m_hint);
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &GoodsPickerDialog::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &GoodsPickerDialog::edtSearchChange);
    // The table is filled once, here; searching afterwards only hides and shows rows.
    LoadGoods();
}

void GoodsPickerDialog::LoadGoods()
{
    // What the caller handed over: (goods, spec, fit) → count.
    std::map<std::tuple<long long, long long, long long>, double> chosen;
    // Only this client's rows are read, keyed by goods, spec and fit, with their counts kept for
    // pre-filling.
    Dataset handed = QueryRows(m_service, "select GoodsID,SpecID,bFit,GoodsCount from G_sys_FilterGoods where ClientID = " +
                                              std::to_string(m_clientId));
    for (handed.First(); !handed.Eof(); handed.Next())
        chosen[{handed.FieldByName("GoodsID").AsInteger(), handed.FieldByName("SpecID").AsInteger(),
                handed.FieldByName("bFit").AsInteger()}] = handed.FieldByName("GoodsCount").AsFloat();

    // The spec join condition sits in ON, not WHERE, so a goods item with no active specification
    // still yields one row, with SpecID 0 and SpecName '' through ifnull. Ordering by GoodsNO,
    // then GoodsID keeps all rows of one goods item adjacent.
    Dataset goods = QueryRows(
        m_service,
        "select a.GoodsID,a.GoodsNO,a.GoodsName,a.bMultiSpec,ifnull(b.SpecID,0) as SpecID,ifnull(b.SpecName,'') as SpecName "
        "from G_Goods_GoodsList a left join G_Goods_GoodsSpec b on a.bMultiSpec = 1 and b.GoodsID = a.GoodsID and b.bBlockUp = 0 "
        "where a.bBlockUp = 0 order by a.GoodsNO,a.GoodsID,b.SpecID");
    auto addRow = [&](long long goodsId, long long specId, const std::string &no, const std::string &name,
                      const std::string &spec) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto *pick = new QTableWidgetItem;
        pick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Lookups always use fit 0, so only handed-over rows with bFit 0 check a box or bring back
        // a count.
        const auto it = chosen.find({goodsId, specId, 0});
        pick->setCheckState(it != chosen.end() ? Qt::Checked : Qt::Unchecked);
        pick->setData(kGoodsIdRole, QVariant::fromValue(goodsId));
        pick->setData(kSpecIdRole, QVariant::fromValue(specId));
        pick->setData(kFitRole, 0);
        m_table->setItem(row, ColPick, pick);
        for (auto [column, text] : {std::pair{ColNo, no}, std::pair{ColName, name}, std::pair{ColSpec, spec}}) {
            auto *cell = new QTableWidgetItem(Q(text));
            // The number, name and spec cells have no Qt::ItemIsEditable flag, so only the pick
            // and count cells can be changed.
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_table->setItem(row, column, cell);
        }
        // A handed-over row shows its stored count; any other row starts at 1.
        const double count = it != chosen.end() ? it->second : 1.0;
        m_table->setItem(row, ColCount, new QTableWidgetItem(QString::number(count)));
    };
    // The first row of a multi-spec goods item adds an any-spec row with spec id -1, followed by
    // one row per active specification. For example, goods 7 with active specs 3 and 5 gives
    // (7,-1), (7,3), (7,5), while a single-spec goods item gives (7,0).
    long long lastMulti = 0;
    for (goods.First(); !goods.Eof(); goods.Next()) {
        const long long goodsId = goods.FieldByName("GoodsID").AsInteger();
        const std::string no = goods.FieldByName("GoodsNO").AsString();
        const std::string name = goods.FieldByName("GoodsName").AsString();
        if (goods.FieldByName("bMultiSpec").AsInteger() == 1) {
            if (lastMulti != goodsId) {
                lastMulti = goodsId;
                addRow(goodsId, -1, no, name, "[_不限规格_]");
            }
            // A multi-spec goods item with no active specification arrives with SpecID 0 and keeps
            // only its any-spec row.
            if (goods.FieldByName("SpecID").AsInteger() > 0)
                addRow(goodsId, goods.FieldByName("SpecID").AsInteger(), no, name, goods.FieldByName("SpecName").AsString());
        } else {
            addRow(goodsId, 0, no, name, "");
        }
    }
    m_table->resizeColumnsToContents();
}

void GoodsPickerDialog::edtSearchChange(const QString &text)
{
    const QString key = text.trimmed();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // An empty or blank search shows every row. Otherwise a row stays visible when its number
        // or name contains the text, ignoring case.
        const bool match = key.isEmpty() || m_table->item(row, ColNo)->text().contains(key, Qt::CaseInsensitive) ||
                           m_table->item(row, ColName)->text().contains(key, Qt::CaseInsensitive);
        // Hidden rows keep their check state, and btnOKClick still saves them.
        m_table->setRowHidden(row, !match);
    }
}

void GoodsPickerDialog::btnOKClick()
{
    std::string values;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *pick = m_table->item(row, ColPick);
        if (pick->checkState() != Qt::Checked)
            continue;
        double count = 1.0;
        if (m_withCount) {
            bool ok = false;
            count = m_table->item(row, ColCount)->text().trimmed().toDouble(&ok);
            // Text such as "abc", "0" or "-2", or an infinite value, shows the hint and makes the
            // bad count cell current. It returns before anything is written, and the dialog stays
            // open.
            if (!ok || !std::isfinite(count) || count <= 0) {
                m_hint->setText(QStringLiteral("数量必须是数字，请重新输入"));
                m_table->setCurrentCell(row, ColCount);
                return;
            }
        }
        // Counts are written with four decimals, so 2.5 becomes "2.5000"; each row is also marked
        // btemporary 1.
        values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(m_clientId) + "," +
                  std::to_string(pick->data(kGoodsIdRole).toLongLong()) + "," +
                  std::to_string(pick->data(kSpecIdRole).toLongLong()) + "," +
                  std::to_string(pick->data(kFitRole).toInt()) + "," + QString::number(count, 'f', 4).toStdString() +
                  ",1)";
    }
    // The delete runs even when nothing is picked, so unchecking every row clears the client's
    // selection. The delete and the insert go to the service as one SQL text.
    std::string sql = "delete from G_sys_FilterGoods where ClientID = " + std::to_string(m_clientId);
    if (!values.empty())
        sql += ";insert into G_sys_FilterGoods (ClientID,GoodsID,SpecID,bFit,GoodsCount,btemporary) values " + values;
    m_service.ExecSQL(sql, 0, 0);
    // The dialog is accepted only after the write returns.
    accept();
}

} // namespace orva::host
