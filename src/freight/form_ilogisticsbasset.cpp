/*
 * Dialog for the smart-logistics settings, with two tabs. One tab picks the authorised shop stored
 * in g_cfg_tbnewlogistic; the other picks the strategy rule stored as "0" (automatic), "1" or "2"
 * (the two options of the strategy combo). FormShow fills both tabs from the database and the
 * system config each time the dialog is shown, and btnSaveClick writes them back. The selected tab
 * is kept in local config.
 */
#include "freight/form_ilogisticsbasset.h"

#include "data/cfgsys.h"
#include "data/dataroutines.h"
#include "session/localcfg.h"
#include "ui/interaction.h"
#include "orva/dataset.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orva {

TForm_ILogisticsBasSet::TForm_ILogisticsBasSet(QWidget *owner) : QDialog(owner)
{
    setObjectName("Form_ILogisticsBasSet");
    setWindowTitle("智选物流");
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pcMain");
    layout->addWidget(m_pages);

    auto *cainiao = new QWidget(m_pages);
    cainiao->setObjectName("tsCainiao");
    auto *cainiaoLayout = new QFormLayout(cainiao);
    m_shop = new QComboBox(cainiao);
    m_shop->setObjectName("cbbShop");
    cainiaoLayout->addRow("授权店铺：", m_shop);
    auto *note = new QLabel("*启用菜鸟智选物流，还需要到菜鸟智选物流\n平台进行设置。", cainiao);
    note->setObjectName("lblCainiaoNote");
    cainiaoLayout->addRow(note);
    m_pages->addTab(cainiao, "菜鸟智选物流");

    auto *kdn = new QWidget(m_pages);
    kdn->setObjectName("tsKdn");
    auto *kdnLayout = new QVBoxLayout(kdn);
    m_auto = new QRadioButton("自动匹配", kdn);
    m_auto->setObjectName("rbAuto");
    kdnLayout->addWidget(m_auto);
    auto *otherRow = new QHBoxLayout;
    m_other = new QRadioButton("其他策略", kdn);
    m_other->setObjectName("rbOther");
    otherRow->addWidget(m_other);
    m_strategy = new QComboBox(kdn);
    m_strategy->setObjectName("cbbStrategy");
    m_strategy->addItems({"成本最优", "时效最优"});
    otherRow->addWidget(m_strategy, 1);
    kdnLayout->addLayout(otherRow);
    kdnLayout->addStretch();
    m_pages->addTab(kdn, "快递鸟智选物流");
    // The strategy combo is enabled only while "其他策略" is checked.
    connect(m_other, &QRadioButton::toggled, m_strategy, &QWidget::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = new QPushButton("保存", this);
    save->setObjectName("btnSave");
    connect(save, &QPushButton::clicked, this, &TForm_ILogisticsBasSet::btnSaveClick);
    buttons->addWidget(save);
    auto *cancel = new QPushButton("取消", this);
    cancel->setObjectName("btnCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Each tab change the user makes is saved at once, even if the dialog is then cancelled.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [](int index) { SetLocalCfg(kPageIndexKey, std::to_string(index)); });
}

void TForm_ILogisticsBasSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_ILogisticsBasSet::FormShow()
{
    try {
        m_shop->clear();
        // The blank first entry carries 0, which btnSaveClick reads as no shop.
        m_shop->addItem("", 0);
        QueryGuard shops = OpenSQL("select ShopID,ShopName from G_Cfg_ShopList where bBlockUp = 0 and SetAPI = 1 "
                                   "order by OrderPos,ShopID");
        for (Dataset &rows = shops.dataset(); !rows.Eof(); rows.Next())
            m_shop->addItem(QString::fromStdString(rows.FieldByName("ShopName").AsString()),
                            QVariant::fromValue(rows.FieldByName("ShopID").AsInteger()));
        // Only the first stored row by RecID decides the selection. A stored shop missing from the
        // list selects the blank entry.
        QueryGuard chosen = OpenSQL("select ShopID from g_cfg_tbnewlogistic order by RecID limit 1");
        if (!chosen.dataset().IsEmpty()) {
            const int index = m_shop->findData(QVariant::fromValue(chosen.dataset().FieldByName("ShopID").AsInteger()));
            m_shop->setCurrentIndex(index >= 0 ? index : 0);
        }
    } catch (const std::exception &error) {
        // A database error is reported, but the strategy and page setup below still runs.
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
    const std::string strategy = ReadCfgSysDef(kStrategyRule, "0");
    // Any value other than "1" or "2", including the default "0", selects automatic matching. The
    // enabled state is set directly because setChecked emits no toggled signal when the state does
    // not change.
    m_auto->setChecked(strategy != "1" && strategy != "2");
    m_other->setChecked(strategy == "1" || strategy == "2");
    m_strategy->setEnabled(m_other->isChecked());
    m_strategy->setCurrentIndex(strategy == "2" ? 1 : 0);
    const int page = GetPositiveLocalCfg(kPageIndexKey, 0);
    // Signals are blocked so that restoring the page does not write it back to local config. A
    // stored index beyond the tab count falls back to the first tab.
    const QSignalBlocker block(m_pages);
    m_pages->setCurrentIndex(page < m_pages->count() ? page : 0);
}

void TForm_ILogisticsBasSet::btnSaveClick()
{
    try {
        const long long shop = m_shop->currentData().toLongLong();
        // The table is cleared in every case and a row is inserted only for a real shop, so it
        // holds at most one row.
        ExecSQL("delete from g_cfg_tbnewlogistic;" +
                (shop > 0 ? "insert into g_cfg_tbnewlogistic(ShopID) values(" + std::to_string(shop) + ");"
                          : std::string()));
        // Combo index 1 is saved as "2", and any other index as "1".
        const std::string strategy = m_auto->isChecked() ? "0" : m_strategy->currentIndex() == 1 ? "2" : "1";
        SaveCfgSys(kStrategyRule, strategy, 0);
        SetLocalCfg(kPageIndexKey, std::to_string(m_pages->currentIndex()));
        // The dialog closes only when every step succeeds; on an exception it stays open with the
        // message shown.
        accept();
    } catch (const std::exception &error) {
        ShowMessage(error.what(), "提示", MessageIcon::Warning, this);
    }
}

} // namespace orva
