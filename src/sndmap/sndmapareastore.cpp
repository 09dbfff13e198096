/*
 * Keeps the three-level region tree (province, city, area) of each logistic rule template in SQL
 * tables, and writes each change together with a row in g_cfg_logisticrule_log. The write methods
 * build one SQL script string and send it in a single ExecSQL or OpenSQL call. Initialise wipes
 * the configuration and copies the national tree from the local store into template 1000, while
 * Complete copies it again with INSERT IGNORE. The readers return SndMapNode values stamped with
 * level, template and parent, and Delete and ClearBelow remove the exception rules found by
 * RuleScope before they touch tree rows.
 */
#include "sndmap/sndmapareastore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "data/localstore.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orva {

namespace {

// Caps the rows of one INSERT statement: 2500 copied rows become three statements of 1000, 1000
// and 500 rows.
constexpr std::size_t kRowsPerInsert = 1000;

std::string Num(long long value)
{
    return std::to_string(value);
}

// Begins with " and ", so it must follow an existing where clause.
std::string Tmp(long long templateId)
{
    return " and LogisticRuleTmpID = " + Num(templateId);
}

// Multi-row inserts of the local store's rows, kRowsPerInsert rows per statement.
std::string CopyLocal(const std::string &localSql, const std::string &insertHead,
                      const std::vector<std::string> &columns, bool ignore)
{
    std::string sql;
    std::vector<std::string> rows;
    LocalQueryGuard query = OpenLocal(localSql);
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The last column is quoted as text and every earlier column is parsed as an integer. For
        // columns {"cityID","father","city"}, a row 2, 1, X becomes "(2,1,'X',1000)".
        std::string row = "(";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string value = ds.FieldByName(columns[i]).AsString();
            // ids are numbers (parsed), names texts
            row += (i ? "," : "") + (i + 1 == columns.size()
                                          ? QuotedStr(value)
                                          : Num(ds.FieldByName(columns[i]).AsInteger()));
        }
        // The trailing 1000 fills LogisticRuleTmpID, the last column of every insert head, so
        // copied rows always land in the default template 1000.
        rows.push_back(row + ",1000)");
    }
    // One statement per chunk of kRowsPerInsert rows. An empty local table yields no statement and
    // returns "".
    for (std::size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
        sql += std::string(ignore ? "INSERT IGNORE INTO " : "INSERT INTO ") + insertHead + " VALUES ";
        for (std::size_t i = start; i < rows.size() && i < start + kRowsPerInsert; ++i)
            sql += (i == start ? "" : ",") + rows[i];
        sql += ";";
    }
    return sql;
}

// Provinces, then cities, then areas. With ignore set, the server skips rows that collide with an
// existing key instead of failing the script.
std::string NationalTreeSql(bool ignore)
{
    return CopyLocal("select provinceID,province from Adr_povince order by provinceID",
                     "G_Cfg_SndMap_Province(ProvinceID,ProvinceName,LogisticRuleTmpID)", {"provinceID", "province"},
                     ignore) +
           CopyLocal("select cityID,father,city from Adr_city order by cityID",
                     "G_Cfg_SndMap_City(CityID,ProvinceID,CityName,LogisticRuleTmpID)", {"cityID", "father", "city"},
                     ignore) +
           CopyLocal("select areaID,father,area from Adr_area order by areaID",
                     "G_Cfg_SndMap_Area(AreaID,CityID,AreaName,LogisticRuleTmpID)", {"areaID", "father", "area"}, ignore);
}

// True when the query returns at least one row.
bool Exists(const std::string &sql)
{
    QueryGuard query = OpenSQL(sql);
    return !query.dataset().IsEmpty();
}

// Column 0 must hold the id and column 1 the name. Level, template and parent come from the
// caller, not from the row.
std::vector<SndMapNode> ReadNodes(const std::string &sql, SndMapLevel level, long long templateId, long long parentId)
{
    std::vector<SndMapNode> nodes;
    QueryGuard query = OpenSQL(sql);
    Dataset &ds = query.dataset();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        SndMapNode node;
        node.level = level;
        node.templateId = templateId;
        node.parentId = parentId;
        node.id = ds.FieldAt(0).AsInteger();
        node.name = ds.FieldAt(1).AsString();
        nodes.push_back(node);
    }
    return nodes;
}

