#pragma once

#include <cstdint>
#include <string>

namespace orva {

// How the host's two arguments of the warehouse picker are read.
struct SelWareHouseMode
{
    bool multiSelect = false;     // the boolean: check boxes, several warehouses
    bool includeBlockedUp = false; // bit 0 (value 1) of the 32-bit mode: disabled warehouses offered too
};
// Bit 0 of the mode offers the disabled warehouses too; the other bits mean nothing yet.
SelWareHouseMode ReadSelWareHouseMode(std::int32_t mode, bool multiSelect);

// The picker's row query over G_Cfg_WareHouseList: WareHouseID, WareHouseNO, WareHouseName, Remark
// and BlockUpState ("停用" for a disabled warehouse, else ""), in the warehouses' order. Without
// includeBlockedUp only active warehouses (bBlockUp = 0); a keyword finds number, name or remark
// containing it (quoted, LIKE wildcards taken literally).
std::string SelWareHouseQuery(bool includeBlockedUp, const std::string &keyword);

} // namespace orva
