#pragma once

#include "orva/moduleregistry.h"

#include <cstdint>
#include <memory>
#include <string>

class QDialog;
class QWidget;

namespace orva {

// The goods selection of the host's goods library ("Goods.dll"). The hand-over runs through the
// shared table G_sys_FilterGoods: the caller writes the goods already chosen under its client id,
// runs the dialog modally, and on acceptance reads the client's rows back (the dialog has replaced
// them with the user's choice: GoodsID, SpecID (-1 = any specification), bFit, GoodsCount).
// A rejected dialog leaves the rows as they were.
class GoodsPicker : public HostLibrary
{
public:
    // A new dialog owned by the caller, who runs it modally and deletes it. callerName names the
    // screen that asks (shown in the caption); withCount adds an editable count per goods.
    virtual std::unique_ptr<QDialog> CreateGoodsSelection(QWidget *owner, std::int64_t clientId,
                                                          const std::string &callerName, bool withCount) = 0;
};

} // namespace orva
