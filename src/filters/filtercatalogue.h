#pragma once

#include "filters/filteritemdef.h"

#include <map>
#include <string>
#include <vector>

namespace orva {

// A filter item as the designers list it: name, template, kind id and its own settings.
struct TFilterCatalogueItem
{
    std::string filterName;
    std::string filterSQL;
    int filterType = 0;
    std::string filterDesc;
};

// The effective items of a form for an operator, from the server (items for everyone and the
// operator's own) joined with the kinds, the kind's settings followed by the item's.
std::string EffectiveItemsServerSql(const std::string &operatorName, const std::string &formName);
// The same from the workstation's default items (local store).
std::string EffectiveItemsLocalSql(const std::string &formName);
// The items of a search panel: the server's rows, else the local defaults.
std::vector<TFilterItemDef> ReadEffectiveItems(const std::string &formName, const std::string &operatorName);

// Every item a form can offer (local store).
std::string AvailableItemsSql(const std::string &formName);
// The operator's chosen items (server) and, when there are none, the form's default choice (local).
std::string ChosenItemsSql(const std::string &operatorName, const std::string &formName);
std::string DefaultChosenItemsSql(const std::string &formName);
std::vector<TFilterCatalogueItem> ReadAvailableItems(const std::string &formName);
std::vector<TFilterCatalogueItem> ReadChosenItems(const std::string &operatorName, const std::string &formName);
// The batch that replaces the operator's choice: the delete, then one insert of every item in order
// (OrderPos from 1); an empty choice is only the delete.
std::string SaveChosenItemsSql(const std::string &operatorName, const std::string &formName,
                               const std::vector<TFilterCatalogueItem> &items);
// The name an item is shown by: "自定义1" … "自定义4" the captions of G_Cfg_DefineField 20 … 23,
// "生产等待" the caption of the caller's field id (0: none); the name itself when none is found.
std::string ShownFilterName(const std::string &filterName, int productionWaitFieldId);

// How many items the operator chose for the form himself (server rows under his name).
int CountOwnItems(const std::string &operatorName, const std::string &formName);

// The operator's preset inputs of a form's items (G_Cfg_DBFilterField.FilterData) by item name.
std::map<std::string, std::string> ReadFilterPresets(const std::string &operatorName, const std::string &formName);
// Stores presets on the operator's rows of the form (items only offered to everyone are left as
// they are). One batch.
void SaveFilterPresets(const std::string &operatorName, const std::string &formName,
                       const std::map<std::string, std::string> &presets);

} // namespace orva
