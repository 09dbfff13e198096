#pragma once

#include "wave/waveschema.h"

#include <QGroupBox>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orva {

class TQmAdvancedDBComboBox;

// The filter inputs both wave editors share ("过滤条件"): warehouses, shop types and the shops of
// those types, logistics companies, order flags (with "无"), provinces, the ranges, the goods an
// order must or must not contain, goods flags, goods classes (wave schemes only), brands, the
// payment time, aisles and shelves of the chosen warehouses, printed orders and stock areas.
class TWaveFilterPanel final : public QGroupBox
{
    Q_OBJECT
public:
    TWaveFilterPanel(QWidget *parent, bool withGoodsClass, std::string containCaller, std::string notContainCaller);

    // Fills the choices (raises when the data service fails).
    void LoadChoices();
    void Show(const WaveFilter &filter);
    WaveFilter Collect() const;

    // The order-flag choice box the editors reuse for the excluded flags (same items).
    void FillOrderFlags(TQmAdvancedDBComboBox &combo) const;

private:
    void ReloadShops();
    void ReloadByWarehouse();
    void SelectGoods(bool contain);
    void ShowGoods();
    void btnTradeTimeClick();
    void UpdateTradeTimeMark();
    QLineEdit *NumberEdit(const char *name, bool decimals);

    bool m_withGoodsClass;
    std::string m_containCaller;
    std::string m_notContainCaller;
    std::vector<WaveGoods> m_contain;
    std::vector<WaveGoods> m_notContain;

    TQmAdvancedDBComboBox *cbbWarehouse = nullptr;
    TQmAdvancedDBComboBox *cbbShopType = nullptr;
    TQmAdvancedDBComboBox *cbbShop = nullptr;
    TQmAdvancedDBComboBox *cbbLogistic = nullptr;
    TQmAdvancedDBComboBox *cbbTradeFlag = nullptr;
    TQmAdvancedDBComboBox *cbbProvince = nullptr;
    QLineEdit *edtGoodsKindsMin = nullptr;
    QLineEdit *edtGoodsKindsMax = nullptr;
    QLineEdit *edtGoodsTotalMin = nullptr;
    QLineEdit *edtGoodsTotalMax = nullptr;
    QLineEdit *edtGoodsWeightMin = nullptr;
    QLineEdit *edtGoodsWeightMax = nullptr;
    QLineEdit *edtEstimateWeightMin = nullptr;
    QLineEdit *edtEstimateWeightMax = nullptr;
    QLineEdit *edtGoodsVolumeMin = nullptr;
    QLineEdit *edtGoodsVolumeMax = nullptr;
    QLineEdit *edtFilterGoods = nullptr;
    QRadioButton *rbGoodsOr = nullptr;
    QRadioButton *rbGoodsAnd = nullptr;
    QCheckBox *chkGoodsOnlyAbout = nullptr;
    QLineEdit *edtNotContainGoods = nullptr;
    QRadioButton *rbNotContainOr = nullptr;
    QRadioButton *rbNotContainAnd = nullptr;
    QCheckBox *chkNotContainOnlyAbout = nullptr;
    TQmAdvancedDBComboBox *cbbGoodsFlag = nullptr;
    TQmAdvancedDBComboBox *cbbGoodsClass = nullptr;
    TQmAdvancedDBComboBox *cbbGoodsBrand = nullptr;
    QLineEdit *edtTradeTimeStart = nullptr;
    QLineEdit *edtTradeTimeEnd = nullptr;
    QPushButton *btnTradeTime = nullptr;
    TQmAdvancedDBComboBox *cbbRouteWayNo = nullptr;
    TQmAdvancedDBComboBox *cbbShelf = nullptr;
    QCheckBox *chkExPrinted = nullptr;
    TQmAdvancedDBComboBox *cbbArea = nullptr;
};

// A multi-check box of the wave editors: key and text fields, a clear icon, at most maxChecks.
TQmAdvancedDBComboBox *WaveChoiceBox(QWidget *parent, const char *name, const char *keyField, const char *descField,
                                     int maxChecks = 0);
// Fills a box from a query, keeping the checked keys that are still offered.
void FillWaveChoices(TQmAdvancedDBComboBox &combo, const std::string &sql);
// The checked keys (as stored) and shown texts of a box.
WaveChoice CheckedChoice(const TQmAdvancedDBComboBox &combo);
// The checked items as stock areas (key = area id, text = name).
std::vector<WaveArea> CheckedAreas(const TQmAdvancedDBComboBox &combo);
// Checks the stock areas (by id).
void CheckAreas(TQmAdvancedDBComboBox &combo, const std::vector<WaveArea> &areas);

} // namespace orva
