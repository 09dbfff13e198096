/*
 * Splits, trims, joins and compares the comma-separated city lists of freight areas, working on
 * UTF-8 bytes.
 */
#include "freight/citylist.h"

#include <algorithm>

namespace orva {

namespace {

const std::string kFullWidthComma = "\xEF\xBC\x8C"; // "，"

std::string Trimmed(const std::string &text)
{
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    // ASCII whitespace is trimmed from both ends first, then full-width spaces are cut repeatedly
    // from each end.
    while (first < last && isSpace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && isSpace(static_cast<unsigned char>(text[last - 1])))
        --last;
    std::string result = text.substr(first, last - first);
    // A full-width space ("　") around a name is no part of it either.
    const std::string ideographicSpace = "\xE3\x80\x80";
    while (result.rfind(ideographicSpace, 0) == 0)
        result.erase(0, ideographicSpace.size());
    while (result.size() >= ideographicSpace.size() &&
           result.compare(result.size() - ideographicSpace.size(), ideographicSpace.size(), ideographicSpace) == 0)
        result.erase(result.size() - ideographicSpace.size());
    return result;
}

} // namespace

std::vector<std::string> CityList::Split(const std::string &text)
{
    std::vector<std::string> names;
    std::string current;
    const auto flush = [&] {
        std::string name = Trimmed(current);
        if (!name.empty())
            names.push_back(std::move(name));
        current.clear();
    };
    // Byte scan: an ASCII comma or the three-byte full-width comma ends a name, and every other
    // byte is copied, including those inside multibyte characters. Example: "杭州，宁波, ,温州" gives
    // {"杭州", "宁波", "温州"}, and empty text gives an empty list.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ',') {
            flush();
            ++i;
        } else if (text.compare(i, kFullWidthComma.size(), kFullWidthComma) == 0) {
            flush();
            i += kFullWidthComma.size();
        } else {
            current += text[i++];
        }
    }
    // The last name has no comma after it, so it is flushed here.
    flush();
    return names;
}

std::string CityList::Join(const std::vector<std::string> &names)
{
    std::string text;
    for (const auto &name : names) {
        // No leading comma; an empty vector gives an empty string.
        if (!text.empty())
            text += ",";
        text += name;
    }
    return text;
}

std::string CityList::Normalise(const std::string &text)
{
    return Join(Split(text));
}

bool CityList::ShareCity(const std::string &a, const std::string &b)
{
    const auto left = Split(a);
    const auto right = Split(b);
    // Names are compared byte for byte after splitting, and duplicates on either side make no
    // difference.
    return std::any_of(left.begin(), left.end(), [&](const std::string &name) {
        return std::find(right.begin(), right.end(), name) != right.end();
    });
}

} // namespace orva
