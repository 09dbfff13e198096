/*
 * Inspects the text of a list query: whether each select list names EncryptType, and adds a
 * bNeedFuzzy constant where none is present. A small scanner skips quoted literals, comments and
 * bracketed text to find top-level words, splits the statement at UNION into parts with their
 * first FROM, and inserts after each part's select list. For a GetPageData call text the third
 * argument is taken as the select list and the call is rebuilt. Other call texts are only
 * searched.
 */
#include "masking/fuzzyquerycheck.h"

#include "core/functext.h"

#include <boost/regex.hpp>

#include <cctype>
#include <vector>

namespace orva {

namespace {

namespace rc = boost::regex_constants;

// "[_DH_]" is accepted wherever a comma can separate select items.
const boost::regex &EncryptTypePattern()
{
    // plain or qualified, followed by the end of the select item; or any expression aliased to it
    static const boost::regex pattern(
        R"((?:\bselect\b|\bdistinct\b|,|\[_DH_\])\s*(?:`?\w+`?\s*\.\s*)?`?EncryptType`?\s*(?=,|\[_DH_\]|\bfrom\b|$))"
        R"(|\bas\s+`?EncryptType`?(?=\s*(?:,|\[_DH_\]|\bfrom\b|$)))",
        rc::icase | rc::perl);
    return pattern;
}

const boost::regex &NeedFuzzyPattern()
{
    // Only a numeric constant aliased as bNeedFuzzy counts, e.g. ",0 as bNeedFuzzy" or "select -1
    // as `bNeedFuzzy`", not a column or expression.
    static const boost::regex pattern(
        R"((?:\bselect\b|\bdistinct\b|,|\[_DH_\])\s*-?\d+\s+as\s+`?bNeedFuzzy`?(?=\s*(?:,|\[_DH_\]|\bfrom\b|$)))",
        rc::icase | rc::perl);
    return pattern;
}

bool IdentChar(char c)
{
    // Bytes from 0x80 count as identifier characters, so a UTF-8 name stays one word.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// One past the quoted literal or comment at i, or i when none starts there.
std::size_t SkipQuoted(const std::string &sql, std::size_t i)
{
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
        std::size_t j = i + 1;
        while (j < sql.size()) {
            // Inside single or double quotes a backslash skips the next byte, and a doubled quote
            // is an escaped quote, so 'it''s' ends after its last quote; backticks only know
            // doubling.
            if (sql[j] == '\\' && c != '`') {
                j += 2;
                continue;
            }
            if (sql[j] == c) {
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // An unterminated literal runs to the end of the text.
        return sql.size();
    }
    if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
        const std::size_t end = sql.find("*/", i + 2);
        return end == std::string::npos ? sql.size() : end + 2;
    }
    if (c == '#' || (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-')) {
        const std::size_t end = sql.find('\n', i);
        // A line comment ends before its newline, so the newline is scanned as an ordinary
        // character.
        return end == std::string::npos ? sql.size() : end;
    }
    return i;
}

struct Word
{
    std::size_t begin;
    std::size_t end;
    std::string lower;
};

// The words outside brackets, quoted literals and comments.
std::vector<Word> TopLevelWords(const std::string &sql)
{
    std::vector<Word> words;
    int depth = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        const std::size_t skipped = SkipQuoted(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const char c = sql[i];
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            ++i;
            continue;
        }
        if (!IdentChar(c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < sql.size() && IdentChar(sql[end]))
            ++end;
        // Words inside brackets are not recorded, so a subquery's UNION or FROM never splits the
        // outer statement.
        if (depth == 0) {
            std::string lower = sql.substr(i, end - i);
            for (char &ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            words.push_back({i, end, std::move(lower)});
        }
        i = end;
    }
    return words;
}

struct Part
{
    std::size_t begin;
    std::size_t end;
    std::size_t from; // the part's first top-level FROM, or end
};

std::vector<Part> SelectParts(const std::string &sql)
{
    const std::vector<Word> words = TopLevelWords(sql);
    std::vector<Part> parts;
    Part current{0, sql.size(), std::string::npos};
    for (std::size_t w = 0; w < words.size(); ++w) {
        const Word &word = words[w];
        if (word.lower == "union") {
            current.end = word.begin;
            parts.push_back(current);
            std::size_t next = word.end;
            // In UNION ALL or UNION DISTINCT the modifier belongs to the separator, so the next
            // part starts after it.
            if (w + 1 < words.size() && (words[w + 1].lower == "all" || words[w + 1].lower == "distinct")) {
                next = words[w + 1].end;
                ++w;
            }
            current = Part{next, sql.size(), std::string::npos};
        } else if (word.lower == "from" && current.from == std::string::npos) {
            current.from = word.begin;
        }
    }
    parts.push_back(current);
    for (Part &part : parts)
        if (part.from == std::string::npos || part.from > part.end)
            part.from = part.end;
    return parts;
}

// The position the select list ends: before the FROM, or before trailing blanks of a part without one.
std::size_t InsertPoint(const std::string &sql, const Part &part)
{
    std::size_t at = part.from;
    // Trailing blanks are stepped over so the addition lands right after the last item: "select a
    // from t" becomes "select a,0 as bneedfuzzy from t".
    while (at > part.begin && std::isspace(static_cast<unsigned char>(sql[at - 1])))
        --at;
    return at;
}

bool Matches(const std::string &text, const boost::regex &pattern)
{
    return boost::regex_search(text, pattern);
}

// Adds `addition` after the select list of every part without a bNeedFuzzy constant.
std::string CompleteParts(const std::string &sql, const std::string &addition, bool &hasEncryptType, bool &added)
{
    const std::vector<Part> parts = SelectParts(sql);
    // hasEncryptType starts true and any part whose select list lacks EncryptType clears it, so it
    // ends true only if every part names it.
    hasEncryptType = true;
    added = false;
    std::string out = sql;
    // from the last part backwards, so that earlier positions stay valid
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        // Positions come from the untouched sql; insertions go into `out` only.
        const std::string selectList = sql.substr(part->begin, part->from - part->begin);
        if (!Matches(selectList, EncryptTypePattern()))
            hasEncryptType = false;
        // A part that already has the constant is left as written.
        if (Matches(selectList, NeedFuzzyPattern()))
            continue;
        out.insert(InsertPoint(sql, *part), addition);
        added = true;
    }
    return out;
}

bool IsCallText(const std::string &sql)
{
    std::size_t start = 0;
    while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])))
        ++start;
    std::string head = sql.substr(start, 5);
    for (char &c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matches case-insensitively after leading blanks: "func(" or text starting with "fun(", e.g.
    // " FUN(x".
    return head == "func(" || head.rfind("fun(", 0) == 0;
}

} // namespace