// For a node with id 5 in template 1000 this gives " where <level id column> = 5 and
// LogisticRuleTmpID = 1000".
std::string NodeWhere(const SndMapNode &node)
{
    return std::string(" where ") + LevelTable(node.level).idColumn + " = " + Num(node.id) + Tmp(node.templateId);
}

// {3,7} gives "3,7".
std::string JoinIds(const std::vector<long long> &ids)
{
    std::string text;
    for (long long id : ids)
        text += (text.empty() ? "" : ",") + Num(id);
    return text;
}

} // namespace

// Looks only at template 1000 and never at areas. No province gives Empty, provinces without any
// city give ProvincesOnly, and anything else gives Complete.
SndMapAreaStore::TreeState SndMapAreaStore::DefaultTreeState()
{
    if (!Exists("select ProvinceID,ProvinceName from G_Cfg_SndMap_Province WHERE LogisticRuleTmpID=1000 order by ProvinceID"))
        return TreeState::Empty;
    if (!Exists("select 1 from G_Cfg_SndMap_City where LogisticRuleTmpID = 1000 limit 1"))
        return TreeState::ProvincesOnly;
    return TreeState::Complete;
}

// The deletes run before the copy, so the national tree can use plain INSERT into emptied tables.
// Template 1000 is reset to shop and warehouse -1, and INSERT IGNORE recreates it if it was
// missing. All exception rules and the usetype 1 multi-options go too.
std::string SndMapAreaStore::InitialiseSql(const std::string &operatorName)
{
    std::string sql = "delete from g_cfg_scheme_multioptions where usetype = 1;"
                      "delete from G_Cfg_SndMap_Province;delete from G_Cfg_SndMap_Area;delete from G_Cfg_SndMap_City;"
                      "delete from G_Cfg_SndMap_AreaRule;"
                      "delete from G_Cfg_LogisticRuleTemplate where LogisticRuleTmpID <> 1000;"
                      "delete from g_cfg_logisticruletemplateShopIDs;delete from g_cfg_logisticruletemplateWareHouseIDs;"
                      "Update G_Cfg_LogisticRuleTemplate set WareHouseIDs = '-1',Remark = '',OrderPos = 0,ShopIDs = '-1' "
                      "where LogisticRuleTmpID =1000;"
                      "INSERT IGNORE INTO G_Cfg_LogisticRuleTemplate(LogisticRuleTmpID,TemplateName,WareHouseIDs,ShopIDs,"
                      "Remark,OrderPos) VALUES (1000,'默认模板','-1','-1','',0);"
                      "insert into g_cfg_logisticruletemplateWareHouseIDs(LogisticRuleTmpID,WarehouseID) values (1000,-1);"
                      "insert into g_cfg_logisticruletemplateShopIDs(LogisticRuleTmpID,ShopID) values (1000,-1);";
    sql += NationalTreeSql(false);
    sql += "delete from g_cfg_logisticrule_log where btype in ('1','2','3','4');";
    // Id 0 because the entry concerns the whole tree rather than one node.
    sql += LogSql(0, kLogNode, "初始化地区资料", operatorName, kDefaultTemplate);
    return sql;
}

void SndMapAreaStore::Initialise(const std::string &operatorName)
{
    ExecSQL(InitialiseSql(operatorName));
}

// Unlike Initialise, nothing is deleted: existing rows, names and settings stay, and only copied
// rows that do not collide are added.
void SndMapAreaStore::Complete(const std::string &operatorName)
{
    ExecSQL(NationalTreeSql(true) + LogSql(0, kLogNode, "初始化地区资料", operatorName, kDefaultTemplate));
}

// Provinces carry parentId 0.
std::vector<SndMapNode> SndMapAreaStore::Provinces(long long templateId)
{
    return ReadNodes("select ProvinceID,ProvinceName from G_Cfg_SndMap_Province WHERE LogisticRuleTmpID=" +
                         Num(templateId) + " order by ProvinceID",
                     SndMapLevel::Province, templateId, 0);
}

