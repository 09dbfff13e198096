/*
 * Edits one prepacking strategy. The constructor fills the position, package and shop lists from
 * the database; for a stored strategy it then loads the strategy and selects the matching entries
 * by id. OK gathers the widgets into a PrePackagingStrategy and hands it to SaveStrategy with
 * today's date. A refusal comes back as an EditProblem that names a control by its object name, so
 * each input's object name must match what the store reports. SavedID() holds the saved id only
 * after an accepted save.
 */
#include "positions/frm_setcfgprepackaging.h"

#include "data/dataroutines.h"
#include "positions/prepackagingqueries.h"
#include "positions/prepackagingstore.h"
#include "ui/interaction.h"

#include "orva/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <exception>
#include <set>

namespace orva {

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Both the date editors' display and the date text stored in the strategy use this pattern, so
// loading parses and saving formats with the same format.
constexpr const char *kDateFormat = "yyyy-MM-dd";

// Expects column 0 to be the id and column 1 the caption. Each row becomes an item whose data is
// the id, which findData and currentData rely on later.
void FillCombo(QComboBox *combo, const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        combo->addItem(QString::fromStdString(rows.FieldAt(1).AsString()), QVariant::fromValue(rows.FieldAt(0).AsInteger()));
}

} // namespace

TFrm_SetCfgPrepackaging::TFrm_SetCfgPrepackaging(QWidget *owner, long long warehouseId, long long strategyId)
    : QDialog(owner), m_strategyId(strategyId)
{
    setObjectName("TFrm_SetCfgPrepackaging");
    setWindowTitle(U("预包装策略"));
    edtPrePackagingNO = new QLineEdit(this);
    edtPrePackagingNO->setObjectName("edtPrePackagingNO");
    cbbPosition = new QComboBox(this);
    cbbPosition->setObjectName("cbbPosition");
    dtpBegin = new QDateEdit(QDate::currentDate(), this);
    dtpBegin->setObjectName("dtpBegin");
    dtpBegin->setDisplayFormat(kDateFormat);
    dtpBegin->setCalendarPopup(true);
    dtpEnd = new QDateEdit(QDate::currentDate().addMonths(1), this);
    dtpEnd->setObjectName("dtpEnd");
    dtpEnd->setDisplayFormat(kDateFormat);
    dtpEnd->setCalendarPopup(true);
    lstShop = new QListWidget(this);
    lstShop->setObjectName("lstShop");
    cbbPackage = new QComboBox(this);
    cbbPackage->setObjectName("cbbPackage");
    edtRemark = new QLineEdit(this);
    edtRemark->setObjectName("edtRemark");
    chkBlockUp = new QCheckBox(U("停用"), this);
    chkBlockUp->setObjectName("chkBlockUp");

    auto *dates = new QHBoxLayout;
    dates->addWidget(dtpBegin);
    dates->addWidget(dtpEnd);
    auto *form = new QFormLayout;
    form->addRow(U("策略编号："), edtPrePackagingNO);
    form->addRow(U("预包货位："), cbbPosition);
    form->addRow(U("审单时间："), dates);
    form->addRow(U("指定店铺："), lstShop);
    form->addRow(U("指定包装："), cbbPackage);
    form->addRow(U("备注："), edtRemark);
    form->addRow(QString(), chkBlockUp);
    auto *ok = new QPushButton(U("确定[&O]"), this);
    ok->setObjectName("btnOK");
    auto *cancel = new QPushButton(U("取消[&C]"), this);
    cancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrm_SetCfgPrepackaging::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    std::optional<positions::PrePackagingStrategy> stored;
    // For a stored strategy, the warehouse it belongs to takes precedence over the one passed in,
    // so the position list shows that warehouse's prepacking positions. A result of 0 or less
    // keeps the passed id.
    if (strategyId > 0) {
        stored = positions::LoadStrategy(strategyId);
        if (const long long wh = positions::StrategyWarehouse(strategyId); wh > 0)
            warehouseId = wh;
    }
    // The leading empty entry with id 0 stands for "no position". It is also where a stored
    // position that is missing from the list lands.
    cbbPosition->addItem(QString(), QVariant::fromValue(0LL));
    FillCombo(cbbPosition, positions::PrepackingPositionsSql(warehouseId));
    // "无" with id 0 stands for "no packaging", and is likewise the fallback for a stored package
    // that is not listed.
    cbbPackage->addItem(U("无"), QVariant::fromValue(0LL));
    FillCombo(cbbPackage, "select PackageID,PackageName from G_Cfg_PackageList where bBlockUp = 0 order by OrderPos,PackageID");
    {
        QueryGuard query = OpenSQL("select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 order by OrderPos,ShopID");
        Dataset &rows = query.dataset();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            auto *item = new QListWidgetItem(QString::fromStdString(rows.FieldAt(1).AsString()), lstShop);
            item->setData(Qt::UserRole, QVariant::fromValue(rows.FieldAt(0).AsInteger()));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (stored) {
        edtPrePackagingNO->setText(QString::fromStdString(stored->no));
        // findData returns -1 when the stored id is not in the list, and std::max turns that into
        // the leading id-0 entry.
        cbbPosition->setCurrentIndex(std::max(0, cbbPosition->findData(QVariant::fromValue(stored->positionsId))));
        // Dates are parsed with the same pattern used when saving, so stored text written by
        // btnOKClick reads back as the same day.
        dtpBegin->setDate(QDate::fromString(QString::fromStdString(stored->beginDate), kDateFormat));
        dtpEnd->setDate(QDate::fromString(QString::fromStdString(stored->endDate), kDateFormat));
        cbbPackage->setCurrentIndex(std::max(0, cbbPackage->findData(QVariant::fromValue(stored->packageId))));
        edtRemark->setText(QString::fromStdString(stored->remark));
        chkBlockUp->setChecked(stored->blockUp);
        // The stored shop list is a comma-joined id text. Blanks around ids are trimmed and empty
        // pieces are skipped. Only shops with bBlockUp = 0 are listed, so an id of any other shop
        // matches no item and is not checked.
        std::set<long long> shops;
        for (const QString &id : QString::fromStdString(stored->shopList).split(u',', Qt::SkipEmptyParts))
            shops.insert(id.trimmed().toLongLong());
        for (int i = 0; i < lstShop->count(); ++i)
            if (shops.count(lstShop->item(i)->data(Qt::UserRole).toLongLong()))
                lstShop->item(i)->setCheckState(Qt::Checked);
    }
}

void TFrm_SetCfgPrepackaging::btnOKClick()
{
    positions::PrePackagingStrategy strategy;
    strategy.id = m_strategyId;
    strategy.no = edtPrePackagingNO->text().trimmed().toStdString();
    strategy.positionsId = cbbPosition->currentData().toLongLong();
    strategy.beginDate = dtpBegin->date().toString(kDateFormat).toStdString();
    strategy.endDate = dtpEnd->date().toString(kDateFormat).toStdString();
    // Checked shops are joined by id in list order, e.g. "3,7". With none checked the text is "".
    QStringList shops;
    for (int i = 0; i < lstShop->count(); ++i)
        if (lstShop->item(i)->checkState() == Qt::Checked)
            shops << QString::number(lstShop->item(i)->data(Qt::UserRole).toLongLong());
    strategy.shopList = shops.join(u',').toStdString();
    strategy.packageId = cbbPackage->currentData().toLongLong();
    strategy.remark = edtRemark->text().trimmed().toStdString();
    strategy.blockUp = chkBlockUp->isChecked();
    try {
        std::optional<positions::EditProblem> problem;
        // SaveStrategy reports refused input through problem and returns the id. Failures it
        // raises arrive as exceptions and are caught below.
        const long long id =
            positions::SaveStrategy(strategy, QDate::currentDate().toString(kDateFormat).toStdString(), problem);
        if (problem) {
            ShowMessage(problem->message, "提示", MessageIcon::Information, this);
            // The control name from the store is looked up among this dialog's children. A name
            // that matches none leaves focus where it is.
            if (auto *control = findChild<QWidget *>(QString::fromStdString(problem->control)))
                control->setFocus();
            return;
        }
        m_savedId = id;
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
