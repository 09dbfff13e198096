#include "data/sqlcheck_core.h"

#include "core/sqlstatementhead.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cwctype>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orva::sqlcheck {

namespace {

using boost::wregex;
namespace rc = boost::regex_constants;

// "^" and "$" mean the start and end of the whole text, not of a line: a statement broken over
// lines is still one statement.
constexpr auto kSyntax = rc::perl | rc::no_mod_m;

// UTF-8 to UTF-32 (wchar_t is 32 bits here); a malformed byte becomes U+FFFD.
std::wstring Widen(const std::string &text)
{
    std::wstring out;
    out.reserve(text.size());
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(L'\uFFFD');
            ++p;
            continue;
        }
        if (end - p <= extra) {
            out.push_back(L'\uFFFD');
            break;
        }
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            out.push_back(L'\uFFFD');
            ++p;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        p += extra + 1;
    }
    return out;
}

std::string Narrow(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t wc : text) {
        auto cp = static_cast<char32_t>(wc);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// SQL keywords and names are ASCII: lower-casing only A-Z keeps the result independent of the
// process locale.
wchar_t LowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

std::wstring LowerAscii(std::wstring text)
{
    for (wchar_t &c : text)
        c = LowerAscii(c);
    return text;
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'\v' || c == 0x3000;
}

bool IsIdentChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_'
           || c == L'$' || c > 0x7F;
}

std::wstring Trim(std::wstring_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return std::wstring(text.substr(begin, end - begin));
}

// A rule's value; a reader that fails or yields nothing counts as "-1" (the built-in list).
std::string ReadRule(const RuleReader &rules, const char *key)
{
    if (!rules)
        return "-1";
    try {
        return rules(key);
    } catch (...) {
        return "-1";
    }
}

// The comma-separated items of a list rule, trimmed and lower-cased; empty items are skipped (a
// stray comma must not turn into a text that occurs in every statement).
std::vector<std::wstring> ListItems(std::string value, const char *builtIn)
{
    if (value == "-1")
        value = builtIn;
    std::vector<std::wstring> items;
    const std::wstring wide = LowerAscii(Widen(value));
    std::size_t start = 0;
    while (start <= wide.size()) {
        std::size_t comma = wide.find(L',', start);
        if (comma == std::wstring::npos)
            comma = wide.size();
        std::wstring item = Trim(std::wstring_view(wide).substr(start, comma - start));
        if (!item.empty())
            items.push_back(std::move(item));
        start = comma + 1;
    }
    return items;
}

std::vector<std::wstring> ListRule(const RuleReader &rules, const char *key, const char *builtIn)
{
    return ListItems(ReadRule(rules, key), builtIn);
}

// Counts non-overlapping occurrences.
std::size_t CountOf(std::wstring_view text, std::wstring_view what)
{
    std::size_t count = 0;
    for (std::size_t pos = text.find(what); pos != std::wstring_view::npos; pos = text.find(what, pos + what.size()))
        ++count;
    return count;
}

// Whether the name occurs as a whole name: neither side continues an identifier.
bool OccursAsName(std::wstring_view text, std::wstring_view name)
{
    for (std::size_t pos = text.find(name); pos != std::wstring_view::npos; pos = text.find(name, pos + 1)) {
        const bool before = pos == 0 || !IsIdentChar(text[pos - 1]);
        const std::size_t after = pos + name.size();
        const bool behind = after >= text.size() || !IsIdentChar(text[after]);
        if (before && behind)
            return true;
    }
    return false;
}

// Skips blanks and /* … */ comments from pos.
std::size_t SkipBlanksAndComments(std::wstring_view text, std::size_t pos)
{
    for (;;) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (pos + 1 < text.size() && text[pos] == L'/' && text[pos + 1] == L'*') {
            const std::size_t close = text.find(L"*/", pos + 2);
            pos = close == std::wstring_view::npos ? text.size() : close + 2;
            continue;
        }
        return pos;
    }
}

// The word that begins at pos (a run of identifier characters), empty when none does.
std::wstring_view LeadingWord(std::wstring_view text, std::size_t pos)
{
    std::size_t end = pos;
    while (end < text.size() && IsIdentChar(text[end]))
        ++end;
    return text.substr(pos, end - pos);
}