// An area is a leaf, so any other level returns an empty vector.
std::vector<SndMapNode> SndMapAreaStore::Children(const SndMapNode &parent)
{
    if (parent.level == SndMapLevel::Province)
        return ReadNodes("select CityID,CityName from G_Cfg_SndMap_City where ProvinceID = " + Num(parent.id) +
                             " and LogisticRuleTmpID = " + Num(parent.templateId) + " order by CityID",
                         SndMapLevel::City, parent.templateId, parent.id);
    if (parent.level == SndMapLevel::City)
        return ReadNodes("select AreaID,AreaName from G_Cfg_SndMap_Area where CityID = " + Num(parent.id) +
                             " and LogisticRuleTmpID = " + Num(parent.templateId) + " order by AreaID",
                         SndMapLevel::Area, parent.templateId, parent.id);
    return {};
}

// Only the area table is read for LogisticArea. A missing row gives default-constructed settings.
SndMapNodeSettings SndMapAreaStore::Settings(const SndMapNode &node)
{
    const SndMapLevelTable &t = LevelTable(node.level);
    SndMapNodeSettings settings;
    QueryGuard query = OpenSQL(std::string("select Remark,DefaultLogistic") +
                               (node.level == SndMapLevel::Area ? ",LogisticArea" : "") + " from " + t.table +
                               NodeWhere(node));
    Dataset &ds = query.dataset();
    if (ds.IsEmpty())
        return settings;
    settings.remark = ds.FieldByName("Remark").AsString();
    settings.defaultLogistic = ds.FieldByName("DefaultLogistic").AsString();
    if (node.level == SndMapLevel::Area)
        settings.logisticArea = ds.FieldByName("LogisticArea").AsString();
    return settings;
}

// Returns false without touching the outputs when the node's row is gone.
bool SndMapAreaStore::Read(const SndMapNode &node, std::string &name, std::string &alias, std::string &remark)
{
    const SndMapLevelTable &t = LevelTable(node.level);
    QueryGuard query = OpenSQL(std::string("select ") + t.nameColumn + "," + t.aliasColumn + ",Remark from " + t.table +
                               NodeWhere(node));
    Dataset &ds = query.dataset();
    if (ds.IsEmpty())
        return false;
    name = ds.FieldAt(0).AsString();
    alias = ds.FieldAt(1).AsString();
    remark = ds.FieldAt(2).AsString();
    return true;
}

// Joins the names from the top with ">>", for example "P>>C>>A". The left joins keep the node's
// own name when a parent row is missing, leaving that part empty. A missing node gives "".
std::string SndMapAreaStore::Path(const SndMapNode &node)
{
    std::string sql;
    const std::string t = Num(node.templateId);
    if (node.level == SndMapLevel::Province)
        sql = "select p.ProvinceName from G_Cfg_SndMap_Province p where p.ProvinceID = " + Num(node.id) +
              " and p.LogisticRuleTmpID = " + t;
    else if (node.level == SndMapLevel::City)
        sql = "select concat(ifnull(p.ProvinceName,''),'>>',c.CityName) from G_Cfg_SndMap_City c left join "
              "G_Cfg_SndMap_Province p on p.ProvinceID = c.ProvinceID and p.LogisticRuleTmpID = c.LogisticRuleTmpID "
              "where c.CityID = " + Num(node.id) + " and c.LogisticRuleTmpID = " + t;
    else
        sql = "select concat(ifnull(p.ProvinceName,''),'>>',ifnull(c.CityName,''),'>>',a.AreaName) from G_Cfg_SndMap_Area a "
              "left join G_Cfg_SndMap_City c on c.CityID = a.CityID and c.LogisticRuleTmpID = a.LogisticRuleTmpID "
              "left join G_Cfg_SndMap_Province p on p.ProvinceID = c.ProvinceID and p.LogisticRuleTmpID = c.LogisticRuleTmpID "
              "where a.AreaID = " + Num(node.id) + " and a.LogisticRuleTmpID = " + t;
    QueryGuard query = OpenSQL(sql);
    Dataset &ds = query.dataset();
    return ds.IsEmpty() ? std::string() : ds.FieldAt(0).AsString();
}

// Excludes the node's own id, so keeping the current name never counts as taken. Provinces are
// checked across the whole template.
bool SndMapAreaStore::NameTaken(const SndMapNode &node, const std::string &name)
{
    const SndMapLevelTable &t = LevelTable(node.level);
    std::string sql = std::string("select Count(*) as Count from ") + t.table + " where LogisticRuleTmpID = " +
                      Num(node.templateId) + " and " + t.nameColumn + " = " + QuotedStr(name) + " and " + t.idColumn +
                      " <> " + Num(node.id);
    // Siblings only: "市辖区" names a district of many cities.
    if (node.level != SndMapLevel::Province)
        sql += std::string(" and ") + t.parentColumn + " = " + Num(node.parentId);
    QueryGuard query = OpenSQL(sql);
    return query.dataset().FieldAt(0).AsInteger() > 0;
}

