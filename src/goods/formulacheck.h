#pragma once

#include <string>
#include <vector>

namespace orva {

// The check a formula passes on "确定[&O]": referable fields "{<name>}" stand for 0.1, then every
// character left must belong to arithmetic and the text must evaluate (TFormulaParser).
class TFormulaCheck
{
public:
    enum class Kind
    {
        Price,      // "报价公式": numeric custom parameters, "原料成本", "原料零售价"
        Quantity,   // "动态数量值": numeric custom parameters only
        Commission, // "提成公式": the commission's amounts and role fields
    };

    TFormulaCheck(Kind kind, std::vector<std::string> numericParameters);

    // The fields a formula of this kind may name, in the order the form offers them.
    const std::vector<std::string> &Fields() const { return m_fields; }
    // "" when the formula passes, else the message naming the offending character or text. An
    // empty formula passes (it clears the formula).
    std::string Check(const std::string &formula) const;

    static const std::vector<std::string> &CommissionFields();

private:
    Kind m_kind;
    std::vector<std::string> m_fields;
};

} // namespace orva