wregex Compile(const std::wstring &pattern)
{
    return wregex(pattern, kSyntax);
}

// Escapes a list item for use inside an expression.
std::wstring EscapeForRegex(std::wstring_view text)
{
    std::wstring out;
    for (const wchar_t c : text) {
        if (std::wstring_view(L"\\^$.|?*+()[]{}").find(c) != std::wstring_view::npos)
            out.push_back(L'\\');
        out.push_back(c);
    }
    return out;
}

// ---- the WHERE check ------------------------------------------------------------------------

// Lower-case, "\r\n" and tab to a blank, runs of blanks collapsed into one, back quotes removed
// (a quoted name is the same table).
std::wstring NormaliseForWhere(const std::wstring &wide)
{
    std::wstring out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'`')
            continue;
        wchar_t c = LowerAscii(wide[i]);
        if (c == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') {
            c = L' ';
            ++i;
        } else if (c == L'\t') {
            c = L' ';
        }
        if (c == L' ' && !out.empty() && out.back() == L' ')
            continue;
        out.push_back(c);
    }
    return out;
}

const wregex &CallPattern()
{
    static const wregex re = Compile(LR"((^|\s)call\s)");
    return re;
}

// One part per UNION branch.
const wregex &SelectSplitPattern()
{
    static const wregex re = Compile(LR"((^|\s)select[\s][\s\S]+?(?=$|\sunion\s))");
    return re;
}


// The comparison operators of a condition, as the condition expression lists them.
const wregex &OperatorPattern()
{
    static const wregex re = Compile(LR"(>=|<=|<>|!=|=|>|<|\b(?:in|between|is|like)\b)");
    return re;
}

// Words that are values, not columns.
bool IsLiteralWord(std::wstring_view word)
{
    return word == L"null" || word == L"true" || word == L"false" || word == L"not" || word == L"unknown"
           || word == L"binary";
}

// The side of a comparison without its quoted literals and blanks, and whether it names a column:
// a name that starts with a letter and is not a function call or a literal word.
struct Operand
{
    std::wstring text;
    bool hasColumn = false;
};

Operand ReadOperand(std::wstring_view side)
{
    Operand operand;
    for (std::size_t i = 0; i < side.size();) {
        const wchar_t c = side[i];
        if (c == L'\'' || c == L'"') {
            std::size_t j = i + 1;
            while (j < side.size() && side[j] != c) {
                if (side[j] == L'\\')
                    ++j;
                ++j;
            }
            operand.text.append(side.substr(i, std::min(j + 1, side.size()) - i));
            i = j + 1;
            continue;
        }
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (IsIdentChar(c) || c == L'.') {
            std::size_t j = i;
            while (j < side.size() && (IsIdentChar(side[j]) || side[j] == L'.'))
                ++j;
            const std::wstring_view word = side.substr(i, j - i);
            std::size_t k = j;
            while (k < side.size() && IsBlank(side[k]))
                ++k;
            const bool call = k < side.size() && side[k] == L'(';
            const wchar_t first = word.front();
            const bool startsWithLetter = (first >= L'a' && first <= L'z') || first == L'_' || first > 0x7F;
            if (startsWithLetter && !call && !IsLiteralWord(word))
                operand.hasColumn = true;
            operand.text.append(word);
            i = j;
            continue;
        }
        operand.text.push_back(c);
        ++i;
    }
    return operand;
}

// A condition restricts a column when one side of its comparison names a column and the two
// sides differ: "tid=1" does, "1=1", "'a'='a'" and "tid=tid" do not.
bool RestrictsColumn(std::wstring_view condition)
{
    static const wregex op = Compile(LR"(<=>|>=|<=|<>|!=|=|>|<|\b(?:not\s+)?(?:in|between|is|like|regexp|rlike)\b)");
    boost::match_results<std::wstring_view::const_iterator> m;
    if (!boost::regex_search(condition.begin(), condition.end(), m, op))
        return false;
    const auto opStart = static_cast<std::size_t>(m[0].first - condition.begin());
    const auto opEnd = static_cast<std::size_t>(m[0].second - condition.begin());
    const Operand left = ReadOperand(condition.substr(0, opStart));
    const Operand right = ReadOperand(condition.substr(opEnd));
    if (!left.hasColumn && !right.hasColumn)
        return false;
    return left.text != right.text;
}