// The kind is stored as quoted text, and the log time is the server's Now().
std::string SndMapAreaStore::LogSql(long long id, int kind, const std::string &detail, const std::string &operatorName,
                                    long long templateId)
{
    return "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) values(" + Num(id) + ",'" +
           Num(kind) + "'," + QuotedStr(detail) + "," + QuotedStr(operatorName) + "," + Num(templateId) + ",Now());";
}

// The parent path is resolved first, so adding under a parent deleted elsewhere throws before
// anything is written.
long long SndMapAreaStore::Add(SndMapNode node, const std::string &name, const std::string &alias,
                               const std::string &remark, const std::string &operatorName)
{
    const SndMapLevelTable &t = LevelTable(node.level);
    const std::string tmp = Num(node.templateId);
    std::string parentPath;
    if (node.level != SndMapLevel::Province) {
        SndMapNode parent;
        parent.level = node.level == SndMapLevel::City ? SndMapLevel::Province : SndMapLevel::City;
        parent.id = node.parentId;
        parent.templateId = node.templateId;
        parentPath = Path(parent);
        if (parentPath.empty())
            throw OrvaError("上级地域已不存在，请刷新后重试！");
        parentPath += ">>";
    }
    // The new id is max+1 within the template, computed on the server into a user variable: a max
    // ProvinceID of 34 gives 35, and an empty table gives 0+1 = 1. "for update" asks the server to
    // lock the rows it read.
    std::string sql = std::string("select ifnull(max(") + t.idColumn + "),0)+1 into @orva_sndmap_node from " + t.table +
                      " where LogisticRuleTmpID = " + tmp + " for update;";
    if (node.level == SndMapLevel::Province)
        sql += "insert into G_Cfg_SndMap_Province(ProvinceID,ProvinceName,ProvinceName2,Remark,LogisticRuleTmpID)values("
               "@orva_sndmap_node," + QuotedStr(name) + "," + QuotedStr(alias) + "," + QuotedStr(remark) + "," + tmp + ");";
    else if (node.level == SndMapLevel::City)
        sql += "insert into G_Cfg_SndMap_City(ProvinceID,CityID,CityName,CityName2,Remark,LogisticRuleTmpID)values(" +
               Num(node.parentId) + ",@orva_sndmap_node," + QuotedStr(name) + "," + QuotedStr(alias) + "," +
               QuotedStr(remark) + "," + tmp + ");";
    else
        sql += "insert into G_Cfg_SndMap_Area(CityID,AreaID,AreaName,AreaName2,Remark,LogisticRuleTmpID)values(" +
               Num(node.parentId) + ",@orva_sndmap_node," + QuotedStr(name) + "," + QuotedStr(alias) + "," +
               QuotedStr(remark) + "," + tmp + ");";
    const std::string detail =
        "新增" + parentPath + name + "：地域名称：" + name + "；地域别名：" + alias + "；备注：" + remark;
    // The log row reuses the new id. The final select makes that id the result the dataset reads
    // in field 0.
    sql += "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) values("
           "@orva_sndmap_node,'" + Num(kLogNode) + "'," + QuotedStr(detail) + "," + QuotedStr(operatorName) + "," + tmp +
           ",Now());select @orva_sndmap_node as NewID";
    QueryGuard query = OpenSQL(sql);
    return query.dataset().FieldAt(0).AsInteger();
}

// Keeps the path up to and including the last ">>" and appends the new name, so "A>>B>>Old"
// becomes "A>>B>>New". A province, having no ">>", logs just the new name.
void SndMapAreaStore::Edit(const SndMapNode &node, const std::string &name, const std::string &alias,
                           const std::string &remark, const std::string &operatorName)
{
    const SndMapLevelTable &t = LevelTable(node.level);
    std::string path = Path(node);
    const auto cut = path.rfind(">>");
    path = (cut == std::string::npos ? std::string() : path.substr(0, cut + 2)) + name;
    ExecSQL(std::string("update ") + t.table + " set " + t.nameColumn + " = " + QuotedStr(name) + "," + t.aliasColumn +
            " = " + QuotedStr(alias) + ",Remark = " + QuotedStr(remark) + NodeWhere(node) + ";" +
            LogSql(node.id, kLogNode, "修改" + path + "：地域名称：" + name + "；地域别名：" + alias + "；备注：" + remark,
                   operatorName, node.templateId));
}

