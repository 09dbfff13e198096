/*
 * Stores the send rules in G_Cfg_SndRule and adds a g_cfg_logisticrule_log row for every insert,
 * update, delete and import, in the same SQL batch as the change. Check and Import apply the same
 * checks: the company must be a known name and the priority a whole number. The address must be
 * normalised keywords, which also get their hex search form from SndRulePddEncrypt, or, for
 * overseas rules, a country code from CountryCode. Save expects a rule that Check has passed and
 * parses its priority again. Import checks every row before running any SQL, so a sheet is written
 * whole or not at all.
 */
#include "sndmap/sndrulestore.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"
#include "orva/dataset.h"
#include "orva/error.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orva {

namespace {

std::string Trim(const std::string &text)
{
    // QString::trimmed removes Unicode white space as well as ASCII spaces.
    return QString::fromStdString(text).trimmed().toStdString();
}

// Accepts only text that, after trimming, is wholly one base-10 integer in long long range. " 12 "
// gives 12, while "", "12a", "+5" and an overflowing value fail. Use value only when the result is
// true.
bool WholeNumber(const std::string &text, long long &value)
{
    const std::string t = Trim(text);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

std::string Num(long long value)
{
    return std::to_string(value);
}

std::string LogPrefix(bool overSea)
{
    return overSea ? "国际补充策略" : "补充策略";
}

std::string LogBody(bool overSea, const std::string &adr, const std::string &company, const std::string &area,
                    const std::string &remark, const std::string &pri)
{
    return std::string(overSea ? "国家/地区：" : "地址：") + adr + "；改用物流：" + company + "；投递区域：" + area + "；备注：" +
           remark + "；优先级：" + pri;
}

// Builds one log-row insert. idExpr and detailExpr are pasted in as SQL expressions, so callers
// pass a number, a session variable, or a quoted or concat expression. The log row's id is the
// rule's id, btype separates domestic (5) from overseas (6) rules, and templateid is always 0.
std::string LogInsert(const std::string &idExpr, bool overSea, const std::string &detailExpr, const std::string &operatorName)
{
    return "insert into g_cfg_logisticrule_log(id,btype,logdetail,Operator,templateid,logtime) values(" + idExpr + ",'" +
           Num(overSea ? SndRuleStore::kLogOverSea : SndRuleStore::kLogDomestic) + "'," + detailExpr + "," +
           QuotedStr(operatorName) + ",0,Now());";
}

} // namespace

std::optional<std::string> NormaliseSndRuleKeywords(const std::string &text)
{
    // A keyword counts only if it holds a character in U+4E00 to U+9FA5, an ASCII letter or a
    // digit: "北京" and "A1" pass, "--" does not.
    static const QRegularExpression kMeaningful(QStringLiteral("[\u4e00-\u9fa5a-zA-Z0-9]"));
    QString all = QString::fromStdString(text);
    all.replace(QStringLiteral("，"), QStringLiteral(","));
    QStringList keywords;
    // split keeps empty parts, so "", "a,,b" or a trailing "," yield an empty keyword and the
    // whole text is refused. "北京， 上海" becomes "北京,上海".
    for (const QString &part : all.split(QLatin1Char(','))) {
        const QString keyword = part.trimmed();
        if (keyword.isEmpty() || !kMeaningful.match(keyword).hasMatch())
            return std::nullopt;
        keywords << keyword;
    }
    return keywords.join(QLatin1Char(',')).toStdString();
}

// Splits at each ',' and writes each byte of each keyword as two lower-case hex digits, so "ab,c"
// gives "6162,63".
std::string SndRulePddEncrypt(const std::string &keywords)
{
    std::string out;
    std::size_t start = 0;
    // start can equal the size after a trailing ',', which lets the last, empty keyword be
    // written: "a," gives "61,".
    while (start <= keywords.size()) {
        const std::size_t comma = keywords.find(',', start);
        const std::string keyword = keywords.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A separator goes before every keyword except the first, even after empty ones, so ",a"
        // gives ",61" and the number of keywords is kept.
        if (!out.empty() || start > 0)
            out += ",";
        for (unsigned char c : keyword) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", c);
            out += hex;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// Matches the trimmed text against five columns at once, so a code or any of the four names
// resolves. Returns the first row's Code1, or "" when nothing matches.
std::string SndRuleStore::CountryCode(const std::string &text)
{
    const std::string t = QuotedStr(Trim(text));
    QueryGuard query = OpenSQL("select Code1 from g_cfg_countrylist where Code1=" + t + " or EngName=" + t +
                               " or FullName=" + t + " or FullEngName=" + t + " or Name=" + t);
    return query.dataset().IsEmpty() ? std::string() : query.dataset().FieldAt(0).AsString();
}

std::vector<SndRuleRow> SndRuleStore::List(bool overSea)
{
    std::vector<SndRuleRow> rows;
    // The LEFT JOINs keep rules whose company row is missing; they come back with a null Name,
    // which is replaced by the placeholder below. Rows come in priority order, then by RecID.
    QueryGuard query = OpenSQL(
        "SELECT Adr,c.Name, LogisticArea, a.Remark, PRI, a.RecID, b.EngName,bOverSea FROM G_Cfg_SndRule a LEFT JOIN "
        "g_cfg_countrylist b ON a.Adr=b.Code1 LEFT join G_Cfg_LogisticList c on a.LogisticID = c.LogisticID where "
        "a.bOverSea = " + std::string(overSea ? "1" : "0") + " order by PRI,bOverSea,RecID");
    for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next()) {
        SndRuleRow row;
        row.recId = ds.FieldByName("RecID").AsInteger();
        row.adr = ds.FieldByName("Adr").AsString();
        row.countryName = ds.FieldByName("EngName").AsString();
        row.company = ds.FieldByName("Name").IsNull() ? "异常物流！请重新设置！" : ds.FieldByName("Name").AsString();
        row.logisticArea = ds.FieldByName("LogisticArea").AsString();
        row.remark = ds.FieldByName("Remark").AsString();
        row.pri = ds.FieldByName("PRI").AsInteger();
        rows.push_back(row);
    }
    return rows;
}

// Returns the rule in the editor's form, with the company as a name and the priority as text, so
// that Check can validate both again. Returns nullopt when the RecID no longer exists.
std::optional<SndRule> SndRuleStore::Find(long long recId)
{
    QueryGuard query = OpenSQL("select a.RecID,a.Adr,c.Name,a.LogisticArea,a.Remark,a.PRI,a.bOverSea from G_Cfg_SndRule a "
                               "left join G_Cfg_LogisticList c on c.LogisticID = a.LogisticID where a.RecID = " + Num(recId));
    Dataset &ds = query.dataset();
    if (ds.IsEmpty())
        return std::nullopt;
    SndRule rule;
    rule.recId = recId;
    rule.adr = ds.FieldByName("Adr").AsString();
    rule.company = ds.FieldByName("Name").AsString();
    rule.logisticArea = ds.FieldByName("LogisticArea").AsString();
    rule.remark = ds.FieldByName("Remark").AsString();
    rule.priority = ds.FieldByName("PRI").AsString();
    rule.overSea = ds.FieldByName("bOverSea").AsInteger() == 1;
    return rule;
}

// Checks in a fixed order and stops at the first problem: company filled in, company known,
// priority numeric, then the address. It trims rule.company, and on success rewrites rule.adr; for
// an overseas rule, a name is replaced by the code CountryCode finds.
std::string SndRuleStore::Check(SndRule &rule)
{
    rule.company = Trim(rule.company);
    if (rule.company.empty())
        return "请填写改用快递！";
    {
        QueryGuard query = OpenSQL("select LogisticID from G_Cfg_LogisticList where Name = " + QuotedStr(rule.company));
        if (query.dataset().IsEmpty())
            return "无效的物流！请先在设置-合作物流公司中设置！";
    }
    long long pri = 0;
    if (!WholeNumber(rule.priority, pri))
        return "请填写正确的数字！";
    if (rule.overSea) {
        const std::string code = CountryCode(rule.adr);
        if (code.empty())
            return "请选择有效的国家！";
        rule.adr = code;
        return std::string();
    }
    const auto keywords = NormaliseSndRuleKeywords(rule.adr);
    if (!keywords)
        return "存在无效关键词（含纯符号、空项等），请检查并修改后再操作保存！";
    rule.adr = *keywords;
    return std::string();
}

// Sends one batch: the insert or update, its log row, and a closing select whose single field is
// the returned id. The company is resolved by a subquery on its name, taking the lowest LogisticID
// when names repeat.
long long SndRuleStore::Save(const SndRule &rule, const std::string &operatorName)
{
    long long pri = 0;
    WholeNumber(rule.priority, pri);
    const std::string adr = QuotedStr(rule.adr);
    // Overseas rules hold a country code, so their hex search form is left empty.
    const std::string encrypt = QuotedStr(rule.overSea ? std::string() : SndRulePddEncrypt(rule.adr));
    const std::string company = "(select LogisticID from G_Cfg_LogisticList where Name = " + QuotedStr(rule.company) +
                                " order by LogisticID limit 1)";
    const std::string body = LogBody(rule.overSea, rule.adr, rule.company, rule.logisticArea, rule.remark, Num(pri));
    std::string sql;
    std::string idExpr;
    // A new rule's id is unknown until its insert runs, so it is stored in @orva_sndrule right
    // after the insert. The log row's id, its text (via concat) and the closing select all read
    // that variable.
    if (rule.recId == 0) {
        sql = "insert into G_Cfg_SndRule (Adr,AdrPDDEncrypt,LogisticID,LogisticArea,Remark,PRI,bOverSea) values(" + adr + "," +
              encrypt + "," + company + "," + QuotedStr(rule.logisticArea) + "," + QuotedStr(rule.remark) + "," + Num(pri) +
              "," + (rule.overSea ? "1" : "0") + ");set @orva_sndrule = LAST_INSERT_ID();";
        idExpr = "@orva_sndrule";
        sql += LogInsert(idExpr, rule.overSea,
                         "concat(" + QuotedStr("新增" + LogPrefix(rule.overSea) + "(编号：") + "," + idExpr + "," +
                             QuotedStr(")：" + body) + ")",
                         operatorName);
    } else {
        // An existing rule's id is already known, so it is written into the log text directly.
        idExpr = Num(rule.recId);
        sql = "update G_Cfg_SndRule set Adr=" + adr + ",AdrPDDEncrypt=" + encrypt + ",LogisticID=" + company +
              ",LogisticArea=" + QuotedStr(rule.logisticArea) + ",Remark=" + QuotedStr(rule.remark) + ",PRI=" + Num(pri) +
              ",bOverSea=" + (rule.overSea ? "1" : "0") + " where RecID = " + idExpr + ";";
        sql += LogInsert(idExpr, rule.overSea,
                         QuotedStr("修改" + LogPrefix(rule.overSea) + "(编号：" + idExpr + ")：" + body), operatorName);
    }
    sql += "select " + idExpr + " as RecID";
    QueryGuard query = OpenSQL(sql);
    return query.dataset().FieldAt(0).AsInteger();
}

// Deletes all ids in one statement and adds one log row per id to the same batch: ids {3, 7} give
// "in (3,7)" and two log rows. An empty list sends no SQL.
void SndRuleStore::Delete(const std::vector<long long> &ids, bool overSea, const std::string &operatorName)
{
    if (ids.empty())
        return;
    std::string list;
    for (long long id : ids)
        list += (list.empty() ? "" : ",") + Num(id);
    std::string sql = "delete from G_Cfg_SndRule where recid in (" + list + ");";
    for (long long id : ids)
        sql += LogInsert(Num(id), overSea, QuotedStr("删除" + LogPrefix(overSea) + "编号：" + Num(id)), operatorName);
    ExecSQL(sql);
}

int SndRuleStore::Import(const Dataset &source, const std::string &sheetName, bool overSea, const std::string &operatorName)
{
    // Works on a local Dataset that it rewinds with First and walks row by row.
    Dataset sheet = source;
    // Only the first missing column is reported.
    for (const char *column : {"改用物流", "备注", "地址包含", "优先级", "对应投递区域"})
        if (!sheet.HasField(column))
            throw OrvaError("[" + sheetName + "]页面缺少" + column + "字段\n建议使用推荐模板设置好再重新导入！");
    // Here only companies with bBlockup = 0 count, whereas Check accepts any listed name. When
    // names repeat, emplace keeps the first row read.
    std::map<std::string, long long> companies;
    {
        QueryGuard query = OpenSQL("select Name,LogisticID from G_Cfg_LogisticList where bBlockup = 0");
        for (Dataset &ds = query.dataset(); !ds.Eof(); ds.Next())
            companies.emplace(ds.FieldAt(0).AsString(), ds.FieldAt(1).AsInteger());
    }
    std::string errors;
    std::string sql;
    // line counts data rows from 1, so the first row under the headings is reported as row 1.
    int line = 0;
    int count = 0;
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        ++line;
        const std::string n = Num(line);
        const std::string company = Trim(sheet.FieldByName("改用物流").AsString());
        const std::string priText = Trim(sheet.FieldByName("优先级").AsString());
        const std::string area = sheet.FieldByName("对应投递区域").AsString();
        const std::string remark = sheet.FieldByName("备注").AsString();
        std::string adr = Trim(sheet.FieldByName("地址包含").AsString());
        // Every problem of a row is collected, so one row can add up to three error lines before
        // it is skipped.
        bool bad = false;
        auto fail = [&](const std::string &text) {
            errors += "excel中第[" + n + "]行" + text + "\n";
            bad = true;
        };
        if (company.empty())
            fail("改用货运公司为空!");
        else if (!companies.count(company))
            fail("改用货运公司不存在!");
        long long pri = 0;
        if (!WholeNumber(priText, pri))
            fail("优先级不为数字!");
        if (overSea) {
            const std::string code = CountryCode(adr);
            if (code.empty())
                fail("国家/地区无效!");
            // adr becomes the code, or "" when the country is unknown; in that case the row has
            // already been marked bad.
            adr = code;
        } else if (const auto keywords = NormaliseSndRuleKeywords(adr)) {
            adr = *keywords;
        } else {
            fail("地址包含存在无效关键词（含纯符号、空项等）!");
        }
        if (bad)
            continue;
        // SQL grows only for good rows, and none of it runs if any row had an error.
        ++count;
        // The company id is written as a number taken from the map. @orva_sndrule is set right
        // after each insert, so the log row that follows reads that rule's id.
        sql += "insert into G_Cfg_SndRule (Adr,AdrPDDEncrypt,LogisticID,PRI,LogisticArea,Remark,bOverSea) values(" +
               QuotedStr(adr) + "," + QuotedStr(overSea ? std::string() : SndRulePddEncrypt(adr)) + "," +
               Num(companies.at(company)) + "," + Num(pri) + "," + QuotedStr(area) + "," + QuotedStr(remark) + "," +
               (overSea ? "1" : "0") + ");set @orva_sndrule = LAST_INSERT_ID();";
        sql += LogInsert("@orva_sndrule", overSea,
                         "concat(" + QuotedStr("导入" + LogPrefix(overSea) + "编号：") + ",@orva_sndrule," +
                             QuotedStr("；" + LogBody(overSea, adr, company, area, remark, Num(pri))) + ")",
                         operatorName);
    }
    // Raising before ExecSQL keeps the import all or nothing.
    if (!errors.empty())
        throw OrvaError(errors + "请核对货运公司修改excel文档后重新导入！");
    if (!sql.empty())
        ExecSQL(sql);
    return count;
}

} // namespace orva
