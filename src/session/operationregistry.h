/*
 * Holds a table of optional callbacks, one for each numbered operation of the module interface,
 * which feature code fills in when the library loads. Each feature defines a static
 * OperationRegistrar whose constructor runs an installer against the single table that
 * Operations() returns. Installation therefore happens during static initialisation, in whatever
 * order the translation units are initialised. The interface object later reads a field, and an
 * empty std::function stands for an operation that no feature serves. Each handler receives the
 * host's application object first and the operation's own arguments after it.
 */
#pragma once

#include "orva/datetime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orva {

// Application appears here only as a pointer, so a forward declaration is enough.
class Application;

// The screens behind the module interface object's operations. The interface object sits on top and
// knows no feature folder: each feature installs the handlers of the operations it serves when the
// library loads (OperationRegistrar), and an operation nobody serves tells the caller so. Handlers
// take the host's application object, already made the module's current one.
struct ModuleOperations
{
    // The trailing numbers are the interface's operation numbers. Numbers missing between them,
    // such as 2 to 13, 17 and 20, have no slot in this table.
    std::function<void(Application *)> showStockList;                                          // 1
    std::function<std::string(Application *, std::int32_t mode, bool multiSelect)> selectWareHouse; // 14
    std::function<std::string(Application *, const std::string &, const std::string &, const std::string &)>
        selectExpressTemplate;                                                                 // 15
    std::function<bool(Application *, const std::string &gridType, const std::string &tableName)> designGrid; // 16
    std::function<std::string(Application *, bool checkBoxes)> selectStaff;                    // 18
    std::function<void(Application *)> editStaff;                                              // 19
    std::function<void(Application *, const std::string &caption)> showMyStaModal;             // 21
    std::function<void(Application *, const std::string &text)> showLoginMsg;                  // 22
    std::function<std::string(Application *)> selectBTypeList;                                 // 28
    std::function<bool(Application *, const std::string &filterName)> designFilterFields;      // 29
    // The four strings are non-const references, so a handler can write results back into the
    // caller's variables as well as returning a number.
    std::function<std::int32_t(Application *, std::string &, std::string &, std::string &, std::string &)>
        selectBomDetail;                                                                       // 30
    std::function<bool(Application *, const std::string &gridType, const std::string &tableName)>
        designStringGrid;                                                                      // 31
    std::function<void(Application *)> showSndMap;                                             // 32
    std::function<void(Application *)> showWareHouseCfg;                                      // 33
    // values is passed by non-const reference, so a handler can change the caller's list in place.
    std::function<bool(Application *, std::vector<std::string> &values, bool readOnly)> editBomMaterial; // 34
    // value is passed by non-const reference, so the handler can write the chosen date and time
    // back to the caller.
    std::function<bool(Application *, DateTime &value)> selectDateTime;                        // 35
    std::function<std::string(Application *)> selectPicture;                                   // 36
    std::function<void(Application *, const std::string &formName, const std::string &popupMenu)>
        designRightMenu;                                                                       // 38
    std::function<void(Application *, const std::string &caption)> showMySta;                  // 39
    std::function<std::string(Application *)> selectWareHouseArea;                             // 40
    std::function<void(Application *)> editTradeMerge;                                         // 41
    std::function<std::string(Application *)> selectPrinter;                                   // 42
    std::function<void(Application *)> showSellBackReasonClass;                                // 43
    std::function<std::string(Application *, const std::string &, const std::string &, const std::string &)>
        selectExpressTemplate2;                                                                // 44
    std::function<std::string(Application *, const std::string &)> printTemplateCall1;         // 45
    std::function<std::string(Application *, const std::string &)> printTemplateCall2;         // 46
    std::function<std::string(Application *, const std::string &)> printTemplateCall3;         // 47
    std::function<void(Application *)> showLogisticAdviseRule;                                 // 48
    std::function<void(Application *)> showLogisticServicesRule;                               // 49
    std::function<void(Application *)> showLogisticIntMapper;                                  // 50
};

// The module-wide table of operation handlers.
ModuleOperations &Operations();

// Installation at library load:
// `static const OperationRegistrar reg([](ModuleOperations &ops) { ops.showSndMap = ...; });`
struct OperationRegistrar
{
    // The installer runs at once and is not stored. If two registrars assign the same field, the
    // one constructed last replaces the other.
    explicit OperationRegistrar(const std::function<void(ModuleOperations &)> &install) { install(Operations()); }
};

} // namespace orva
