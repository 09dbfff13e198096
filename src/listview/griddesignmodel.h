#pragma once

#include "listview/gridlayout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orva {

class Dataset;

// The session switch for serial-number management ("1" = on). Without it the field catalogue's
// serial-number field (caption "序列号" or field "SN") is not offered by the column designers.
inline constexpr const char *kSwitchSerialNumber = "SerialNumberManaged";

// Which designer a model serves; it decides where the chosen columns are read from and written to.
enum class TGridDesignKind {
    CommonList, // TCommonListView: per operator / shared on the server, or the workstation's DBGrid
    FrameList,  // TFrameListView: one layout per list (no operator), with the "shown" flag
    StringGrid, // string grids: G_Cfg_DBStringGrid per operator
};

// One entry of the field catalogue (g_TableFieldIndex) as the available list shows it.
struct TGridDesignField
{
    std::string fieldName;
    std::string fieldCaption;
    std::string gridTypes; // comma-separated lists that may show the field; empty = every list
    bool needField = false;
};

// What a designer needs from the session.
struct TGridDesignContext
{
    std::string operatorName;
    GridLayoutSwitches switches;
    bool serialNumbers = false;
};
TGridDesignContext CurrentGridDesignContext();

// The catalogue query of a designer for one table.
std::string GridDesignCatalogueSql(TGridDesignKind kind, const std::string &tableName);
// The catalogue rows offered to the list `gridType` (rows naming other lists and, without
// serial-number management, the serial-number field are left out), in catalogue order.
std::vector<TGridDesignField> ReadGridDesignCatalogue(Dataset &rows, const std::string &gridType, bool serialNumbers);
bool IsSerialNumberField(const std::string &fieldName, const std::string &fieldCaption);
// Whether a catalogue row with the given GridType text may be shown by the list `gridType`.
bool CatalogueOffersField(const std::string &gridTypes, const std::string &gridType);

// The full catalogue row of one field as a layout column; nothing when the catalogue lacks it.
std::optional<TGridLayoutColumn> LoadCatalogueColumn(const std::string &tableName, const std::string &fieldName);

// String grids of the order and goods forms show the shop's own names for their custom columns:
// "自定义1"-"自定义4" (also "自定义字段1"-"自定义字段4") and "自定价1"-"自定价3" take the caption of
// the G_Cfg_DefineField row returned by this function (nothing for other captions or lists).
std::optional<int> DefineFieldIdFor(const std::string &gridType, const std::string &caption);
// The caption stored for a custom field; empty when the shop has not named it.
std::string LoadDefineFieldCaption(int fieldId);

// The captions that mark a string grid's ordering column and row-number column.
bool IsStringGridMarkerCaption(const std::string &caption);

// The help link of a catalogue field (g_cfg_dict 'GridDesign_FieldDescURL'), when the shop has one.
struct TGridDesignFieldHelp
{
    std::string text;
    std::string address;
};
std::optional<TGridDesignFieldHelp> LoadFieldHelp(const std::string &fieldName);

// The save statements of each designer. Flags of the server tables are written TRUE/FALSE,
// OrderPos is the position in the chosen list; `operatorName` '' is the shared layout.
std::string GridDesignServerSaveSql(const std::string &gridType, const std::string &operatorName,
                                    const std::vector<TGridLayoutColumn> &columns);
std::string StringGridDesignSaveSql(const std::string &gridType, const std::string &operatorName,
                                    const std::vector<TGridLayoutColumn> &columns);

// The state of one column-design dialog: the available catalogue fields and the chosen columns,
// with the edits the dialog offers. Widgets only show it.
class TGridDesignModel
{
public:
    TGridDesignModel(TGridDesignKind kind, std::string gridType, std::string tableName);

    // Reads the catalogue and the current layout.
    void Load();
    void Load(const TGridDesignContext &context);

    TGridDesignKind Kind() const { return m_kind; }
    const std::string &GridType() const { return m_gridType; }
    const std::string &TableName() const { return m_tableName; }
    const std::vector<TGridDesignField> &Available() const { return m_available; }
    const std::vector<TGridLayoutColumn> &Chosen() const { return m_chosen; }
    // Where the chosen columns were found (None: no layout yet).
    GridLayoutSource ChosenSource() const { return m_source; }

    // The caption shown for a column (custom fields of string grids named by the shop).
    std::string DisplayCaption(const std::string &caption) const;

    // Adds an available field at the end of the chosen columns (its full catalogue row); returns
    // its chosen index, or nothing when the index is out of range or the catalogue lost the field.
    std::optional<std::size_t> Add(std::size_t availableIndex);
    enum class RemoveResult { Removed, Mandatory, OutOfRange };
    // Removes a chosen column (it becomes available again); mandatory columns stay.
    RemoveResult Remove(std::size_t chosenIndex);
    // Moves a chosen column by one place; the first up and the last down stay. Returns its index.
    std::size_t MoveUp(std::size_t chosenIndex);
    std::size_t MoveDown(std::size_t chosenIndex);
    void SetVisible(std::size_t chosenIndex, bool visible);

    // Writes the chosen columns; each target is one batch, so a failure leaves that layout as it
    // was. `shared` writes the list's shared layout (common lists only).
    void Save(bool shared = false);

private:
    void RebuildAvailable();

    TGridDesignKind m_kind;
    std::string m_gridType;
    std::string m_tableName;
    TGridDesignContext m_context;
    std::vector<TGridDesignField> m_catalogue;
    std::vector<TGridDesignField> m_available;
    std::vector<TGridLayoutColumn> m_chosen;
    GridLayoutSource m_source = GridLayoutSource::None;
    std::vector<std::pair<int, std::string>> m_defineCaptions; // custom field id → caption
};

} // namespace orva