TFuzzyQueryCheck CheckFuzzyQuery(const std::string &sql)
{
    TFuzzyQueryCheck result;
    if (!IsCallText(sql)) {
        // Plain SQL gets the lower-case constant 0 in every part without one.
        result.sql = CompleteParts(sql, ",0 as bneedfuzzy", result.hasEncryptType, result.addedNeedFuzzy);
        return result;
    }
    result.sql = sql;
    CallText call;
    // IsCallText found a non-blank, so the search finds a start.
    std::string text = sql.substr(sql.find_first_not_of(" \t\r\n"));
    // the parser knows the prefixes as written in the call texts ("Func(" / "Fun(")
    const std::size_t paren = text.find('(');
    const std::string prefix = text.substr(0, paren);
    // The prefix is normalised for the parser ("FUNC" becomes "Func"), while `prefix` keeps the
    // caller's spelling for the rebuilt text.
    text.replace(0, paren, prefix.size() == 4 ? "Func" : "Fun");
    // At least three arguments are needed because the third is read as the select list.
    if (ParseCallText(text, call) && call.arguments.size() >= 3) {
        std::string name = call.name;
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "getpagedata") {
            // "select " is prepended so that the patterns' leading alternatives can match the
            // first item.
            const std::string list = "select " + call.arguments[2];
            result.hasEncryptType = Matches(list, EncryptTypePattern());
            if (!Matches(list, NeedFuzzyPattern())) {
                call.arguments[2] += ",0 as bneedfuzzy";
                result.addedNeedFuzzy = true;
                // The rebuilt call keeps the original prefix and unescaped name, and escapes each
                // argument again.
                std::string rebuilt = prefix + "(" + call.name;
                for (const std::string &argument : call.arguments)
                    rebuilt += "," + EscapeFuncArg(argument);
                result.sql = rebuilt + ")";
            }
            // A GetPageData call that already has the constant keeps its text unchanged.
            return result;
        }
    }
    // another server function: its text is only searched (its own function decides its columns)
    result.hasEncryptType = Matches(sql, EncryptTypePattern());
    return result;
}

bool ReadsBuyerData(const std::string &sql)
{
    // Whole-word and case-insensitive: "G_Trade_TradeList_his" matches, "g_trade_tradelist2" does
    // not.
    static const boost::regex pattern(
        R"(\b(?:g_trade_tradelist(?:_arc|_his)?|g_api_tradelist(?:_arc|_his)?|g_trade_deletetrade|g_customer_customerlist|bneedfuzzy|fuzzyisimportant|apitradelist_tradeno)\b)",
        rc::icase | rc::perl);
    return boost::regex_search(sql, pattern);
}

std::string WithNeedFuzzyForBuyerData(const std::string &sql)
{
    if (!ReadsBuyerData(sql))
        return sql;
    bool hasEncryptType = false;
    bool added = false;
    // Buyer queries get the constant 1, where CheckFuzzyQuery adds 0; parts that already have a
    // constant keep theirs.
    return CompleteParts(sql, ", 1 as bNeedFuzzy", hasEncryptType, added);
}

} // namespace orva
