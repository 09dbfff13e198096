/*
 * Turns the values of a list's filter frames into SQL fragments, one function per frame kind, and
 * checks keys typed into the number frames. FieldTypeCode and FilterFrameKindOf choose the frame
 * kind for a dataset column. Each condition function returns either a fragment starting with "and"
 * or a refusal message, never both.
 */
#include "listview/filterframecondition.h"

#include "core/sqlquote.h"
#include "data/dataroutines.h"

#include <QRegularExpression>

#include <cstdlib>

namespace orva {

int FieldTypeCode(Dataset::ColumnType type)
{
    switch (type) {
    case Dataset::ColumnType::Integer:
        return 3;
    case Dataset::ColumnType::Float:
        return 6;
    case Dataset::ColumnType::DateTime:
        return 11;
    case Dataset::ColumnType::Text:
        break;
    }
    // Text falls through to 1, which FilterFrameKindOf maps to Char.
    return 1;
}

TFilterFrameKind FilterFrameKindOf(int typeCode)
{
    switch (typeCode) {
    case 9:
    case 11:
        return TFilterFrameKind::Date;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
        return TFilterFrameKind::Float;
    // Time (10) and text (1) are not listed, so both get a Char frame.
    default:
        return TFilterFrameKind::Char;
    }
}

std::string FilterFieldSql(const std::string &fieldName)
{
    if (IsPlainIdentifier(fieldName))
        return fieldName;
    std::string quoted = "`";
    for (char c : fieldName)
        quoted += c == '`' ? std::string("``") : std::string(1, c);
    return quoted + "`";
}

TFilterCondition CharFilterCondition(const std::string &fieldName, const std::string &trimmedText)
{
    TFilterCondition result;
    // An empty text keeps the default " " fragment and no message, so the filter adds nothing.
    if (trimmedText.empty())
        return result;
    // "%" and "_" stay the user's wildcards; a backslash is LIKE's escape, so it is doubled to
    // find itself.
    std::string pattern;
    for (char c : trimmedText)
        pattern += c == '\\' ? std::string("\\\\") : std::string(1, c);
    result.fragment = "and (" + FilterFieldSql(fieldName) + " like " + QuotedStr(pattern) + ") ";
    return result;
}

TFilterCondition DateFilterCondition(const std::string &fieldName, const std::string &caption, const QDate &begin,
                                     const QDate &end)
{
    TFilterCondition result;
    if (end < begin) {
        result.message = "【" + caption + "】 结束日期不能小于开始日期！";
        return result;
    }
    const std::string field = FilterFieldSql(fieldName);
    // An equal begin and end is accepted and covers that day from 00:00:00 to 23:59:59.
    result.fragment = "and (" + field + " >= '" + begin.toString("yyyy-MM-dd").toStdString() + " 00:00:00' and " +
                      field + " <= '" + end.toString("yyyy-MM-dd").toStdString() + " 23:59:59') ";
    return result;
}

bool IsFilterNumber(const std::string &text)
{
    // Accepts "5", "5.", ".5" and "-0.25". Rejects "", "+1", "1e3" and text with spaces. The
    // expression is compiled once, on first use.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return number.match(QString::fromStdString(text)).hasMatch();
}

TFilterCondition FloatFilterCondition(const std::string &fieldName, const std::string &caption,
                                      const std::string &beginText, const std::string &endText)
{
    TFilterCondition result;
    if (!IsFilterNumber(beginText) || !IsFilterNumber(endText)) {
        result.message = "【" + caption + "】 请输入有效的数值！";
        return result;
    }
    // Compared by value, not as text, so begin "9" with end "10" passes.
    if (std::strtod(endText.c_str(), nullptr) < std::strtod(beginText.c_str(), nullptr)) {
        result.message = "【" + caption + "】 结束数值不能小于开始数值！";
        return result;
    }
    const std::string field = FilterFieldSql(fieldName);
    result.fragment = "and (" + field + " >= " + beginText + " and " + field + " <= " + endText + ") ";
    return result;
}

bool FloatFilterKeyAllowed(const QString &text, int cursor, int selectionStart, int selectionLength,
                           const QString &typed, bool ctrlHeld)
{
    if (ctrlHeld || typed.isEmpty() || !typed.at(0).isPrint())
        return true;
    // Several characters arriving in one key event are refused together.
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-'))
        return false;
    if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
        return false; // digits of other scripts are not numbers to SQL
    const int at = selectionLength > 0 ? selectionStart : cursor;
    // The key is checked against the text as it would be after typing. With "12.3" and the cursor
    // at 4, "4" gives "12.34" and passes; a further "5" would make three decimal digits and is
    // refused.
    QString result = text;
    result.replace(at, selectionLength > 0 ? selectionLength : 0, c);
    // A "-" passes only at position 0 and only when the result holds no other "-".
    if (c == QLatin1Char('-') && (at != 0 || result.count(QLatin1Char('-')) > 1))
        return false;
    if (result.count(QLatin1Char('.')) > 1)
        return false;
    const int point = result.indexOf(QLatin1Char('.'));
    const QString whole = (point < 0 ? result : result.left(point)).remove(QLatin1Char('-'));
    const QString fraction = point < 0 ? QString() : result.mid(point + 1);
    return whole.size() <= 8 && fraction.size() <= 2;
}

QDate FilterDateMinimum() { return QDate(2016, 1, 1); }
QDate FilterDateMaximum() { return QDate(2099, 12, 31); }

} // namespace orva
