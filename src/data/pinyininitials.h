#pragma once

#include <string>
#include <string_view>

namespace orva {

// The mnemonic code of a name: the pinyin initial of every Chinese character (through ICU's
// Han-Latin transliteration), ASCII letters and digits as they are (letters in lower case), other
// characters left out. "张敏" → "zm", "A区仓库2" → "aqck2".
std::string PinyinInitials(std::string_view name);

} // namespace orva
