/*
 * Declares the module's interface object, which overrides the BasicCfgModule slots. Pickers return
 * the user's choice as text, designers return a boolean, screens return nothing, and reserved
 * slots only adopt the application. The class is final and has no members of its own; every call
 * reaches its handler through the implementation's shared Run helper. ModuleInterface gives the
 * single instance the host talks to.
 */
#pragma once

#include "orva/basiccfgmodule.h"

namespace orva {

// The module's interface object: the pickers and editors the host's own screens call. It holds no
// data; every operation first makes the host's application object the module's current one.
class TBaseCfgImpl final : public BasicCfgModule
{
public:
    // The reserved slots do nothing beyond adopting the application passed in.
    void Reserved0(Application *app) override;
    void ShowStockList(Application *app) override;
    // The implementation accepts the two texts and discards them.
    void AcceptTexts2(Application *app, const std::string &first, const std::string &second) override;
    void Reserved3(Application *app) override;
    void Reserved4(Application *app) override;
    void Reserved5(Application *app) override;
    void Reserved6(Application *app) override;
    void Reserved7(Application *app) override;
    void Reserved8(Application *app) override;
    void Reserved9(Application *app) override;
    void Reserved10(Application *app) override;
    void Reserved11(Application *app) override;
    void Reserved12(Application *app) override;
    void AcceptTexts13(Application *app, const std::string &first, const std::string &second) override;
    // Returns the warehouse picker's text result; the meaning of mode is left to the handler.
    std::string SelectWareHouse(Application *app, std::int32_t mode, bool multiSelect) override;
    std::string SelectExpressTemplate(Application *app, const std::string &first, const std::string &second,
                                      const std::string &third) override;
    // The column-design restriction right is checked before the designer runs; the second text
    // reaches the handler as the table name.
    bool DesignGrid(Application *app, const std::string &gridType, const std::string &extra) override;
    void Reserved17(Application *app) override;
    // checkBoxes is handed to the staff picker, and its choice comes back as text.
    std::string SelectStaff(Application *app, bool checkBoxes) override;
    void EditStaff(Application *app) override;
    void Reserved20(Application *app) override;
    void ShowMyStaModal(Application *app, const std::string &caption) override;
    void ShowLoginMsg(Application *app, const std::string &text) override;
    void Reserved23(Application *app) override;
    void Reserved24(Application *app) override;
    void Reserved25(Application *app) override;
    void Reserved26(Application *app) override;
    void AcceptTexts27(Application *app, const std::string &first, const std::string &second) override;
    std::string SelectBTypeList(Application *app) override;
    bool DesignFilterFields(Application *app, const std::string &filterName) override;
    // The handler writes through all four strings; the integer result is its own.
    std::int32_t SelectBomDetail(Application *app, std::string &bomNo, std::string &goodsName, std::string &goodsSpec,
                                 std::string &unit) override;
    // Applies the same right check as DesignGrid.
    bool DesignStringGrid(Application *app, const std::string &gridType, const std::string &extra) override;
    void ShowSndMap(Application *app) override;
    void ShowWareHouseCfg(Application *app) override;
    // The handler may change values in place.
    bool EditBomMaterial(Application *app, std::vector<std::string> &values, bool readOnly) override;
    // value is passed by reference to the handler, which may replace it.
    bool SelectDateTime(Application *app, DateTime &value) override;
    std::string SelectPicture(Application *app) override;
    // Only adopts the application; both texts are ignored.
    void AdoptApplication(Application *app, const std::string &first, const std::string &second) override;
    void DesignRightMenu(Application *app, const std::string &formName, const std::string &popupMenu) override;
    void ShowMySta(Application *app, const std::string &caption) override;
    std::string SelectWareHouseArea(Application *app) override;
    void EditTradeMerge(Application *app) override;
    std::string SelectPrinter(Application *app) override;
    void ShowSellBackReasonClass(Application *app) override;
    std::string SelectExpressTemplate2(Application *app, const std::string &first, const std::string &second,
                                       const std::string &third) override;
    // Three separately registered print-template handlers, each taking one text and returning
    // text.
    std::string PrintTemplateCall1(Application *app, const std::string &argument) override;
    std::string PrintTemplateCall2(Application *app, const std::string &argument) override;
    std::string PrintTemplateCall3(Application *app, const std::string &argument) override;
    void ShowLogisticAdviseRule(Application *app) override;
    void ShowLogisticServicesRule(Application *app) override;
    void ShowLogisticIntMapper(Application *app) override;
};

// The one interface object of the module (allocated at library load).
TBaseCfgImpl *ModuleInterface();

} // namespace orva
