#pragma once

#include "traderules/trademergestore.h"

#include <QDialog>

#include <map>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orva {

class TQmAdvancedDBComboBox;

// "订单合并策略": the switches the host's order merging reads, the two caps (enabled with their
// box), the shops never merged (enabled with "指定店铺订单不允许合并") and a label that spells out
// the automatic merge condition the boxes make. "保存[&S]" checks, writes everything at once and
// says "设置保存成功！" only when the write went through.
class TForm_TradeMergeEdit final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_TradeMergeEdit(QWidget *owner);

    // Loads the stored rules (raises when the data service fails).
    void FormShow();

    TradeMergeSettings Settings() const;

private:
    void BuildControls();
    void LoadShops();
    void ShowSettings(const TradeMergeSettings &settings);
    void UpdateControls();
    void btnSaveClick();

    std::map<std::string, QCheckBox *> m_boxes; // by G_Cfg_Sys key
    QLineEdit *edtMaxTradeMergeNumber = nullptr;
    QLineEdit *edtMaxTradeMergeWeight = nullptr;
    TQmAdvancedDBComboBox *cbbExcludeShop = nullptr;
    QLabel *lblSummary = nullptr;
};

// Operation 41: the form run modally, centred on the owner.
void ShowTradeMergeEditModal(QWidget *owner);

} // namespace orva
