#pragma once

#include "listview/filtercondition.h"
#include "orva/dataset.h"

#include <QDate>
#include <QString>

#include <string>

namespace orva {

// The field-type codes of the list's dataset fields (the component library's numbering): small
// integer 2, integer 3, word 4, float 6, currency 7, BCD 8, date 9, time 10, date-time 11; text 1.
enum class TFilterFrameKind { Char, Date, Float };
int FieldTypeCode(Dataset::ColumnType type);
TFilterFrameKind FilterFrameKindOf(int typeCode);

// A dataset field as it goes into a fragment: a plain name as it is, any other name back-quoted.
std::string FilterFieldSql(const std::string &fieldName);

// "and (<field> like '<text>') " for a non-empty text (the user supplies any "%" and "_"; a
// backslash matches itself), " " otherwise.
TFilterCondition CharFilterCondition(const std::string &fieldName, const std::string &trimmedText);
// The whole days from start to end; an end before the start is refused:
// "【<caption>】 结束日期不能小于开始日期！".
TFilterCondition DateFilterCondition(const std::string &fieldName, const std::string &caption, const QDate &begin,
                                     const QDate &end);
// Both texts must be numbers ("【<caption>】 请输入有效的数值！"), the end not below the start
// ("【<caption>】 结束数值不能小于开始数值！"); the numbers go into the fragment only once checked.
TFilterCondition FloatFilterCondition(const std::string &fieldName, const std::string &caption,
                                      const std::string &beginText, const std::string &endText);
// A plain decimal number: optional "-", digits with at most one ".".
bool IsFilterNumber(const std::string &text);

// The typing rules of the number edits: digits, one "." and one "-" at the start, with at most 8
// integer and 2 decimal digits. `typed` is the key's text; keys without a printable character
// (Backspace, Tab, Enter, arrows) and keys typed while Ctrl is held pass. `text` is the edit's text
// with the selection [selectionStart, selectionStart + selectionLength) that the key replaces, or
// the cursor position when nothing is selected.
bool FloatFilterKeyAllowed(const QString &text, int cursor, int selectionStart, int selectionLength,
                           const QString &typed, bool ctrlHeld);

// The picker range of the date frames.
QDate FilterDateMinimum();
QDate FilterDateMaximum();

} // namespace orva
