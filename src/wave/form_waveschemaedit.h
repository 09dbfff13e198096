#pragma once

#include "wave/waveschema.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBox;
class TWaveFilterPanel;

// "波次策略编辑": one picking-wave scheme (id 0 for a new one). "保存[&S]" runs the checks in
// their order (the first problem is shown and its control focused), builds the exclusion and
// filter texts and writes the scheme, its goods and its settings in one batch.
class TForm_WaveSchemaEdit final : public QDialog
{
    Q_OBJECT
public:
    TForm_WaveSchemaEdit(QWidget *owner, long long waveSchemaId);

    // Fills the choices and the scheme (raises when the data service fails or the scheme is gone).
    void FormShow();
    // The scheme as the controls hold it.
    WaveSchema Collect() const;
    long long SavedID() const { return m_savedId; }

    void btnSaveClick();

private:
    void Show(const WaveSchema &schema);
    void chkSameGoodsSameCountClick();
    void FocusControl(const std::string &name);
    QLineEdit *CountEdit(const char *name, const char *text);

    long long m_id = 0;
    long long m_savedId = 0;
    std::string m_extendedSwitch = kDefaultExtendedSwitch;

    QLineEdit *edtWaveSchemaName = nullptr;
    QLineEdit *edtPRI = nullptr;
    QCheckBox *chkSameWareHouse = nullptr;
    QCheckBox *chkSameShop = nullptr;
    QCheckBox *chkSamelogistic = nullptr;
    QCheckBox *chkSepSkusNum = nullptr;
    QCheckBox *chkSameTradeFlag = nullptr;
    QLabel *lblSameTradeFlagHint = nullptr;
    QCheckBox *chkRouteWayNo = nullptr;
    QCheckBox *chkBICTrade = nullptr;
    QLineEdit *edtSingleSkuTotal = nullptr;
    QLineEdit *edtMultiSkusTotal = nullptr;
    QCheckBox *chkRestGenerate = nullptr;
    QCheckBox *chkSingleTradeSameRecNO = nullptr;
    QCheckBox *chkDisMultiSpec = nullptr;
    QCheckBox *chkSameGoodsSameCount = nullptr;
    QLineEdit *edtExSkusKindGT = nullptr;
    QLineEdit *edtExSkusTotalGT = nullptr;
    QComboBox *cbbExGoodsProperty = nullptr;
    QComboBox *cbbSameTradeGoodsSymbol = nullptr;
    QLineEdit *edtSameTradeGoodsMin = nullptr;
    QComboBox *cbbPrepackage = nullptr;
    TQmAdvancedDBComboBox *cbbIncludeTradeFlag = nullptr;
    QCheckBox *chkNoPostID = nullptr;
    QCheckBox *chkNoPositionGoods = nullptr;
    QCheckBox *chkHaveFitGoods = nullptr;
    QCheckBox *chkIncludeRemark = nullptr;
    QCheckBox *chkIncludeCustomerRemark = nullptr;
    TQmAdvancedDBComboBox *cbbExcludeArea = nullptr;
    TWaveFilterPanel *m_filter = nullptr;
};

} // namespace orva
