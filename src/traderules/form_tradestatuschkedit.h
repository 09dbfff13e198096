#pragma once

#include "traderules/tradestatuschkstore.h"

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace orva {

class TQmAdvancedDBComboBox;

// "新建状态检测" / "修改状态检测": one strategy's check nodes and handling, saved for every platform
// type checked in "平台类型：" at once. The platforms offered follow the kind; the kind-specific
// inputs show only for their kind. "保存[&S]" checks the input in order (platforms, a flag that is
// no longer valid, a strategy without nodes asks first), writes all platforms in one batch and
// closes; a refusal keeps the editor open with nothing written.
class TForm_TradeStatusCHKEdit final : public QDialog
{
    Q_OBJECT
public:
    // A new strategy, refund kind first.
    explicit TForm_TradeStatusCHKEdit(QWidget *owner);
    // A change of strategies of one kind: the platforms preset, the values of the first shown.
    TForm_TradeStatusCHKEdit(QWidget *owner, StatusChkKind kind, const std::vector<long long> &platformKeys,
                             const StatusChkValues &values);

    StatusChkKind Kind() const;
    // The values of the boxes, by setting name.
    StatusChkValues Values() const;
    // The platforms checked, in the order offered.
    std::vector<StatusChkPlatform> CheckedPlatforms() const;

private:
    void BuildControls();
    void KindChanged();
    void LoadFlags(const std::string &storedId);
    void ShowValues(const StatusChkValues &values);
    void OpenHelp(const char *ruleKey);
    void btnSaveClick();

    QComboBox *cbbKind = nullptr;
    TQmAdvancedDBComboBox *cbbPlatform = nullptr;
    QComboBox *cbbTradeFlag = nullptr;
    QLabel *lblAddressNote = nullptr;
    QLabel *lblRefundHelp = nullptr;
    QLabel *lblShippedHelp = nullptr;
    std::map<std::string, QCheckBox *> m_boxes; // by object name
    std::vector<StatusChkPlatform> m_offered;
};

} // namespace orva
