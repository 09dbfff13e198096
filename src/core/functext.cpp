/*
 * Builds and takes apart server-function call text: it escapes and unescapes free-text arguments
 * by swapping separators for bracketed tokens, cuts UTF-8 text to a character count, and splits a
 * call into prefix, name and arguments. ParseCallText splits on every raw comma and unescapes each
 * argument only after splitting, so arguments containing commas or parentheses must have gone
 * through EscapeFuncArg.
 */
#include "functext.h"

namespace orva {

namespace {
void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skipping past the inserted text keeps the replacement from being searched again.
        pos += to.size();
    }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

std::string EscapeFuncArg(std::string_view text)
{
    std::string out(text);
    replaceAll(out, ",", "[_DH_]");
    replaceAll(out, "(", "[_ZKH_]");
    replaceAll(out, ")", "[_YKH_]");
    return out;
}

std::string UnescapeFuncArg(std::string_view text)
{
    std::string out(text);
    replaceAll(out, "[_DH_]", ",");
    replaceAll(out, "[_ZKH_]", "(");
    replaceAll(out, "[_YKH_]", ")");
    return out;
}

std::string CutToChars(std::string_view text, std::size_t maxChars)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // For "中a" with maxChars 1: byte 0 is a lead (chars becomes 1), bytes 1–2 are
        // continuations, and byte 3 'a' is a lead met with chars == 1, so the three bytes of 中 are
        // returned.
        if ((byte & 0xC0) != 0x80) { // a lead byte starts a new character
            if (chars == maxChars)
                return std::string(text.substr(0, i));
            ++chars;
        }
    }
    return std::string(text);
}

bool ParseCallText(std::string_view text, CallText &out)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    const auto open = text.find('(');
    // The first '(' opens the call and the final ')' closes it; text lacking either is refused.
    if (open == std::string_view::npos || text.empty() || text.back() != ')')
        return false;
    out.prefix = std::string(text.substr(0, open));
    if (out.prefix != "Func" && out.prefix != "Fun")
        return false;
    // For "Func(a,b)": open is 4 and size 9, so inner is substr(5, 3), which is "a,b".
    const std::string_view inner = text.substr(open + 1, text.size() - open - 2);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = inner.find(',', start);
        // Every comma splits, so "Func(a,,b)" yields "a", "" and "b"; empty arguments are kept.
        parts.emplace_back(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // The loop always adds at least one part, so this refuses only an empty name, as in "Func()"
    // or "Func(,x)".
    if (parts.empty() || parts.front().empty())
        return false;
    out.name = parts.front();
    out.arguments.clear();
    for (std::size_t i = 1; i < parts.size(); ++i)
        out.arguments.push_back(UnescapeFuncArg(parts[i]));
    return true;
}

} // namespace orva