// Nodes are grouped by level and then by template, with one update and one log insert per group.
// Three ticked cities, two in template 1000 and one in 2000, give two city groups. An empty list
// sends nothing.
void SndMapAreaStore::SetDefaultLogistic(const std::vector<SndMapNode> &nodes, const std::string &company,
                                         const std::string &logisticArea, const std::string &operatorName)
{
    std::string sql;
    for (SndMapLevel level : {SndMapLevel::Province, SndMapLevel::City, SndMapLevel::Area}) {
        // Per template as well: ticked nodes come from the template shown, but ids repeat across templates.
        std::vector<long long> templates;
        for (const SndMapNode &node : nodes)
            if (node.level == level && std::find(templates.begin(), templates.end(), node.templateId) == templates.end())
                templates.push_back(node.templateId);
        for (long long tmp : templates) {
            std::vector<long long> ids;
            for (const SndMapNode &node : nodes)
                if (node.level == level && node.templateId == tmp)
                    ids.push_back(node.id);
            const SndMapLevelTable &t = LevelTable(level);
            const bool area = level == SndMapLevel::Area;
            const std::string where = std::string(" where ") + t.idColumn + " in (" + JoinIds(ids) + ")" + Tmp(tmp);
            sql += std::string("update ") + t.table + " set DefaultLogistic = " + QuotedStr(company) +
                   (area ? ",LogisticArea = " + QuotedStr(logisticArea) : std::string()) + where + ";";
            const std::string detail = "：默认物流：" + company + (area ? "；投递区域：" + logisticArea : std::string());
            // insert ... select writes one log row per updated node, prefixing the detail with
            // that node's own name.
            sql += std::string("insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) select ") +
                   t.idColumn + ",'" + Num(kLogDefault) + "',concat(" + t.nameColumn + "," + QuotedStr(detail) + ")," +
                   QuotedStr(operatorName) + "," + Num(tmp) + ",Now() from " + t.table + where + ";";
        }
    }
    if (!sql.empty())
        ExecSQL(sql);
}

// Path runs while the string is built, before the update, so the log carries the path as it stands
// then.
void SndMapAreaStore::SetRemark(const SndMapNode &node, const std::string &remark, const std::string &operatorName)
{
    const SndMapLevelTable &t = LevelTable(node.level);
    ExecSQL(std::string("update ") + t.table + " set Remark = " + QuotedStr(remark) + NodeWhere(node) + ";" +
            LogSql(node.id, kLogNode, "修改" + Path(node) + "：备注：" + remark, operatorName, node.templateId));
}

// Returns a where fragment on rule alias r, scoped to the node's template. Rules below a province
// are matched through its cities and their areas. The "<> 0" tests keep rows holding 0 in that
// column from matching. For city 12 in template 1000 with both flags set: "r.LogisticRuleTmpID =
// 1000 and (r.CityID = 12 or (r.AreaID <> 0 and r.AreaID in (...)))".
std::string SndMapAreaStore::RuleScope(const SndMapNode &node, bool withSelf, bool withBelow)
{
    const std::string tmp = Num(node.templateId);
    const std::string id = Num(node.id);
    std::vector<std::string> parts;
    if (node.level == SndMapLevel::Province) {
        if (withSelf)
            parts.push_back("r.ProvinceID = " + id);
        if (withBelow) {
            parts.push_back("(r.CityID <> 0 and r.CityID in (select CityID from G_Cfg_SndMap_City where ProvinceID = " +
                            id + " and LogisticRuleTmpID = " + tmp + "))");
            parts.push_back("(r.AreaID <> 0 and r.AreaID in (select a.AreaID from G_Cfg_SndMap_Area a join "
                            "G_Cfg_SndMap_City c on c.CityID = a.CityID and c.LogisticRuleTmpID = a.LogisticRuleTmpID "
                            "where c.ProvinceID = " + id + " and a.LogisticRuleTmpID = " + tmp + "))");
        }
    } else if (node.level == SndMapLevel::City) {
        if (withSelf)
            parts.push_back("r.CityID = " + id);
        if (withBelow)
            parts.push_back("(r.AreaID <> 0 and r.AreaID in (select AreaID from G_Cfg_SndMap_Area where CityID = " + id +
                            " and LogisticRuleTmpID = " + tmp + "))");
    } else if (withSelf) {
        parts.push_back("r.AreaID = " + id);
    }
    // An area with withSelf false, or both flags false, selects nothing. "1 = 0" keeps the
    // caller's SQL valid while matching no rule.
    if (parts.empty())
        return "1 = 0";
    std::string any;
    for (const std::string &part : parts)
        any += (any.empty() ? "" : " or ") + part;
    return "r.LogisticRuleTmpID = " + tmp + " and (" + any + ")";
}

