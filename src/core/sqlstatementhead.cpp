#include "core/sqlstatementhead.h"

#include <cctype>

namespace orva {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Bytes of UTF-8 sequences count as name characters, as they do for the server.
bool IsNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// "--" starts a comment only when a blank or control character (or the end) follows.
bool DashCommentAt(std::string_view text, std::size_t pos)
{
    if (text.compare(pos, 2, "--") != 0)
        return false;
    if (pos + 2 >= text.size())
        return true;
    const auto next = static_cast<unsigned char>(text[pos + 2]);
    return next <= 0x20 || next == 0x7f;
}

// The length of an executable comment's opening marker at pos ("/*!" or "/*M!" and the version
// digits), 0 when none starts there.
std::size_t ExecutableMarkerAt(std::string_view text, std::size_t pos)
{
    std::size_t end = 0;
    if (text.compare(pos, 3, "/*!") == 0)
        end = pos + 3;
    else if (text.compare(pos, 4, "/*M!") == 0 || text.compare(pos, 4, "/*m!") == 0)
        end = pos + 4;
    else
        return 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return end - pos;
}

// The end of a line comment starting at pos: the line feed (kept) or the end.
std::size_t LineCommentEnd(std::string_view text, std::size_t pos)
{
    const std::size_t newline = text.find('\n', pos);
    return newline == std::string_view::npos ? text.size() : newline;
}

// Skips blanks and plain comments from pos; stops at anything else, including an executable
// comment.
std::size_t SkipBlanksAndComments(std::string_view text, std::size_t pos)
{
    for (;;) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (pos >= text.size())
            return pos;
        if (text[pos] == '#' || DashCommentAt(text, pos)) {
            pos = LineCommentEnd(text, pos);
            continue;
        }
        if (text.compare(pos, 2, "/*") == 0 && ExecutableMarkerAt(text, pos) == 0) {
            const std::size_t close = text.find("*/", pos + 2);
            pos = close == std::string_view::npos ? text.size() : close + 2;
            continue;
        }
        return pos;
    }
}

// The lower-cased word at pos (a run of name characters), empty when none starts there.
std::string WordAt(std::string_view text, std::size_t pos)
{
    std::string word;
    while (pos < text.size() && IsNameChar(text[pos]))
        word.push_back(Lower(text[pos++]));
    return word;
}

bool StartsWithUserProcedure(std::string_view name)
{
    static constexpr std::string_view prefix = "sp_userdefine";
    if (name.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(name[i]) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::string SqlWithoutComments(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size());
    bool insideExecutable = false;
    std::size_t pos = 0;
    while (pos < sql.size()) {
        const char c = sql[pos];
        if (c == '\'' || c == '"' || c == '`') {
            // A quoted text or name runs to its closing quote; a doubled quote (and, in texts, a
            // backslash) escapes.
            std::size_t end = pos + 1;
            while (end < sql.size()) {
                if (c != '`' && sql[end] == '\\') {
                    end += 2;
                    continue;
                }
                if (sql[end] == c) {
                    if (end + 1 < sql.size() && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            end = end < sql.size() ? end + 1 : sql.size();
            out.append(sql.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (c == '#' || DashCommentAt(sql, pos)) {
            out.push_back(' ');
            pos = LineCommentEnd(sql, pos);
            continue;
        }
        if (insideExecutable && sql.compare(pos, 2, "*/") == 0) {
            out.push_back(' ');
            insideExecutable = false;
            pos += 2;
            continue;
        }
        if (sql.compare(pos, 2, "/*") == 0) {
            if (const std::size_t marker = ExecutableMarkerAt(sql, pos); marker > 0 && !insideExecutable) {
                out.push_back(' ');
                insideExecutable = true;
                pos += marker;
                continue;
            }
            const std::size_t close = sql.find("*/", pos + 2);
            out.push_back(' ');
            pos = close == std::string_view::npos ? sql.size() : close + 2;
            continue;
        }
        out.push_back(c);
        ++pos;
    }
    return out;
}

bool IsQueryOrUserProcedure(std::string_view sql)
{
    std::size_t pos = SkipBlanksAndComments(sql, 0);
    while (pos < sql.size() && sql[pos] == '(')
        pos = SkipBlanksAndComments(sql, pos + 1);
    if (pos >= sql.size())
        return false;
    const std::string word = WordAt(sql, pos);
    if (word == "select" || word == "with")
        return true;
    return CallsUserDefinedProcedure(sql);
}

bool CallsUserDefinedProcedure(std::string_view sql)
{
    std::size_t pos = SkipBlanksAndComments(sql, 0);
    if (WordAt(sql, pos) != "call")
        return false;
    pos = SkipBlanksAndComments(sql, pos + 4);
    std::string_view name;
    std::size_t after = pos;
    if (pos < sql.size() && sql[pos] == '`') {
        const std::size_t close = sql.find('`', pos + 1);
        if (close == std::string_view::npos)
            return false;
        name = sql.substr(pos + 1, close - pos - 1);
        after = close + 1;
    } else {
        while (after < sql.size() && IsNameChar(sql[after]))
            ++after;
        name = sql.substr(pos, after - pos);
    }
    if (!StartsWithUserProcedure(name))
        return false;
    for (const char c : name) {
        if (!IsNameChar(c))
            return false;
    }
    // "db.sp_userdefine…" or "sp_userdefine….x" names another database's procedure.
    after = SkipBlanksAndComments(sql, after);
    return after >= sql.size() || sql[after] != '.';
}

} // namespace orva
