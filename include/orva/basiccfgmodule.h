/*
 * Declares the abstract interface through which the host's own screens call the module's pickers
 * and editors. Each virtual sits at a fixed position, given by its trailing number, so the order
 * of declarations is the contract between host and module: inserting, removing or reordering one
 * shifts every later slot. The ReservedN entries hold positions that carry no operation here.
 * Results come back either as return values or through reference parameters that the operation
 * fills in.
 */
#pragma once

#include "orva/datetime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

// A forward declaration is enough, because every operation takes the application only by pointer.
class Application;

// The module's interface object: pickers and editors the host's own screens call. Every
// operation takes the host's application object first and makes it the module's current one
// before any window is created. Modal operations create their dialog, show it, copy the result
// out and destroy it before returning, also when an exception passes. Declared in slot order.
class BasicCfgModule
{
public:
    // The destructor is not one of the numbered slots. It is virtual so that deleting an
    // implementation through this interface runs the implementation's own destructor.
    virtual ~BasicCfgModule() = default;

    // The Reserved slots keep the numbering without gaps. Because they are pure virtual, every
    // implementation must still define each one, even if it does nothing.
    virtual void Reserved0(Application *app) = 0;                                          // 0
    virtual void ShowStockList(Application *app) = 0;                                      // 1
    virtual void AcceptTexts2(Application *app, const std::string &first, const std::string &second) = 0; // 2
    virtual void Reserved3(Application *app) = 0;                                          // 3
    virtual void Reserved4(Application *app) = 0;                                          // 4
    virtual void Reserved5(Application *app) = 0;                                          // 5
    virtual void Reserved6(Application *app) = 0;                                          // 6
    virtual void Reserved7(Application *app) = 0;                                          // 7
    virtual void Reserved8(Application *app) = 0;                                          // 8
    virtual void Reserved9(Application *app) = 0;                                          // 9
    virtual void Reserved10(Application *app) = 0;                                         // 10
    virtual void Reserved11(Application *app) = 0;                                         // 11
    virtual void Reserved12(Application *app) = 0;                                         // 12
    // Slots 2, 13 and 27 share one signature and differ only by position, so an implementation has
    // to put each behaviour in the slot with the matching number.
    virtual void AcceptTexts13(Application *app, const std::string &first, const std::string &second) = 0; // 13
    virtual std::string SelectWareHouse(Application *app, std::int32_t mode, bool multiSelect) = 0; // 14
    // Slots 15 and 44 take the same three texts and return text. Which of the two gets called
    // depends only on the slot the caller uses.
    virtual std::string SelectExpressTemplate(Application *app, const std::string &first,
                                              const std::string &second, const std::string &third) = 0; // 15
    virtual bool DesignGrid(Application *app, const std::string &gridType, const std::string &extra) = 0; // 16
    virtual void Reserved17(Application *app) = 0;                                         // 17
    virtual std::string SelectStaff(Application *app, bool checkBoxes) = 0;                 // 18
    virtual void EditStaff(Application *app) = 0;                                          // 19
    virtual void Reserved20(Application *app) = 0;                                         // 20
    virtual void ShowMyStaModal(Application *app, const std::string &caption) = 0;          // 21
    virtual void ShowLoginMsg(Application *app, const std::string &text) = 0;              // 22
    virtual void Reserved23(Application *app) = 0;                                         // 23
    virtual void Reserved24(Application *app) = 0;                                         // 24
    virtual void Reserved25(Application *app) = 0;                                         // 25
    virtual void Reserved26(Application *app) = 0;                                         // 26
    virtual void AcceptTexts27(Application *app, const std::string &first, const std::string &second) = 0; // 27
    virtual std::string SelectBTypeList(Application *app) = 0;                              // 28
    // Like DesignGrid and DesignStringGrid, this design operation reports its outcome as a bool
    // rather than as a returned value.
    virtual bool DesignFilterFields(Application *app, const std::string &filterName) = 0;   // 29
    // The return value is a count, as the slot note says. The four texts are non-const references
    // that the picker writes into, so the caller must pass variables it owns and read them after
    // the call.
    virtual std::int32_t SelectBomDetail(Application *app, std::string &bomNo, std::string &goodsName,
                                         std::string &goodsSpec, std::string &unit) = 0;    // 30 (count)
    virtual bool DesignStringGrid(Application *app, const std::string &gridType, const std::string &extra) = 0; // 31
    virtual void ShowSndMap(Application *app) = 0;                                         // 32
    virtual void ShowWareHouseCfg(Application *app) = 0;                                   // 33
    // The values are passed by non-const reference so that the editor can write the edited list
    // back into the caller's vector. The readOnly flag is handed to the editor as it stands.
    virtual bool EditBomMaterial(Application *app, std::vector<std::string> &values, bool readOnly) = 0; // 34
    // The date is both input and output: the picker starts from the value passed in and writes its
    // result back. The bool tells the caller whether that happened.
    virtual bool SelectDateTime(Application *app, DateTime &value) = 0;                     // 35
    virtual std::string SelectPicture(Application *app) = 0;                                // 36
    virtual void AdoptApplication(Application *app, const std::string &first, const std::string &second) = 0; // 37
    // The form name and the name of its popup menu.
    virtual void DesignRightMenu(Application *app, const std::string &formName,
                                 const std::string &popupMenu) = 0;                          // 38
    // Slots 21 and 39 take the same caption. Slot 21 is the modal one, so by the interface's rule
    // its dialog is gone before the call returns.
    virtual void ShowMySta(Application *app, const std::string &caption) = 0;               // 39
    virtual std::string SelectWareHouseArea(Application *app) = 0;                          // 40
    virtual void EditTradeMerge(Application *app) = 0;                                     // 41
    virtual std::string SelectPrinter(Application *app) = 0;                                // 42
    virtual void ShowSellBackReasonClass(Application *app) = 0;                            // 43
    virtual std::string SelectExpressTemplate2(Application *app, const std::string &first,
                                               const std::string &second, const std::string &third) = 0; // 44
    // Slots 45, 46 and 47 share one signature (one text in, one text out) and are told apart only
    // by their slot numbers.
    virtual std::string PrintTemplateCall1(Application *app, const std::string &argument) = 0; // 45
    virtual std::string PrintTemplateCall2(Application *app, const std::string &argument) = 0; // 46
    virtual std::string PrintTemplateCall3(Application *app, const std::string &argument) = 0; // 47
    virtual void ShowLogisticAdviseRule(Application *app) = 0;                             // 48
    virtual void ShowLogisticServicesRule(Application *app) = 0;                           // 49
    virtual void ShowLogisticIntMapper(Application *app) = 0;                              // 50
};

} // namespace orva
