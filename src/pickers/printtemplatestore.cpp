/*
 * Keeps print templates in the local SQLite store. Each read first asks PrintTemplateTableExists
 * and returns nothing when the table is absent, and lists and lookups go through ReadTemplates and
 * ReadRow. SavePrintTemplate creates the table in the same batch that writes the row. The three
 * string routines at the end wrap these for the module interface: they turn results into plain
 * text and JSON input into a PrintTemplate.
 */
#include "pickers/printtemplatestore.h"

#include "data/localstore.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <json/json.h>

#include <sstream>

namespace orva {

const char *const kPrintTemplateExistsSql =
    "SELECT count(1) as ACount FROM sqlite_master where type='table' and name like 'PrintTemplate'";

namespace {

// IF NOT EXISTS lets this statement run before every save. TemplateName, as the primary key, is
// the conflict target of the upsert in SavePrintTemplate.
const char *const kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS PrintTemplate (TemplateName TEXT NOT NULL PRIMARY KEY, "
    "TemplateKind TEXT NOT NULL DEFAULT '', CompanyName TEXT NOT NULL DEFAULT '', "
    "Content TEXT NOT NULL DEFAULT '', ModifyTime TEXT NOT NULL DEFAULT '')";

// Content is read only when asked for, because the list query does not select that column.
PrintTemplate ReadRow(Dataset &rows, bool withContent)
{
    PrintTemplate tmpl;
    tmpl.name = rows.FieldByName("TemplateName").AsString();
    tmpl.kind = rows.FieldByName("TemplateKind").AsString();
    tmpl.company = rows.FieldByName("CompanyName").AsString();
    tmpl.modifyTime = rows.FieldByName("ModifyTime").AsString();
    if (withContent)
        tmpl.content = rows.FieldByName("Content").AsString();
    return tmpl;
}

std::vector<PrintTemplate> ReadTemplates(const std::string &sql, bool withContent)
{
    std::vector<PrintTemplate> templates;
    LocalQueryGuard query = OpenLocal(sql);
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        templates.push_back(ReadRow(rows, withContent));
    return templates;
}

} // namespace

bool PrintTemplateTableExists()
{
    LocalQueryGuard query = OpenLocal(kPrintTemplateExistsSql);
    Dataset &rows = query.dataset();
    rows.First();
    // The Eof check guards the count row before it is read; any count above zero means the table
    // exists.
    return !rows.Eof() && rows.FieldByName("ACount").AsInteger() > 0;
}

std::string PrintTemplateListSql(const PrintTemplateFilter &filter)
{
    // "where 1=1" lets each set filter append itself with " and", whichever of them are set.
    std::string sql = "select TemplateName,TemplateKind,CompanyName,ModifyTime from PrintTemplate where 1=1";
    if (!filter.kind.empty())
        sql += " and TemplateKind=" + LocalQuotedStr(filter.kind);
    // Templates with an empty company are kept for any requested company, so company "X" lists the
    // templates of "X" together with those of "".
    if (!filter.company.empty())
        sql += " and (CompanyName=" + LocalQuotedStr(filter.company) + " or CompanyName='')";
    // instr matches the text as it stands: no LIKE wildcards to escape in a typed name part.
    if (!filter.keyword.empty())
        sql += " and instr(TemplateName," + LocalQuotedStr(filter.keyword) + ")>0";
    return sql + " order by TemplateKind,TemplateName";
}

std::vector<PrintTemplate> ListPrintTemplates(const PrintTemplateFilter &filter)
{
    if (!PrintTemplateTableExists())
        return {};
    return ReadTemplates(PrintTemplateListSql(filter), false);
}

std::optional<PrintTemplate> ReadPrintTemplate(const std::string &name)
{
    if (!PrintTemplateTableExists())
        return std::nullopt;
    // TemplateName is the primary key, so at most one row comes back.
    std::vector<PrintTemplate> found =
        ReadTemplates("select TemplateName,TemplateKind,CompanyName,Content,ModifyTime from PrintTemplate "
                      "where TemplateName=" + LocalQuotedStr(name),
                      true);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::vector<std::string> PrintTemplateNamesOfKind(const std::string &kind)
{
    std::vector<std::string> names;
    if (!PrintTemplateTableExists())
        return names;
    std::string sql = "select TemplateName from PrintTemplate";
    if (!kind.empty())
        sql += " where TemplateKind=" + LocalQuotedStr(kind);
    LocalQueryGuard query = OpenLocal(sql + " order by TemplateName");
    Dataset &rows = query.dataset();
    for (rows.First(); !rows.Eof(); rows.Next())
        names.push_back(rows.FieldByName("TemplateName").AsString());
    return names;
}

std::string PrintTemplateSaveProblem(const PrintTemplate &tmpl)
{
    // A name made only of spaces and tabs counts as empty.
    if (tmpl.name.find_first_not_of(" \t") == std::string::npos)
        return "模板名称不能为空";
    // PrintTemplateNameLines joins names with "\n", so a name holding a line break would read as
    // two names.
    if (tmpl.name.find_first_of("\r\n") != std::string::npos)
        return "模板名称不能换行";
    return {};
}

void SavePrintTemplate(const PrintTemplate &tmpl)
{
    const std::string problem = PrintTemplateSaveProblem(tmpl);
    if (!problem.empty())
        throw OrvaError(problem);
    // For a name already stored, the upsert keeps the row and replaces kind, company, content and
    // time. excluded.ModifyTime is the local-time strftime stamp of this insert, as "YYYY-MM-DD
    // HH:MM:SS".
    RunLocalBatch({
        kCreateTableSql,
        "insert into PrintTemplate(TemplateName,TemplateKind,CompanyName,Content,ModifyTime) values (" +
            LocalQuotedStr(tmpl.name) + "," + LocalQuotedStr(tmpl.kind) + "," + LocalQuotedStr(tmpl.company) + "," +
            LocalQuotedStr(tmpl.content) +
            ",strftime('%Y-%m-%d %H:%M:%S','now','localtime')) on conflict(TemplateName) do update set "
            "TemplateKind=excluded.TemplateKind,CompanyName=excluded.CompanyName,Content=excluded.Content,"
            "ModifyTime=excluded.ModifyTime",
    });
}

std::string PrintTemplateContentByName(const std::string &name)
{
    const std::optional<PrintTemplate> tmpl = ReadPrintTemplate(name);
    return tmpl ? tmpl->content : std::string();
}

std::string PrintTemplateNameLines(const std::string &kind)
{
    std::string lines;
    // Example: the names "a", "b" and "c" give "a\nb\nc".
    for (const std::string &name : PrintTemplateNamesOfKind(kind))
        lines += (lines.empty() ? "" : "\n") + name;
    return lines;
}

std::string SavePrintTemplateFromJson(const std::string &json)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(json);
    if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject())
        throw OrvaError("打印模板的保存参数不是 JSON 对象：" + json);
    // A missing member reads as null, and asString then gives "". A member that is present but not
    // a string, such as a number, raises instead of being converted.
    const auto text = [&root](const char *member) {
        const Json::Value &value = root[member];
        if (!value.isNull() && !value.isString())
            throw OrvaError(std::string("打印模板的保存参数 ") + member + " 不是文本");
        return value.asString();
    };
    PrintTemplate tmpl;
    tmpl.name = text("name");
    tmpl.kind = text("kind");
    tmpl.company = text("company");
    tmpl.content = text("content");
    // SavePrintTemplate checks the name, so an object without "name" raises there and nothing is
    // written.
    SavePrintTemplate(tmpl);
    return tmpl.name;
}

} // namespace orva
