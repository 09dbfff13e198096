#pragma once

#include <string>
#include <vector>

namespace orva {

class Dataset;

// One column of a list's layout as the layout tables store it (G_Cfg_DBGrid on the server, DBGrid
// and defaultGrid on the workstation, G_Cfg_DBStringGrid for string grids).
struct TGridLayoutColumn
{
    std::string fieldName;
    std::string fieldCaption;
    int width = 80;
    bool visible = true;
    bool needCacheTrans = false;
    std::string cacheTableName;
    std::string cacheKeyFieldName;
    std::string cacheDescFieldName;
    bool cnDate = false;
    std::string fieldSource;
    bool needField = false;  // mandatory column (field catalogue, string grids)
    std::string dataField;   // string grids: the dataset field behind the column
};

// The two session switches that decide where layouts are read from and written to.
inline constexpr const char *kSwitchSharedGridLayoutOnly = "SharedGridLayoutOnly";
inline constexpr const char *kSwitchGridLayoutLocal = "GridLayoutLocal";

struct GridLayoutSwitches
{
    bool sharedOnly = false;   // no per-operator layouts: everyone uses the shared one
    bool keptLocally = false;  // layouts live in this workstation's DBGrid table
};

// The switches of the current session ("1" = on).
GridLayoutSwitches CurrentGridLayoutSwitches();

enum class GridLayoutSource { None, OperatorServer, SharedServer, LocalDefault, LocalDBGrid };

struct GridLayout
{
    GridLayoutSource source = GridLayoutSource::None;
    std::vector<TGridLayoutColumn> columns;
};

// A field name as the layout tables store it: the field "Sensitive" is kept back-quoted, since the
// stored name goes into SELECT lists as it stands.
std::string LayoutFieldNameToStore(const std::string &fieldName);
// The field name a stored layout row means (back-quotes removed).
std::string LayoutFieldNameFromStore(const std::string &stored);

// The layout queries in the order they are tried for one switch combination; the first that
// returns rows wins.
struct GridLayoutQuery
{
    GridLayoutSource source;
    bool local;        // run on the local store instead of the data service
    std::string sql;
};
std::vector<GridLayoutQuery> GridLayoutQueries(const std::string &gridType, const std::string &operatorName,
                                               GridLayoutSwitches switches);

// Reads the layout rows of a dataset (optional columns such as bVisible, NeedField, DataField
// keep their defaults when the dataset lacks them).
std::vector<TGridLayoutColumn> ReadGridLayoutRows(Dataset &rows);

// Runs the layout lookup for the current operator and session switches.
GridLayout LoadGridLayout(const std::string &gridType);
GridLayout LoadGridLayout(const std::string &gridType, const std::string &operatorName,
                          GridLayoutSwitches switches);

// The one layout a paged list frame keeps per list: the workstation's DBGrid rows when layouts are
// kept locally, else the list's shared server rows (Operator ''), in OrderPos order.
std::vector<TGridLayoutColumn> LoadFrameGridLayout(const std::string &gridType, GridLayoutSwitches switches);

enum class GridLayoutTarget { Local, OperatorServer, SharedServer };

// Where "保存表格布局" writes for a switch combination; `shared` asks for the shared layout, which
// only a server target can hold (with layouts kept locally and shared-only both on, nothing but
// the local table is written).
std::vector<GridLayoutTarget> GridLayoutSaveTargets(GridLayoutSwitches switches, bool shared);

// The server batch that replaces one operator's layout ('' = the shared layout) of a list.
std::string ServerGridLayoutSaveSql(const std::string &gridType, const std::string &operatorName,
                                    const std::vector<TGridLayoutColumn> &columns);
// The local statements that replace the workstation's layout of a list.
std::vector<std::string> LocalGridLayoutSaveStatements(const std::string &gridType,
                                                       const std::vector<TGridLayoutColumn> &columns);

// Writes the layout to one target: the server batch runs in one transaction and the host cache of
// G_Cfg_DBGrid is refreshed afterwards; the local statements run as one local batch.
void SaveGridLayoutTo(GridLayoutTarget target, const std::string &gridType,
                      const std::vector<TGridLayoutColumn> &columns);
// Writes a paged list frame's layout where LoadFrameGridLayout reads it.
void SaveFrameGridLayout(const std::string &gridType, const std::vector<TGridLayoutColumn> &columns,
                         GridLayoutSwitches switches);
// Writes the layout to every target of the current session's switches.
void SaveGridLayout(const std::string &gridType, const std::vector<TGridLayoutColumn> &columns, bool shared);

} // namespace orva
