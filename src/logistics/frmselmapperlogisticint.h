#pragma once

#include "logistics/frmsellogisticint.h"

class QLineEdit;
class QTimer;

namespace orva {

// The selection tree of "物流接口设置" with a search box "接口名称：": the tree is read again with
// the typed text after a short pause in typing.
class TfrmSelMapperLogisticInt final : public TfrmSelLogisticInt
{
    Q_OBJECT
public:
    TfrmSelMapperLogisticInt(QWidget *owner, std::vector<long long> assignedIds);

    // The typing pause ended: reads the tree with the text (errors are shown).
    void tmrSearchTimer();

protected:
    std::string SearchText() const override;

private:
    QLineEdit *edtIntName = nullptr;
    QTimer *tmrSearch = nullptr;
};

} // namespace orva
