/*
 * Moves a template's province, city and district tree, together with its exception rules, between
 * the database and a workbook. Export writes the three tree levels and the exception sheet;
 * ExportRules writes only the rules of one node or of the whole template. Both write a log row and
 * return the number of rules. Import reads the three tree sheets and checks their companies and
 * parent links, throwing every message if any check fails. Otherwise it builds one SQL batch that
 * drops places the workbook no longer has, updates places it matches by name and inserts new ones,
 * adds log rows and runs the batch with one ExecSQL.
 */
#include "sndmap/sndmaptreetransfer.h"

#include "sndmap/sndmaparearule.h"
#include "sndmap/sndmapareastore.h"
#include "sndmap/sndmapworkbookwriter.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "import/workbook.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace orva {

namespace {

using Row = std::vector<std::string>;

std::string Num(long long value)
{
    return std::to_string(value);
}

// Reads the first `columns` fields of each row as text by position, so the order of the select's
// columns decides the order of the sheet's columns.
std::vector<Row> Rows(const std::string &sql, int columns)
{
    std::vector<Row> rows;
    QueryGuard query = OpenSQL(sql);
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        Row row;
        for (int c = 0; c < columns; ++c)
            row.push_back(ds.FieldAt(c).AsString());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string TemplateName(long long templateId)
{
    QueryGuard query = OpenSQL("select TemplateName from g_cfg_logisticruletemplate where LogisticRuleTmpID = " +
                               Num(templateId));
    // An empty name when no template has that id.
    return query.dataset().IsEmpty() ? std::string() : query.dataset().FieldAt(0).AsString();
}

std::string Trim(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// One sheet of the import: its rows as maps by heading, after the row and column checks.
struct Sheet
{
    std::string name;
    std::vector<std::map<std::string, std::string>> rows;
};

// Takes the first of `names`, in their order, that exists as a sheet table with a trailing "$". A
// missing or empty sheet, or the first missing column, adds one problem and returns false. Only
// the listed columns are kept, each value trimmed.
bool ReadSheet(const workbook::Workbook &book, const std::vector<std::string> &names, const std::string &shownName,
               const std::vector<std::string> &columns, Sheet &sheet, std::vector<std::string> &problems)
{
    std::string table;
    for (const std::string &candidate : names)
        for (const std::string &t : book.SheetTables())
            if (table.empty() && t == candidate + "$")
                table = t;
    Dataset data;
    if (!table.empty())
        data = book.ReadSheet(table);
    if (table.empty() || data.IsEmpty()) {
        problems.push_back(shownName + "页面不能为空!");
        return false;
    }
    for (const std::string &column : columns) {
        if (!data.HasField(column)) {
            problems.push_back("[" + shownName + "]页面缺少" + column + "字段\n建议使用推荐模板设置好再重新导入！");
            return false;
        }
    }
    sheet.name = shownName;
    for (data.First(); !data.Eof(); data.Next()) {
        std::map<std::string, std::string> row;
        for (const std::string &column : columns)
            row[column] = Trim(data.FieldByName(column).AsString());
        sheet.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

// The three tree sheets are ordered by their ids, and the cities and districts carry their
// parents' names. The return counts only the exception rules, not the tree rows.
int SndMapTreeTransfer::Export(long long templateId, const std::string &path, const std::string &operatorName)
{
    const std::string t = Num(templateId);
    std::vector<SndMapSheet> sheets;
    sheets.push_back({"省直辖市", {"省份", "备注", "默认物流"},
                      Rows("Select ProvinceName 省份,Remark 备注,Defaultlogistic 默认物流 from G_Cfg_sndmap_Province "
                           "where LogisticRuleTmpID = " + t + " order by ProvinceID",
                           3)});
    sheets.push_back({"城市", {"城市", "备注", "默认物流", "所属省份"},
                      Rows("select c.CityName,c.Remark,c.DefaultLogistic,p.ProvinceName from G_Cfg_SndMap_City c join "
                           "G_Cfg_SndMap_Province p on p.ProvinceID = c.ProvinceID and p.LogisticRuleTmpID = "
                           "c.LogisticRuleTmpID where c.LogisticRuleTmpID = " + t + " order by c.CityID",
                           4)});
    sheets.push_back({"区县", {"区县", "备注", "默认物流", "投递区域", "所属城市", "所属省份"},
                      Rows("select a.AreaName,a.Remark,a.DefaultLogistic,a.LogisticArea,c.CityName,p.ProvinceName from "
                           "G_Cfg_SndMap_Area a join G_Cfg_SndMap_City c on c.CityID = a.CityID and c.LogisticRuleTmpID = "
                           "a.LogisticRuleTmpID join G_Cfg_SndMap_Province p on p.ProvinceID = c.ProvinceID and "
                           "p.LogisticRuleTmpID = c.LogisticRuleTmpID where a.LogisticRuleTmpID = " + t +
                               " order by a.AreaID",
                           6)});
    const auto rules = AreaRuleSheetRows(AreaRulesWhere("r.LogisticRuleTmpID = " + t));
    sheets.push_back({"例外处理", AreaRuleSheetHeadings(), rules});
    WriteSndMapWorkbook(path, sheets);
    // Logs the export under the template's name as a template log row, after the workbook is
    // written.
    ExecSQL(SndMapAreaStore::LogSql(0, SndMapAreaStore::kLogTemplate, "导出模板:" + TemplateName(templateId),
                                    operatorName, templateId));
    return static_cast<int>(rules.size());
}

int SndMapTreeTransfer::ExportRules(long long templateId, const SndMapNode *node, const std::string &path,
                                    const std::string &operatorName)
{
    // With a node, the rules are scoped by RuleScope(*node, true, true). Without one, every rule
    // of the template is taken, and the log text says which case ran.
    const std::string scope =
        node ? SndMapAreaStore::RuleScope(*node, true, true) : "r.LogisticRuleTmpID = " + Num(templateId);
    const auto rules = AreaRuleSheetRows(AreaRulesWhere(scope));
    WriteSndMapWorkbook(path, {{"例外处理", AreaRuleSheetHeadings(), rules}});
    ExecSQL(SndMapAreaStore::LogSql(0, SndMapAreaStore::kLogTemplate, node ? "导出当前地域例外处理" : "导出当前模板所有例外处理",
                                    operatorName, templateId));
    return static_cast<int>(rules.size());
}

void SndMapTreeTransfer::Import(long long templateId, const workbook::Workbook &book, const std::string &operatorName)
{
    std::vector<std::string> problems;
    Sheet provinces, cities, areas;
    const bool haveProvinces =
        ReadSheet(book, {"省，直辖市", "省直辖市", "省,直辖市"}, "省，直辖市", {"省份", "备注", "默认物流"}, provinces, problems);
    const bool haveCities = ReadSheet(book, {"城市"}, "城市", {"城市", "备注", "默认物流", "所属省份"}, cities, problems);
    const bool haveAreas =
        ReadSheet(book, {"区县"}, "区县", {"区县", "备注", "默认物流", "投递区域", "所属城市", "所属省份"}, areas, problems);
    // Only the first problem is thrown, the one of the earliest sheet that failed, because a
    // missing sheet leaves nothing to check further.
    if (!haveProvinces || !haveCities || !haveAreas)
        throw OrvaError(problems.front());

    std::set<std::string> companies;
    for (const Row &row : Rows("select Name from G_Cfg_LogisticList", 1))
        companies.insert(row[0]);
    // The unknown set reports each invalid company once across all three sheets; an empty company
    // is allowed.
    std::set<std::string> unknown;
    for (const Sheet *sheet : {&provinces, &cities, &areas})
        for (const auto &row : sheet->rows) {
            const std::string &company = row.at("默认物流");
            if (!company.empty() && !companies.count(company) && unknown.insert(company).second)
                problems.push_back("默认物流：【" + company + "】无效，请重新输入！");
        }

    // The places of the workbook: provinces by name, cities by (province, city), districts by
    // (province, city, district) — a city name alone ("市辖区") is not unique.
    std::map<std::string, const std::map<std::string, std::string> *> provinceRows;
    // Rows with an empty name are skipped. When a name repeats, the last row wins here and in the
    // city and district maps below.
    for (const auto &row : provinces.rows)
        if (!row.at("省份").empty())
            provinceRows[row.at("省份")] = &row;
    std::map<std::pair<std::string, std::string>, const std::map<std::string, std::string> *> cityRows;
    for (const auto &row : cities.rows) {
        if (row.at("城市").empty())
            continue;
        // A city with an unknown province is still stored, but the problem it adds stops the
        // import before any SQL is built; districts below work the same way.
        if (!provinceRows.count(row.at("所属省份")))
            problems.push_back(row.at("城市") + " 城市对应所属市份或直辖市 " + row.at("所属省份") + " 系统中无法找到!");
        cityRows[{row.at("所属省份"), row.at("城市")}] = &row;
    }
    std::map<std::tuple<std::string, std::string, std::string>, const std::map<std::string, std::string> *> areaRows;
    for (const auto &row : areas.rows) {
        if (row.at("区县").empty())
            continue;
        if (!cityRows.count({row.at("所属省份"), row.at("所属城市")}))
            problems.push_back(row.at("区县") + " 区县对应所属城市 " + row.at("所属省份") + row.at("所属城市") +
                               " 系统中无法找到!");
        areaRows[{row.at("所属省份"), row.at("所属城市"), row.at("区县")}] = &row;
    }
    // All problems are thrown together, one per line.
    if (!problems.empty()) {
        std::string text;
        for (const std::string &p : problems)
            text += p + "\n";
        throw OrvaError(text);
    }

    // The template's places now, by the same keys.
    const std::string t = Num(templateId);
    // Places are matched by exact name keys, so a place renamed in the workbook counts as one drop
    // and one insert, and the old place loses its rules.
    std::map<std::string, long long> provinceIds;
    for (const Row &row : Rows("select ProvinceName,ProvinceID from G_Cfg_SndMap_Province where LogisticRuleTmpID = " + t, 2))
        provinceIds[row[0]] = std::stoll(row[1]);
    std::map<std::pair<std::string, std::string>, long long> cityIds;
    for (const Row &row : Rows("select p.ProvinceName,c.CityName,c.CityID from G_Cfg_SndMap_City c join G_Cfg_SndMap_Province "
                               "p on p.ProvinceID = c.ProvinceID and p.LogisticRuleTmpID = c.LogisticRuleTmpID where "
                               "c.LogisticRuleTmpID = " + t, 3))
        cityIds[{row[0], row[1]}] = std::stoll(row[2]);
    std::map<std::tuple<std::string, std::string, std::string>, long long> areaIds;
    for (const Row &row : Rows("select p.ProvinceName,c.CityName,a.AreaName,a.AreaID from G_Cfg_SndMap_Area a join "
                               "G_Cfg_SndMap_City c on c.CityID = a.CityID and c.LogisticRuleTmpID = a.LogisticRuleTmpID "
                               "join G_Cfg_SndMap_Province p on p.ProvinceID = c.ProvinceID and p.LogisticRuleTmpID = "
                               "c.LogisticRuleTmpID where a.LogisticRuleTmpID = " + t, 4))
        areaIds[{row[0], row[1], row[2]}] = std::stoll(row[3]);

    std::string sql;
    // Places the workbook drops go first, with their rules and the rules' multi-options.
    std::vector<long long> dropAreas, dropCities, dropProvinces;
    // A district is dropped when its own row is gone or its city or province row is gone.
    for (const auto &[key, id] : areaIds)
        if (!areaRows.count(key) || !cityRows.count({std::get<0>(key), std::get<1>(key)}) ||
            !provinceRows.count(std::get<0>(key)))
            dropAreas.push_back(id);
    for (const auto &[key, id] : cityIds)
        if (!cityRows.count(key) || !provinceRows.count(key.first))
            dropCities.push_back(id);
    for (const auto &[key, id] : provinceIds)
        if (!provinceRows.count(key))
            dropProvinces.push_back(id);
    auto join = [](const std::vector<long long> &ids) {
        std::string text;
        for (long long id : ids)
            text += (text.empty() ? "" : ",") + std::to_string(id);
        return text;
    };
    // Each level's rules are deleted through DeleteRulesSql before its places, and districts go
    // before cities and cities before provinces, so child rows leave before their parents.
    if (!dropAreas.empty()) {
        sql += SndMapAreaStore::DeleteRulesSql("r.LogisticRuleTmpID = " + t + " and r.AreaID in (" + join(dropAreas) + ")");
        sql += "delete from G_Cfg_SndMap_Area where LogisticRuleTmpID = " + t + " and AreaID in (" + join(dropAreas) + ");";
    }
    if (!dropCities.empty()) {
        sql += SndMapAreaStore::DeleteRulesSql("r.LogisticRuleTmpID = " + t + " and r.CityID in (" + join(dropCities) + ")");
        sql += "delete from G_Cfg_SndMap_City where LogisticRuleTmpID = " + t + " and CityID in (" + join(dropCities) + ");";
    }
    if (!dropProvinces.empty()) {
        sql += SndMapAreaStore::DeleteRulesSql("r.LogisticRuleTmpID = " + t + " and r.ProvinceID in (" +
                                               join(dropProvinces) + ")");
        sql += "delete from G_Cfg_SndMap_Province where LogisticRuleTmpID = " + t + " and ProvinceID in (" +
               join(dropProvinces) + ");";
    }
    // An open subquery that each caller closes with the quoted province name and ")". It finds the
    // province's id by name within the template, including a province inserted earlier in the same
    // batch.
    const std::string provinceOf = "(select x.ProvinceID from G_Cfg_SndMap_Province x where x.LogisticRuleTmpID = " + t +
                                   " and x.ProvinceName = ";
    for (const auto &[name, row] : provinceRows) {
        const std::string values = ",DefaultLogistic = " + QuotedStr(row->at("默认物流")) + ",Remark = " +
                                   QuotedStr(row->at("备注"));
        // An existing province is updated by its id. A new one is inserted with the template's
        // largest ProvinceID plus one, or 1 when there is none; with ids 1, 2 and 5, the new one
        // gets 6.
        if (auto found = provinceIds.find(name); found != provinceIds.end())
            sql += "update G_Cfg_SndMap_Province set ProvinceName = " + QuotedStr(name) + values +
                   " where LogisticRuleTmpID = " + t + " and ProvinceID = " + Num(found->second) + ";";
        else // the id is taken inside the batch, under the insert's lock on the template's rows
            sql += "Insert into G_Cfg_sndmap_Province(ProvinceID,ProvinceName,DefaultLogistic,Remark,LogisticRuleTmpID) "
                   "select ifnull(max(ProvinceID),0)+1," + QuotedStr(name) + "," + QuotedStr(row->at("默认物流")) + "," +
                   QuotedStr(row->at("备注")) + "," + t + " from G_Cfg_SndMap_Province where LogisticRuleTmpID = " + t + ";";
    }
    // An existing city gets only a new company and remark. Its parent cannot change, because the
    // key includes the province name.
    for (const auto &[key, row] : cityRows) {
        if (auto found = cityIds.find(key); found != cityIds.end())
            sql += "update G_Cfg_SndMap_City set DefaultLogistic = " + QuotedStr(row->at("默认物流")) + ",Remark = " +
                   QuotedStr(row->at("备注")) + " where LogisticRuleTmpID = " + t + " and CityID = " + Num(found->second) + ";";
        else
            sql += "insert into G_Cfg_SndMap_City(CityID,ProvinceID,CityName,DefaultLogistic,Remark,LogisticRuleTmpID) "
                   "select ifnull(max(CityID),0)+1," + provinceOf + QuotedStr(key.first) + ")," + QuotedStr(key.second) +
                   "," + QuotedStr(row->at("默认物流")) + "," + QuotedStr(row->at("备注")) + "," + t +
                   " from G_Cfg_SndMap_City where LogisticRuleTmpID = " + t + ";";
    }
    // A new district finds its city by name and by the province subquery. This works because
    // provinces and cities come earlier in the batch, so rows they insert are already there.
    for (const auto &[key, row] : areaRows) {
        const auto &[province, city, area] = key;
        if (auto found = areaIds.find(key); found != areaIds.end())
            sql += "update G_Cfg_SndMap_Area set DefaultLogistic = " + QuotedStr(row->at("默认物流")) + ",Remark = " +
                   QuotedStr(row->at("备注")) + ",LogisticArea = " + QuotedStr(row->at("投递区域")) +
                   " where LogisticRuleTmpID = " + t + " and AreaID = " + Num(found->second) + ";";
        else
            sql += "insert into G_Cfg_SndMap_Area(AreaID,CityID,AreaName,DefaultLogistic,Remark,LogisticArea,"
                   "LogisticRuleTmpID) select ifnull(max(AreaID),0)+1,(select y.CityID from G_Cfg_SndMap_City y where "
                   "y.LogisticRuleTmpID = " + t + " and y.CityName = " + QuotedStr(city) + " and y.ProvinceID = " +
                   provinceOf + QuotedStr(province) + "))," + QuotedStr(area) + "," + QuotedStr(row->at("默认物流")) + "," +
                   QuotedStr(row->at("备注")) + "," + QuotedStr(row->at("投递区域")) + "," + t +
                   " from G_Cfg_SndMap_Area where LogisticRuleTmpID = " + t + ";";
    }
    // One template log row per tree sheet, under the names "省，直辖市", "城市" and "区县".
    for (const std::string &sheet : {std::string("省，直辖市"), std::string("城市"), std::string("区县")})
        sql += SndMapAreaStore::LogSql(0, SndMapAreaStore::kLogTemplate, "导入:" + sheet, operatorName, templateId);
    // The drops, updates, inserts and logs all run in this single call, and only after every check
    // has passed.
    ExecSQL(sql);
}

} // namespace orva