// "\swhere\s": a blank on both sides.
std::size_t FindBlankWhere(std::wstring_view text)
{
    for (std::size_t pos = text.find(L"where"); pos != std::wstring_view::npos; pos = text.find(L"where", pos + 1)) {
        if (pos > 0 && IsBlank(text[pos - 1]) && pos + 5 < text.size() && IsBlank(text[pos + 5]))
            return pos;
    }
    return std::wstring_view::npos;
}

bool IsConnective(std::wstring_view word)
{
    return word == L"where" || word == L"and" || word == L"or";
}

bool IsClauseWord(std::wstring_view word)
{
    return word == L"group" || word == L"having" || word == L"order" || word == L"limit";
}

// The condition that starts at begin (just after "where", "and" or "or") in a segment that ends
// at the next of those words: text up to the first comparison operator (at least one character),
// the operator, then at least one character up to the first clause word ("group", "having",
// "order", "limit") or the segment's end. This is what the expression
//   (?<=where|and|or)[\s\S]+?(operator)[\s\S]+?(?=$|and|or|group|having|order|limit)
// takes, with the connectives and clause words as whole words and no condition crossing a
// connective: finding it costs the segment's length, so all conditions of a text cost its length.
std::optional<std::wstring_view> ConditionAt(const std::wstring &part, std::size_t begin, std::size_t segmentEnd)
{
    if (begin + 1 > segmentEnd)
        return std::nullopt;
    boost::match_results<std::wstring::const_iterator> m;
    if (!boost::regex_search(part.cbegin() + static_cast<std::ptrdiff_t>(begin + 1),
                             part.cbegin() + static_cast<std::ptrdiff_t>(segmentEnd), m, OperatorPattern(),
                             boost::match_prev_avail | boost::match_not_eol | boost::match_not_eow))
        return std::nullopt;
    const auto opEnd = static_cast<std::size_t>(m[0].second - part.cbegin());
    if (opEnd + 1 > segmentEnd)
        return std::nullopt;
    std::size_t end = segmentEnd;
    for (std::size_t pos = opEnd + 1; pos < segmentEnd;) {
        if (!IsIdentChar(part[pos])) {
            ++pos;
            continue;
        }
        std::size_t wordEnd = pos;
        while (wordEnd < segmentEnd && IsIdentChar(part[wordEnd]))
            ++wordEnd;
        if ((pos == 0 || !IsIdentChar(part[pos - 1])) && IsClauseWord(std::wstring_view(part.data() + pos, wordEnd - pos))) {
            end = pos;
            break;
        }
        pos = wordEnd;
    }
    return std::wstring_view(part.data() + begin, end - begin);
}

