/*
 * Evaluates an arithmetic formula by recursive descent. Evaluate builds a parser over the text,
 * Expression handles sums, Term products, Factor signs and brackets, and Number the digits. Each
 * of them advances the shared position m_pos and returns false at the first break. Fail records
 * the offending character only once, so the innermost failure is the one reported, and Evaluate
 * falls back to the whole text when nothing was recorded.
 */
#include "goods/formulaparser.h"

#include <cctype>
#include <cstdlib>

namespace orva {

// On success offending stays empty, and on failure value stays 0. Example: for "1+", Term reads 1,
// the "+" sets m_lastOperator, Factor then finds the end, and Fail records "+".
TFormulaParser::Result TFormulaParser::Evaluate(const std::string &text)
{
    TFormulaParser parser(text);
    Result result;
    double value = 0;
    if (parser.Expression(value)) {
        if (parser.AtEnd()) {
            result.ok = true;
            result.value = value;
            return result;
        }
        // Something follows a complete expression (a closing bracket too many, "2(3)").
        parser.m_offending = text.substr(parser.m_pos, 1);
    }
    // Nothing was recorded when the text holds no character and no operator, as with a blank
    // formula, so the whole text is reported.
    result.offending = parser.m_offending.empty() ? text : parser.m_offending;
    return result;
}

void TFormulaParser::SkipBlanks()
{
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
        ++m_pos;
}

bool TFormulaParser::AtEnd()
{
    SkipBlanks();
    return m_pos >= m_text.size();
}

// Records where the expression broke: the character met, or at the end the operator or opening
// bracket still waiting for its operand.
bool TFormulaParser::Fail()
{
    if (m_offending.empty()) {
        if (m_pos < m_text.size())
            m_offending = m_text.substr(m_pos, 1);
        else if (m_lastOperator != std::string::npos)
            m_offending = m_text.substr(m_lastOperator, 1);
    }
    return false;
}

bool TFormulaParser::Expression(double &value)
{
    if (!Term(value))
        return false;
    // AtEnd skips blanks first, so m_pos already points at the operator. The loop is
    // left-associative: "8-2-1" gives (8-2)-1 = 5.
    while (!AtEnd() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
        const char op = m_text[m_pos];
        // Remembered before advancing, so that a right operand missing at the end of the text is
        // blamed on this operator.
        m_lastOperator = m_pos++;
        double right = 0;
        if (!Term(right))
            return false;
        value = op == '+' ? value + right : value - right;
    }
    return true;
}

bool TFormulaParser::Term(double &value)
{
    if (!Factor(value))
        return false;
    // The same loop one level down makes "*" and "/" bind tighter: in "2+3*4", Term folds 3*4 = 12
    // before Expression adds, giving 14.
    while (!AtEnd() && (m_text[m_pos] == '*' || m_text[m_pos] == '/')) {
        const char op = m_text[m_pos];
        m_lastOperator = m_pos++;
        double right = 0;
        if (!Factor(right))
            return false;
        value = op == '*' ? value * right : value / right;
    }
    return true;
}

bool TFormulaParser::Factor(double &value)
{
    if (AtEnd())
        return Fail();
    const char c = m_text[m_pos];
    // Unary signs nest through recursion: "--3" gives 3, and "-(2)" gives -2.
    if (c == '+' || c == '-') {
        m_lastOperator = m_pos++;
        if (!Factor(value))
            return false;
        if (c == '-')
            value = -value;
        return true;
    }
    if (c == '(' || c == '[') {
        const std::size_t open = m_pos;
        // The opening bracket also counts as a pending operator, so a lone "(" reports "(".
        m_lastOperator = m_pos++;
        if (!Expression(value))
            return false;
        const char close = c == '(' ? ')' : ']';
        // A close of the other kind also fails here: "(1]" stops at "]".
        if (AtEnd() || m_text[m_pos] != close) {
            // The unclosed opening bracket is blamed only when the text ran out. It is set before
            // Fail, which then keeps it: "(1+2" reports "(".
            if (m_pos >= m_text.size())
                m_offending = m_text.substr(open, 1); // never closed
            return Fail();
        }
        ++m_pos;
        return true;
    }
    return Number(value);
}

bool TFormulaParser::Number(double &value)
{
    const std::size_t start = m_pos;
    bool digits = false;
    bool point = false;
    // Accepts digits and at most one point. A second point ends the number, so "1.2.3" reads 1.2,
    // and Evaluate reports the second "." as a leftover.
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++m_pos;
    }
    // With no digit, as for "." or "*", m_pos rewinds so that Fail blames the character where the
    // number should have started.
    if (!digits) {
        m_pos = start;
        return Fail();
    }
    // strtod converts the collected span, so ".5" and "5." both parse.
    value = std::strtod(m_text.substr(start, m_pos - start).c_str(), nullptr);
    return true;
}

} // namespace orva
