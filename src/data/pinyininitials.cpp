#include "data/pinyininitials.h"

#include "orva/error.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <memory>
#include <unordered_map>

namespace orva {

namespace {

icu::Transliterator &HanToLatin()
{
    // Built once: creating the transliterator parses its rules, which costs far more than a use.
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !made)
            throw OrvaError(std::string("拼音转换不可用：") + u_errorName(status));
        return made;
    }();
    return *transliterator;
}

// The initial of one Han character, "" when the transliteration gives no letter. Kept per
// character: names repeat their characters, and a transliteration costs far more than a lookup.
const std::string &HanInitial(UChar32 c)
{
    static std::unordered_map<UChar32, std::string> initials;
    if (const auto found = initials.find(c); found != initials.end())
        return found->second;
    icu::UnicodeString syllable(c);
    HanToLatin().transliterate(syllable);
    std::string initial;
    for (int32_t j = 0; j < syllable.length() && initial.empty(); ++j) {
        const UChar32 letter = syllable.char32At(j);
        if (letter >= 'a' && letter <= 'z')
            initial = static_cast<char>(letter);
        else if (letter >= 'A' && letter <= 'Z')
            initial = static_cast<char>(letter - 'A' + 'a');
    }
    return initials.emplace(c, initial).first->second;
}

char LowerAscii(UChar32 c)
{
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

} // namespace

std::string PinyinInitials(std::string_view name)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    std::string code;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (c < 0x80) {
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                code += LowerAscii(c);
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(c, &status) != USCRIPT_HAN)
            continue;
        // One character at a time, so that each gives exactly one initial.
        code += HanInitial(c);
    }
    return code;
}

} // namespace orva