// Multi-options are deleted first because they are reached only by joining their rules. Deleting
// the rules first would leave them unreachable.
std::string SndMapAreaStore::DeleteRulesSql(const std::string &scope)
{
    return "delete m from g_cfg_scheme_multioptions m join G_Cfg_SndMap_AreaRule r on r.RecID = m.Billid "
           "where m.usetype = 1 and " + scope + ";delete r from G_Cfg_SndMap_AreaRule r where " + scope + ";";
}

// The rule deletes come first because RuleScope's subqueries read the city and area rows. Children
// go before the node itself, areas before cities. Path is evaluated while building the script, so
// the log keeps the path of the node being deleted.
std::string SndMapAreaStore::DeleteSql(const SndMapNode &node, const std::string &operatorName)
{
    const std::string tmp = Num(node.templateId);
    const std::string id = Num(node.id);
    std::string sql = DeleteRulesSql(RuleScope(node, true, true));
    if (node.level == SndMapLevel::Province) {
        sql += "delete a from G_Cfg_SndMap_Area a join G_Cfg_SndMap_City c on c.CityID = a.CityID and "
               "c.LogisticRuleTmpID = a.LogisticRuleTmpID where c.ProvinceID = " + id + " and a.LogisticRuleTmpID = " +
               tmp + ";delete from G_Cfg_SndMap_City where ProvinceID = " + id + Tmp(node.templateId) + ";";
    } else if (node.level == SndMapLevel::City) {
        sql += "delete from G_Cfg_SndMap_Area where CityID = " + id + Tmp(node.templateId) + ";";
    }
    sql += std::string("delete from ") + LevelTable(node.level).table + NodeWhere(node) + ";";
    sql += LogSql(node.id, kLogNode, "删除" + Path(node), operatorName, node.templateId);
    return sql;
}

void SndMapAreaStore::Delete(const SndMapNode &node, const std::string &operatorName)
{
    ExecSQL(DeleteSql(node, operatorName));
}

// An area has nothing below it, so no SQL and no log are written.
void SndMapAreaStore::ClearBelow(const SndMapNode &node, const std::string &operatorName)
{
    if (node.level == SndMapLevel::Area)
        return;
    const std::string tmp = Num(node.templateId);
    const std::string id = Num(node.id);
    // Rules on the node itself stay, and only rules on its descendants are removed.
    std::string sql = DeleteRulesSql(RuleScope(node, false, true));
    // Descendant rows and names are kept. Only alias, remark, default logistic and, for areas, the
    // delivery region are blanked.
    if (node.level == SndMapLevel::Province) {
        sql += "update G_Cfg_SndMap_City set CityName2 = '',Remark = '',DefaultLogistic = '' where ProvinceID = " + id +
               Tmp(node.templateId) + ";";
        sql += "update G_Cfg_SndMap_Area a join G_Cfg_SndMap_City c on c.CityID = a.CityID and c.LogisticRuleTmpID = "
               "a.LogisticRuleTmpID set a.AreaName2 = '',a.Remark = '',a.DefaultLogistic = '',a.LogisticArea = '' "
               "where c.ProvinceID = " + id + " and a.LogisticRuleTmpID = " + tmp + ";";
    } else {
        sql += "update G_Cfg_SndMap_Area set AreaName2 = '',Remark = '',DefaultLogistic = '',LogisticArea = '' where CityID = " +
               id + Tmp(node.templateId) + ";";
    }
    sql += LogSql(node.id, kLogNode, "清空下级设置：" + Path(node), operatorName, node.templateId);
    ExecSQL(sql);
}

} // namespace orva
