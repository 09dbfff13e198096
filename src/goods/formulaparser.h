#pragma once

#include <string>

namespace orva {

// A small arithmetic evaluator for the formulas of bills of materials and commissions: numbers,
// "+", "-", "*", "/", unary signs and parentheses ("(" ")" or "[" "]", each closed by its own
// kind), usual precedence, blanks ignored. Formulas are checked here, never by the database.
class TFormulaParser
{
public:
    struct Result
    {
        bool ok = false;
        double value = 0;
        std::string offending; // on failure: the token the expression broke at
    };

    static Result Evaluate(const std::string &text);

private:
    explicit TFormulaParser(const std::string &text) : m_text(text) {}
    bool Expression(double &value);
    bool Term(double &value);
    bool Factor(double &value);
    bool Number(double &value);
    void SkipBlanks();
    bool AtEnd();
    bool Fail();

    const std::string &m_text;
    std::size_t m_pos = 0;
    std::size_t m_lastOperator = std::string::npos; // where the last operator or opening bracket stood
    std::string m_offending;
};

} // namespace orva
