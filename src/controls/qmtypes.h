#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva {

// Shared types and text rules of the advanced combo boxes and their drop-down form.

// How the item colours are painted: a band left and right of the text, or around it.
enum class TQmColorEffect { ceLeftRight, ceAround };

// Which dataset fields give an item's foreground and background colours.
struct TQmItemStyle
{
    bool ColorEffect = false;
    TQmColorEffect Effect = TQmColorEffect::ceLeftRight;
    std::string ForegroundFieldName;
    std::string BackgroundFieldName;
};

// The value colour shown in the edit when several items are checked: the first or the last one's.
enum class TQmTextColorValue { tcvFirstValue, tcvLastValue };

// What the drop-down form was doing when the checked set changed.
enum class TQmOperateType { otItemSelect, otSelectAll, otReverseSelect, otVKReturn };

constexpr char kQmQuoteChar = '=';
constexpr char kQmDefaultDelimiter = ',';
constexpr const char *kQmNewAddKey = "-999999";
constexpr int kQmMaxAllowCheckLimit = 1000;

// Keys and texts are kept escaped so that a delimited list of them stays parseable: every
// delimiter becomes "[_DH_]" and every blank "[_KG_]". Escaping an escaped text changes nothing.
std::string SpecialChar(const std::string &text, char delimiter = kQmDefaultDelimiter);
std::string UnSpecialChar(const std::string &text, char delimiter = kQmDefaultDelimiter);

// Splits a delimited list (an empty text is an empty list) / joins one.
std::vector<std::string> SplitDelimited(const std::string &text, char delimiter = kQmDefaultDelimiter);
std::string JoinDelimited(const std::vector<std::string> &parts, char delimiter = kQmDefaultDelimiter);

// Raises OrvaError("最大允许勾选条数为0~1000（0不限制）") unless 0 <= value <= 1000.
void ValidateMaxAllowCheck(int value);
// The refusal shown when a check would exceed the limit.
std::string MaxAllowCheckMessage(int limit);
// True when `count` checked items are allowed under `limit` (0 = no limit).
bool WithinMaxAllowCheck(int limit, std::size_t count);

} // namespace orva
