// The module interface operations served by the bills of materials: the BOM picker (30) and the
// material editor (34), both modal.
//
// Operation 34 exchanges the material as texts in this order: goods number, specification, unit,
// quantity, dynamic ("1"/"0"), quantity formula, remark, and optionally the BOMID whose numeric
// parameters the formula may name. Read-only locks the goods inputs; quantity and remark stay
// editable. The values come back edited when the user saved (true); nothing is written.
#include "goods/bominform.h"
#include "goods/bomselectform.h"
#include "session/operationregistry.h"
#include "ui/interaction.h"

#include "orva/application.h"

namespace orva {
namespace {

std::string ValueAt(const std::vector<std::string> &values, std::size_t index)
{
    return index < values.size() ? values[index] : std::string();
}

bool EditBomMaterialModal(QWidget *owner, std::vector<std::string> &values, bool readOnly)
{
    long long bomId = 0;
    try {
        bomId = std::stoll(ValueAt(values, 7));
    } catch (...) {
        bomId = 0;
    }
    TForm_BOMINEdit editor(owner, bomId, 0, TForm_BOMINEdit::Purpose::Collect);
    bom::Line line;
    line.goodsNo = ValueAt(values, 0);
    line.specName = ValueAt(values, 1);
    line.unit = ValueAt(values, 2);
    line.count = ValueAt(values, 3);
    line.expr = ValueAt(values, 4) == "1";
    line.countExpr = ValueAt(values, 5);
    line.remark = ValueAt(values, 6);
    editor.SetLine(line);
    editor.SetGoodsReadOnly(readOnly);
    if (ActiveInteraction().RunModal(editor) != QDialog::Accepted)
        return false;
    const bom::Line edited = editor.Collect();
    std::vector<std::string> result = {edited.goodsNo, edited.specName, edited.unit, edited.count,
                                       edited.expr ? "1" : "0", edited.countExpr, edited.remark};
    if (values.size() > 7)
        result.push_back(values[7]);
    values = std::move(result);
    return true;
}

const OperationRegistrar kOperations([](ModuleOperations &ops) {
    ops.selectBomDetail = [](Application *app, std::string &bomNo, std::string &goodsName, std::string &goodsSpec,
                             std::string &unit) -> std::int32_t {
        return SelectBomDetailModal(app ? app->OwnerWidget() : nullptr, bomNo, goodsName, goodsSpec, unit);
    };
    ops.editBomMaterial = [](Application *app, std::vector<std::string> &values, bool readOnly) {
        return EditBomMaterialModal(app ? app->OwnerWidget() : nullptr, values, readOnly);
    };
});

} // namespace
} // namespace orva
