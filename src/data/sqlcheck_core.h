#pragma once

// The safety check of user-written statistics, free of any host object: the rules come from a
// reader function and the notices go to a sink, so that the module (rules from the table cache,
// notices to the host's notice window) and the command-line tool (built-in lists or one database's
// rules, notices to stderr) judge a statement the same way.
//
// The check works on the text only, with Boost.Regex on wide strings. Every expression it runs
// finishes in time linear in the statement; a match that still exceeds the engine's complexity
// limit, or any other failure inside the check, counts as a refusal.

#include <functional>
#include <optional>
#include <string>

namespace orva::sqlcheck {

// A system rule by key: "-1" when it has no value. A reader that raises counts as "-1".
using RuleReader = std::function<std::string(const std::string &key)>;
// Receives the text of a notice the WHERE check shows when it refuses.
using NoticeSink = std::function<void(const std::string &text)>;

// The four replaceable lists: rule key and built-in value.
inline constexpr const char *kRuleTables = "mysta_check_tables";
inline constexpr const char *kRuleFields = "mysta_check_fields";
inline constexpr const char *kRuleWords = "mysta_check_words";
inline constexpr const char *kRuleLargeTables = "mysta.checkwhere.largetables";
// The longest statement the check accepts, in KB (whole number, 1…4096); the server's parser
// spends time on a statement before any time limit applies.
inline constexpr const char *kRuleMaxSqlKB = "mysta.maxsqlkb";
inline constexpr int kDefaultMaxSqlKB = 256;

inline constexpr const char *kBuiltInTables =
    "@@,g_logistic_tb_reportinfo,g_logistic_jd_reportinfo,g_logistic_yd_reportinfo,f_getdevluebyenkey,g_cfg_sys";
inline constexpr const char *kBuiltInFields = "sessionkey,appkey,appsecret,secret";
inline constexpr const char *kBuiltInWords =
    "delete,update,drop,create,alter,call,use,set,show,desc,explain,grant,rename,truncate,help,for,share,describe,"
    "start,lock,insert";
inline constexpr const char *kBuiltInLargeTables =
    "g_api_tradelist,g_api_tradelist_arc,g_api_tradelist_his,g_api_tradegoods,g_api_tradegoods_arc,"
    "g_api_tradegoods_his,g_api_tradelog,g_api_tradelog_arc,g_api_tradelog_his,g_trade_tradelist,"
    "g_trade_tradelist_arc,g_trade_tradelist_his,g_trade_goodslist,g_trade_goodslist_arc,g_trade_goodslist_his,"
    "g_trade_log,g_trade_log_arc,g_trade_log_his,g_stock_spec,g_stock_chglog,g_stock_chglog_his,"
    "g_customer_customerlist,g_goods_goodslist";

// Messages of the save check (CheckStatisticSql) and of the viewer's run check.
inline constexpr const char *kMsgRiskyWords = "由于包含可能导致风险的语句，请重新输入！";
inline constexpr const char *kMsgCrossDatabase = "不允许跨数据库查询，请重新输入！";
inline constexpr const char *kMsgLargeTable = "查询大数据表时必须存在where条件，请重新输入！";
inline constexpr const char *kMsgRunEmpty = "该自定义统计中SQL语句为空！";
inline constexpr const char *kMsgRunRiskyWords = "由于SQL语句中包含可能导致风险的语句，请重新配置SQL语句！";
inline constexpr const char *kMsgRunLargeTable = "查询大数据表时必须存在where条件，请重新配置SQL语句！";
// A statement longer than the rule allows: head + the limit in KB + the tail of the save check
// or of the run check.
inline constexpr const char *kMsgTooLongHead = "SQL语句超过";
inline constexpr const char *kMsgTooLongTail = "KB，请精简后重新输入！";
inline constexpr const char *kMsgRunTooLongTail = "KB，请精简后重新配置SQL语句！";
// Notices of the WHERE check (followed by the offending part of the statement).
inline constexpr const char *kNoticeNoWhere = "不包含where条件:\r\n\r\n";
inline constexpr const char *kNoticeNoCondition = "不存在where条件:\r\n\r\n";
inline constexpr const char *kNoticeTooComplex = "SQL语句过于复杂，无法完成安全检查:\r\n\r\n";

// A reader that knows no rule: every list is its built-in value.
RuleReader BuiltInRules();

// The longest statement in bytes as the rule sets it (kDefaultMaxSqlKB unless the rule holds a
// whole number of KB from 1 to 4096).
std::size_t MaxSqlBytes(const RuleReader &rules);

// Only a query may run: the statement must start, after comments of every form, with SELECT,
// WITH or "(", or call a procedure named sp_userdefine…; and it holds no dangerous table, field or
// leading statement word. A statement that only calls sp_userdefine (the word "call" once) passes
// at once.
bool CheckSqlWords(const std::string &sql, const RuleReader &rules);

// Every SELECT part that reads a large table has a WHERE condition that restricts a column. On a
// refusal the sink gets the notice naming the part. A statement that calls a procedure is not
// judged here; the rule value "off" switches the check off.
bool CheckLargeTableWhere(const std::string &sql, const RuleReader &rules, const NoticeSink &notice);

// A name of another database used as a qualifier ("mysql.user", "information_schema.tables").
bool UsesOtherDatabase(const std::string &sql);

// The check before a statement is saved or run from the editor: "1" when it passes, otherwise
// the message to show. A statement longer than the rule allows is refused first.
std::string CheckStatisticSql(const std::string &sql, const RuleReader &rules, const NoticeSink &notice);

// The viewer's checks before it runs a saved item: "" when the item may run, otherwise the
// message for the information box. Items whose isParamIN is not "0" skip the WHERE check.
std::string CheckStatisticRun(const std::string &sql, const std::string &isParamIN, const RuleReader &rules,
                              const NoticeSink &notice);

// One search of an expression in a text as the check runs it: true or false, or nothing when
// the engine gives up (its complexity or memory limit) — the check counts that as a refusal.
std::optional<bool> SearchWithinLimits(const std::wstring &pattern, const std::wstring &text);

// The SELECT-splitting expression alone, one pass over the text as the WHERE check normalises it;
// returns the number of parts. The benchmark's yardstick for the whole check.
std::size_t CountSelectParts(const std::string &sql);

} // namespace orva::sqlcheck
