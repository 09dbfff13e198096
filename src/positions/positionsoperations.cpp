// The module interface operations of the position screens: 1 ("货位目录", modal) and 40 ("库区选择").
#include "positions/form_stocklist.h"
#include "positions/frm_selwarehouseare.h"
#include "session/operationregistry.h"
#include "ui/interaction.h"

#include "orva/application.h"

namespace orva {
namespace {

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.showStockList = [](Application *app) {
        TForm_StockList form(app ? app->OwnerWidget() : nullptr);
        form.FormShow();
        ActiveInteraction().RunModal(form);
    };
    ops.selectWareHouseArea = [](Application *app) { return SelectWareHouseAreaModal(app ? app->OwnerWidget() : nullptr); };
});

} // namespace
} // namespace orva
