#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;
class QTabWidget;

namespace orva {

// "智选物流": the smart-logistics settings. Tab "菜鸟智选物流" chooses the shop whose price offer is
// kept with the smart-delivery service ("授权店铺："), tab "快递鸟智选物流" the strategy of the
// price-comparison service ("自动匹配", or "其他策略" with "成本最优" / "时效最优"). The tab shown
// last is kept in the local setting LogisticsBasSetPageIndex.
class TForm_ILogisticsBasSet : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_ILogisticsBasSet(QWidget *owner = nullptr);

    static constexpr const char *kPageIndexKey = "LogisticsBasSetPageIndex";
    // System rule of the price-comparison strategy: "0" automatic, "1" lowest cost, "2" fastest.
    static constexpr const char *kStrategyRule = "KdnIntelliLogisticStrategy";

public slots:
    void btnSaveClick();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTabWidget *m_pages = nullptr;
    QComboBox *m_shop = nullptr;
    QRadioButton *m_auto = nullptr;
    QRadioButton *m_other = nullptr;
    QComboBox *m_strategy = nullptr;
};

} // namespace orva
