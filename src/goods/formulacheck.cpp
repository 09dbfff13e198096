/*
 * Validates a user formula text. The constructor fixes, by kind, the field names a formula may
 * reference. Check trims the text, replaces each braced field with 0.1, rejects the first
 * character that is not a digit, bracket, operator, point or whitespace, and then asks
 * TFormulaParser to evaluate what remains. It returns an empty string on success, or a message
 * quoting the offending part.
 */
#include "goods/formulacheck.h"

#include "goods/formulaparser.h"

#include <QList>
#include <QString>

namespace orva {

namespace {

// These are the characters allowed once fields are substituted; brackets and braces pass this step
// and are left to the parser.
bool Arithmetic(char32_t c)
{
    return (c >= '0' && c <= '9') || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/' ||
           c == '.' || c == '[' || c == ']' || c == '{' || c == '}' || c == ' ' || c == '\t';
}

} // namespace

TFormulaCheck::TFormulaCheck(Kind kind, std::vector<std::string> numericParameters)
    : m_kind(kind), m_fields(std::move(numericParameters))
{
    if (kind == Kind::Price) {
        m_fields.push_back("原料成本");
        m_fields.push_back("原料零售价");
    } else if (kind == Kind::Commission) {
        // The Commission kind ignores the given parameters and uses the fixed commission list.
        m_fields = CommissionFields();
    }
}

const std::vector<std::string> &TFormulaCheck::CommissionFields()
{
    static const std::vector<std::string> fields = {
        "合计应收", "货款合计", "毛利",   "应收邮资", "实际邮资", "货品提成", "其它费用",
        "货品数量", "赠品数量", "货品品种", "业务员",   "配货人",   "验货人",   "打包人",
        "审核人",   "发货人",   "结算人",   "登记人",   "装箱员"};
    return fields;
}

std::string TFormulaCheck::Check(const std::string &formula) const
{
    QString copy = QString::fromStdString(formula).trimmed();
    if (copy.isEmpty())
        return {};
    for (const std::string &field : m_fields)
        copy.replace(QStringLiteral("{") + QString::fromStdString(field) + QStringLiteral("}"), QStringLiteral("0.1"));
    const bool commission = m_kind == Kind::Commission;
    // Iterating in UCS-4 reports a character outside the basic plane as one whole character.
    for (const char32_t c : copy.toUcs4()) {
        if (!Arithmetic(c)) {
            const std::string shown = QString::fromUcs4(&c, 1).toStdString();
            return std::string(commission ? "您输入的提成公式含有非法字符【" : "您输入的公式含有非法字符【") + shown +
                   "】，请重新输入！";
        }
    }
    const TFormulaParser::Result result = TFormulaParser::Evaluate(copy.toStdString());
    if (!result.ok)
        return std::string(commission ? "您输入的提成公式含有非法运算符【" : "您输入的公式含有非法运算符【") +
               result.offending + "】，请重新输入！";
    return {};
}

} // namespace orva