bool HasRestrictingCondition(const std::wstring &part)
{
    const std::size_t where = FindBlankWhere(part);
    if (where == std::wstring::npos)
        return false;
    // Conditions start right after the part's own "where" and after each later "where", "and" or
    // "or" (an "and" in the select list starts none); each runs at most to the next of them.
    std::vector<std::pair<std::size_t, std::size_t>> connectives; // word start, word end
    for (std::size_t pos = where; pos < part.size();) {
        if (!IsIdentChar(part[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < part.size() && IsIdentChar(part[end]))
            ++end;
        if (IsConnective(std::wstring_view(part.data() + pos, end - pos)))
            connectives.emplace_back(pos, end);
        pos = end;
    }
    for (std::size_t i = 0; i < connectives.size(); ++i) {
        const std::size_t segmentEnd = i + 1 < connectives.size() ? connectives[i + 1].first : part.size();
        const auto condition = ConditionAt(part, connectives[i].second, segmentEnd);
        if (condition && RestrictsColumn(*condition))
            return true;
    }
    return false;
}

// Whether a sub-select starts at pos (just after an opening parenthesis).
bool SubSelectAt(std::wstring_view text, std::size_t pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return text.compare(pos, 6, L"select") == 0 && (pos + 6 >= text.size() || !IsIdentChar(text[pos + 6]));
}

// The statement split into the texts the WHERE check judges separately: the outer statement and
// each parenthesised sub-select, each without the sub-selects nested in it (they leave "( )"
// behind). One pass with a parenthesis stack; quoted literals are skipped, and a sub-select whose
// parenthesis never closes runs to the end.
std::vector<std::wstring> SplitSubSelects(const std::wstring &text)
{
    std::vector<std::wstring> nodes(1);
    std::vector<std::size_t> nodeStack{0};
    std::vector<bool> parenOpensNode;
    wchar_t quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        std::wstring &current = nodes[nodeStack.back()];
        if (quote) {
            current.push_back(c);
            if (c == L'\\' && i + 1 < text.size()) {
                current.push_back(text[++i]);
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == L'\'' || c == L'"') {
            quote = c;
            current.push_back(c);
            continue;
        }
        if (c == L'(') {
            if (SubSelectAt(text, i + 1)) {
                current.append(L"( )");
                parenOpensNode.push_back(true);
                nodeStack.push_back(nodes.size());
                nodes.emplace_back();
            } else {
                parenOpensNode.push_back(false);
                current.push_back(c);
            }
            continue;
        }
        if (c == L')' && !parenOpensNode.empty()) {
            const bool node = parenOpensNode.back();
            parenOpensNode.pop_back();
            if (node) {
                nodeStack.pop_back();
                continue;
            }
        }
        current.push_back(c);
    }
    return nodes;
}

std::optional<bool> Search(const wregex &re, const std::wstring &text)
{
    try {
        return boost::regex_search(text, re);
    } catch (const std::runtime_error &) {
        return std::nullopt; // boost::regex_error (complexity) and memory exhaustion
    }
}

// The large tables as "<name>(\s|;|,|\)|$)" would find them: a name that ends a run of name
// characters followed by a blank, ";", "," (a comma join), ")" or the end. Names of name characters only are looked up by the suffixes
// of each such run; any other name falls back to the expression.
class LargeTableFinder
{
public:
    explicit LargeTableFinder(const std::vector<std::wstring> &tables)
    {
        std::wstring pattern;
        for (const auto &table : tables) {
            const bool plain = std::all_of(table.begin(), table.end(), IsIdentChar);
            if (plain) {
                m_names.insert(table);
                if (std::find(m_lengths.begin(), m_lengths.end(), table.size()) == m_lengths.end())
                    m_lengths.push_back(table.size());
            } else {
                if (!pattern.empty())
                    pattern += L'|';
                pattern += EscapeForRegex(table) + LR"((\s|;|,|\)|$))";
            }
        }
        if (!pattern.empty())
            m_rest = Compile(pattern);
    }

    // Nothing when the engine gives up.
    std::optional<bool> Reads(const std::wstring &part) const
    {
        std::size_t i = 0;
        while (i < part.size()) {
            if (!IsIdentChar(part[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < part.size() && IsIdentChar(part[end]))
                ++end;
            if (end == part.size() || IsBlank(part[end]) || part[end] == L';' || part[end] == L','
                || part[end] == L')') {
                const std::size_t length = end - i;
                for (const std::size_t want : m_lengths) {
                    if (want <= length && m_names.count(part.substr(end - want, want)))
                        return true;
                }
            }
            i = end;
        }
        if (m_rest)
            return Search(*m_rest, part);
        return false;
    }

private:
    std::unordered_set<std::wstring> m_names;
    std::vector<std::size_t> m_lengths;
    std::optional<wregex> m_rest;
};

} // namespace

RuleReader BuiltInRules()
{
    return [](const std::string &) { return std::string("-1"); };
}

namespace {

// sql is the statement as written (its first token is read as the server reads it); wide is the
// text the lists are matched against.
bool CheckSqlWordsWide(const std::string &sql, const std::wstring &wide, const RuleReader &rules)
{
    // A comment must not hide what the statement is: only a query or the user procedure runs. (An
    // empty text holds no statement; the screens ask for one before they check.)
    if (!Trim(wide).empty() && !IsQueryOrUserProcedure(sql))
        return false;

    std::wstring text;
    {
        text.reserve(wide.size());
        for (wchar_t c : wide) {
            if (c == L'`')
                continue;
            if (c == L'\r' || c == L'\n' || c == L'\t' || c == L'-')
                c = L' ';
            text.push_back(LowerAscii(c));
        }
        text = Trim(text);
    }

    if (CallsUserDefinedProcedure(sql) && CountOf(text, L"call") == 1)
        return true;

    for (const auto &table : ListRule(rules, kRuleTables, kBuiltInTables)) {
        if (text.find(table) != std::wstring::npos)
            return false;
    }
    // A field counts wherever it stands as a whole name (" f ", ",f,", ".f " and the other shapes
    // of the list, and also "(f)" or "f=": any neighbour that cannot continue a name).
    for (const auto &field : ListRule(rules, kRuleFields, kBuiltInFields)) {
        if (OccursAsName(text, field))
            return false;
    }
    // A word counts only where a statement begins: at the start or after a ";" (blanks and
    // comments between), as a whole word.
    const auto words = ListRule(rules, kRuleWords, kBuiltInWords);
    if (!words.empty()) {
        const std::unordered_set<std::wstring> wordSet(words.begin(), words.end());
        std::size_t start = 0;
        for (;;) {
            const std::size_t pos = SkipBlanksAndComments(text, start);
            const std::wstring_view word = LeadingWord(text, pos);
            if (!word.empty() && wordSet.count(std::wstring(word)))
                return false;
            const std::size_t semicolon = text.find(L';', pos);
            if (semicolon == std::wstring::npos)
                break;
            start = semicolon + 1;
        }
    }
    return true;
}

bool CheckLargeTableWhereWide(const std::wstring &wide, const RuleReader &rules, const NoticeSink &notice)
{
    const auto show = [&](const char *head, const std::wstring &part) {
        if (notice)
            notice(head + Narrow(part));
    };
    std::wstring text;
    try {
        text = NormaliseForWhere(wide);
        if (Trim(text).empty())
            return true;
        if (boost::regex_search(text, CallPattern()))
            return true;

        // "off" in any case switches the check off; an empty value means the built-in list here.
        const std::string rule = Narrow(Trim(LowerAscii(Widen(ReadRule(rules, kRuleLargeTables)))));
        if (rule == "off")
            return true;
        auto tables = ListItems(rule.empty() ? std::string("-1") : rule, kBuiltInLargeTables);
        if (tables.empty())
            tables = ListItems("-1", kBuiltInLargeTables);
        const LargeTableFinder largeTables(tables);

        for (const std::wstring &node : SplitSubSelects(text)) {
            boost::wsregex_iterator it(node.begin(), node.end(), SelectSplitPattern());
            for (const boost::wsregex_iterator end; it != end; ++it) {
                const std::wstring part = (*it)[0].str();
                const std::optional<bool> readsLargeTable = largeTables.Reads(part);
                if (!readsLargeTable)
                    throw std::runtime_error("complexity");
                if (!*readsLargeTable)
                    continue;
                if (FindBlankWhere(part) == std::wstring::npos) {
                    show(kNoticeNoWhere, Trim(part));
                    return false;
                }
                if (!HasRestrictingCondition(part)) {
                    show(kNoticeNoCondition, Trim(part));
                    return false;
                }
            }
        }
        return true;
    } catch (...) {
        // The engine's complexity or memory limit (or any other failure): refuse, never pass.
        show(kNoticeTooComplex, text.size() > 2000 ? text.substr(0, 2000) + L"…" : text);
        return false;
    }
}

bool UsesOtherDatabaseWide(const std::wstring &wide)
{
    // A name directly before a "." (blanks between allowed, as the server allows them): one of
    // the names, or any database whose name holds the prefix "orvayun_".
    std::wstring text;
    text.reserve(wide.size());
    for (const wchar_t c : wide) {
        if (c != L'`')
            text.push_back(LowerAscii(c));
    }
    for (std::size_t dot = text.find(L'.'); dot != std::wstring::npos; dot = text.find(L'.', dot + 1)) {
        std::size_t end = dot;
        while (end > 0 && IsBlank(text[end - 1]))
            --end;
        std::size_t begin = end;
        while (begin > 0 && IsIdentChar(text[begin - 1]))
            --begin;
        const std::wstring_view name(text.data() + begin, end - begin);
        if (name.empty())
            continue;
        for (const std::wstring_view db : {std::wstring_view(L"sys_info"), std::wstring_view(L"mysql"),
                                           std::wstring_view(L"information_schema")}) {
            if (name.size() >= db.size() && name.substr(name.size() - db.size()) == db)
                return true;
        }
        if (name.find(L"orvayun_") != std::wstring_view::npos)
            return true;
    }
    return false;
}

// The text the server runs: comments gone, the content of executable comments kept. Qualifiers
// and WHERE conditions are judged on it, so that "information_schema/**/.tables" is a qualified
// name and a condition inside a comment is no condition.
std::wstring CodeOf(const std::string &sql)
{
    return Widen(SqlWithoutComments(sql));
}

// The refusal of a statement longer than the rule allows, "" when it is not.
std::string TooLong(const std::string &sql, const RuleReader &rules, const char *tail)
{
    const std::size_t limit = MaxSqlBytes(rules);
    if (sql.size() <= limit)
        return std::string();
    return kMsgTooLongHead + std::to_string(limit / 1024) + tail;
}

} // namespace

std::size_t MaxSqlBytes(const RuleReader &rules)
{
    const std::string value = Narrow(Trim(Widen(ReadRule(rules, kRuleMaxSqlKB))));
    std::size_t kb = kDefaultMaxSqlKB;
    if (!value.empty() && value.size() <= 4
        && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int parsed = std::stoi(value);
        if (parsed >= 1 && parsed <= 4096)
            kb = static_cast<std::size_t>(parsed);
    }
    return kb * 1024;
}

bool CheckSqlWords(const std::string &sql, const RuleReader &rules)
{
    return CheckSqlWordsWide(sql, Widen(sql), rules);
}

bool CheckLargeTableWhere(const std::string &sql, const RuleReader &rules, const NoticeSink &notice)
{
    return CheckLargeTableWhereWide(CodeOf(sql), rules, notice);
}

bool UsesOtherDatabase(const std::string &sql)
{
    return UsesOtherDatabaseWide(CodeOf(sql));
}

std::string CheckStatisticSql(const std::string &sql, const RuleReader &rules, const NoticeSink &notice)
{
    if (std::string refusal = TooLong(sql, rules, kMsgTooLongTail); !refusal.empty())
        return refusal;
    std::wstring text = Widen(sql);
    text.erase(std::remove(text.begin(), text.end(), L'`'), text.end());
    if (!CheckSqlWordsWide(sql, text, rules))
        return kMsgRiskyWords;
    const std::wstring code = CodeOf(sql);
    if (UsesOtherDatabaseWide(code))
        return kMsgCrossDatabase;
    if (!CheckLargeTableWhereWide(code, rules, notice))
        return kMsgLargeTable;
    return "1";
}

std::string CheckStatisticRun(const std::string &sql, const std::string &isParamIN, const RuleReader &rules,
                              const NoticeSink &notice)
{
    const std::wstring wide = Widen(sql);
    if (Trim(wide).empty())
        return kMsgRunEmpty;
    if (std::string refusal = TooLong(sql, rules, kMsgRunTooLongTail); !refusal.empty())
        return refusal;
    if (!CheckSqlWordsWide(sql, wide, rules))
        return kMsgRunRiskyWords;
    if (Narrow(Trim(Widen(isParamIN))) == "0" && !CheckLargeTableWhereWide(CodeOf(sql), rules, notice))
        return kMsgRunLargeTable;
    return std::string();
}

std::optional<bool> SearchWithinLimits(const std::wstring &pattern, const std::wstring &text)
{
    try {
        return Search(Compile(pattern), text);
    } catch (...) {
        return std::nullopt; // an expression the engine cannot build is no pass either
    }
}

std::size_t CountSelectParts(const std::string &sql)
{
    const std::wstring text = NormaliseForWhere(Widen(sql));
    boost::wsregex_iterator it(text.begin(), text.end(), SelectSplitPattern());
    return static_cast<std::size_t>(std::distance(it, boost::wsregex_iterator()));
}

} // namespace orva::sqlcheck
