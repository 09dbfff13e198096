/*
 * Decodes form-encoded text one byte at a time, with HexDigitValue deciding whether the two
 * characters after a percent sign form an escape.
 */
#include "urlcoding.h"

namespace orva {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string FormDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0
                   && HexDigitValue(text[i + 2]) >= 0) {
            // Two hex digits give one byte, high digit first: "%4a" is 4*16+10 = 74, the letter J,
            // and i then skips both digits.
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace orva
