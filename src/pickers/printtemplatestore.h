#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orva {

class Dataset;

// The print templates of this workstation (express bills, delivery notes, …). They live in the
// local store's optional table PrintTemplate, which nothing creates before the first template is
// saved: every read asks the local store whether the table exists and answers "none" when not.
//
// PrintTemplate(TemplateName TEXT PRIMARY KEY, TemplateKind TEXT, CompanyName TEXT, Content TEXT,
//               ModifyTime TEXT "yyyy-mm-dd hh:nn:ss")
struct PrintTemplate
{
    std::string name;    // unique, not empty, one line
    std::string kind;    // e.g. "快递单", "发货单"
    std::string company; // the logistics company the template prints for ("" = any)
    std::string content; // the template itself, stored exactly as given
    std::string modifyTime;
};

// What narrows the template list: each empty text means "no condition".
struct PrintTemplateFilter
{
    std::string kind;    // equal kind
    std::string company; // equal company, or templates for any company ("")
    std::string keyword; // part of the name
};

// The question the local store is asked before any read: "SELECT count(1) as ACount FROM
// sqlite_master where type='table' and name like 'PrintTemplate'".
extern const char *const kPrintTemplateExistsSql;
bool PrintTemplateTableExists();

// The list query of the picker (columns TemplateName, TemplateKind, CompanyName, ModifyTime),
// ordered by kind and name. Only call it when the table exists.
std::string PrintTemplateListSql(const PrintTemplateFilter &filter);

// The templates matching the filter; none when the table does not exist.
std::vector<PrintTemplate> ListPrintTemplates(const PrintTemplateFilter &filter = {});

// The template of that name, or nothing (also when the table does not exist).
std::optional<PrintTemplate> ReadPrintTemplate(const std::string &name);

// The names of the templates of one kind (every template for an empty kind), ordered by name.
std::vector<std::string> PrintTemplateNamesOfKind(const std::string &kind);

// Why a template cannot be saved ("" when it can): the name is empty or holds a line break (the
// name lists are one name per line).
std::string PrintTemplateSaveProblem(const PrintTemplate &tmpl);

// Creates the table when absent and writes the template (a template of the same name is
// replaced), stamped with the current time, in one local batch. A problem of
// PrintTemplateSaveProblem raises OrvaError with its text and writes nothing.
void SavePrintTemplate(const PrintTemplate &tmpl);

// ---- the three routines the module interface forwards to ----
// Content of the named template; "" when there is no such template.
std::string PrintTemplateContentByName(const std::string &name);
// The names of a kind, one per line ("\n" between names, none after the last); "" when none.
std::string PrintTemplateNameLines(const std::string &kind);
// Saves the template described by a JSON object {"name":…, "kind":…, "company":…, "content":…}
// (missing members read as ""), returns the saved name. A text that is no JSON object, or a
// template that cannot be saved, raises OrvaError and writes nothing.
std::string SavePrintTemplateFromJson(const std::string &json);

} // namespace orva
