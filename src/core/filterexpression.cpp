/*
 * Implements the dataset filter language: text is tokenized, parsed by recursive descent into a
 * FilterExpression, and then evaluated against each row. The tree is a flat node vector whose
 * nodes refer to their children by index, with m_root naming the top node or -1 for an empty
 * filter. Literals are analysed once while parsing, so evaluation only parses cell text. The
 * values helpers hold the number and text rules that Dataset also uses for sorting, Locate and
 * field reads.
 */
#include "filterexpression.h"

#include "orva/error.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace orva {

// ---------------------------------------------------------------------------------------------
// Value rules

namespace values {

bool ParseNumber(std::string_view text, double &out)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // Blank or whitespace-only text is not a number.
    if (text.empty())
        return false;
    // Validate the shape first: from_chars alone would accept "inf", "nan" and hex digits.
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // The mantissa needs at least one digit, so ".5" and "5." pass but "." and "-" fail.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++expDigits;
        }
        // An exponent needs digits: "1e" fails, while "1e5" and "2E-3" pass.
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    // from_chars does not take a leading '+'.
    const char *begin = text.data() + (text.front() == '+' ? 1 : 0);
    const auto result = std::from_chars(begin, text.data() + text.size(), out);
    // Values beyond double range, such as "1e999", are not numbers.
    if (result.ec == std::errc::result_out_of_range)
        return false;
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

int CompareText(std::string_view a, std::string_view b, bool caseInsensitive)
{
    if (!caseInsensitive) {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared unsigned, so UTF-8 lead bytes sort after all ASCII.
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // On a common prefix the shorter text is smaller, e.g. "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWith(std::string_view text, std::string_view prefix, bool caseInsensitive)
{
    if (prefix.size() > text.size())
        return false;
    // Only the first prefix.size() bytes take part.
    text = text.substr(0, prefix.size());
    return caseInsensitive ? EqualsIgnoreAsciiCase(text, prefix) : text == prefix;
}

} // namespace values

// ---------------------------------------------------------------------------------------------
// The tree

namespace {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// A field reference or a literal. Literals are analysed once at parse time.
struct Operand
{
    bool isField = false;
    // Index into the dataset columns, set for field operands.
    int column = -1;
    // The referenced column's type; literals keep Text.
    Dataset::ColumnType type = Dataset::ColumnType::Text;
    bool isNull = false;       // the literal null
    std::string text;          // literal text
    bool isNumber = false;     // literal parses as a number
    double number = 0;
    std::optional<DateTime> date; // literal parses as a date
};

// The value of an operand in one row, with what is known about it.
struct Value
{
    std::string_view text;
    const Operand *operand;
};

std::size_t utf8Length(std::string_view text, std::size_t pos)
{
    // Length from the UTF-8 lead byte, e.g. 0xE4 gives 3; continuation and ASCII bytes count as 1.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    if (lead >= 0xF0)
        len = 4;
    else if (lead >= 0xE0)
        len = 3;
    else if (lead >= 0xC0)
        len = 2;
    // A sequence cut off at the end counts only the bytes left, so callers never step past the
    // text.
    return pos + len <= text.size() ? len : text.size() - pos;
}

// SQL-style like: % is any run of characters, _ exactly one (UTF-8) character. Greedy matching
// that backtracks only to the last %, so it stays O(text x pattern) in the worst case.
bool likeMatch(std::string_view text, std::string_view pattern, bool caseInsensitive)
{
    std::size_t s = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starS = 0;
    while (s < text.size()) {
        // Remember where the last % sits and where in the text it began matching, so later
        // failures retry from one character further on.
        if (p < pattern.size() && pattern[p] == '%') {
            starP = p++;
            starS = s;
        } else if (p < pattern.size() && pattern[p] == '_') {
            s += utf8Length(text, s);
            ++p;
        } else if (p < pattern.size()
                   && (caseInsensitive ? values::FoldAscii(pattern[p]) == values::FoldAscii(text[s])
                                       : pattern[p] == text[s])) {
            ++s;
            ++p;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starS += utf8Length(text, starS);
            s = starS;
        } else {
            return false;
        }
    }
    // The text is used up, so only trailing % may remain: "ab" matches "ab%" but not "ab_".
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

} // namespace

struct FilterExpression::Node
{
    enum class Kind { And, Or, Not, Compare, In, Like, IsNull };
    Kind kind = Kind::And;
    // Children are indexes into m_nodes. They are added before their parent, so they always point
    // to earlier nodes.
    std::vector<int> children; // And, Or, Not
    CompareOp op = CompareOp::Equal;
    Operand left;
    Operand right;              // Compare
    std::vector<Operand> list;  // In
    bool negated = false;       // not in, not like, is not null
};

FilterExpression::~FilterExpression() = default;

namespace {

std::optional<std::string_view> valueOf(const Operand &operand, const Dataset::Row &row)
{
    if (operand.isField) {
        const auto &cell = row[static_cast<std::size_t>(operand.column)];
        // A null cell and the literal null both give no value.
        if (!cell)
            return std::nullopt;
        return std::string_view(*cell);
    }
    if (operand.isNull)
        return std::nullopt;
    return std::string_view(operand.text);
}

bool numberOf(const Operand &operand, std::string_view text, double &out)
{
    if (!operand.isField) {
        out = operand.number;
        // Literals use the number found at parse time.
        return operand.isNumber;
    }
    return values::ParseNumber(text, out);
}

// Three-way comparison of two non-null values: numbers when a side is a numeric column or both
// read as numbers, dates when a side is a date column and both read as dates, text otherwise.
int compareValues(const Operand &a, std::string_view at, const Operand &b, std::string_view bt, bool caseInsensitive)
{
    // A literal that is not a number rules out a numeric comparison without parsing the cell.
    const bool literalBlocksNumber = (!a.isField && !a.isNumber) || (!b.isField && !b.isNumber);
    if (!literalBlocksNumber) {
        double x = 0;
        double y = 0;
        // Numbers win when both sides parse, so a column value "10" against '9' is greater, not
        // smaller as text would say.
        if (numberOf(a, at, x) && numberOf(b, bt, y))
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Dates are tried only when a column on either side is a date-time column, so two date-like
    // literals compare as text.
    const bool dateHint = (a.isField && a.type == Dataset::ColumnType::DateTime)
        || (b.isField && b.type == Dataset::ColumnType::DateTime);
    if (dateHint) {
        // Field text is parsed per row, while a literal uses its parse-time date.
        const auto x = a.isField ? DateTime::Parse(at) : a.date;
        const auto y = b.isField ? DateTime::Parse(bt) : b.date;
        // If either side does not read as a date, the comparison falls back to text.
        if (x && y)
            return *x < *y ? -1 : (*y < *x ? 1 : 0);
    }
    return values::CompareText(at, bt, caseInsensitive);
}

bool applyOp(CompareOp op, int c)
{
    switch (op) {
    case CompareOp::Equal: return c == 0;
    case CompareOp::NotEqual: return c != 0;
    case CompareOp::Less: return c < 0;
    case CompareOp::LessEqual: return c <= 0;
    case CompareOp::Greater: return c > 0;
    case CompareOp::GreaterEqual: return c >= 0;
    }
    return false;
}

} // namespace

bool FilterExpression::Evaluate(int index, const Dataset::Row &row, bool caseInsensitive) const
{
    const Node &node = m_nodes[static_cast<std::size_t>(index)];
    // And and Or stop at the first child that settles the result.
    switch (node.kind) {
    case Node::Kind::And:
        for (int child : node.children) {
            if (!Evaluate(child, row, caseInsensitive))
                return false;
        }
        return true;
    case Node::Kind::Or:
        for (int child : node.children) {
            if (Evaluate(child, row, caseInsensitive))
                return true;
        }
        return false;
    case Node::Kind::Not:
        // Not has exactly one child.
        return !Evaluate(node.children.front(), row, caseInsensitive);
    case Node::Kind::Compare: {
        const auto a = valueOf(node.left, row);
        const auto b = valueOf(node.right, row);
        // A null on either side makes every comparison false, even <>. So "not (x = 1)" is true
        // for a null x, while "x <> 1" is false.
        if (!a || !b)
            return false;
        return applyOp(node.op, compareValues(node.left, *a, node.right, *b, caseInsensitive));
    }
    case Node::Kind::In: {
        const auto a = valueOf(node.left, row);
        // A null value is neither in nor not in any list.
        if (!a)
            return false;
        bool found = false;
        for (const Operand &item : node.list) {
            // Each item is compared by the same rules as =, so '5' in a numeric column matches a
            // cell "5.0".
            if (compareValues(node.left, *a, item, item.text, caseInsensitive) == 0) {
                found = true;
                break;
            }
        }
        return found != node.negated;
    }
    case Node::Kind::Like: {
        const auto a = valueOf(node.left, row);
        // Null matches neither like nor not like.
        if (!a)
            return false;
        return likeMatch(*a, node.right.text, caseInsensitive) != node.negated;
    }
    case Node::Kind::IsNull: {
        const bool isNull = !valueOf(node.left, row).has_value();
        return isNull != node.negated;
    }
    }
    return false;
}

bool FilterExpression::Matches(const Dataset::Row &row, bool caseInsensitive) const
{
    if (m_root < 0)
        return true;
    return Evaluate(m_root, row, caseInsensitive);
}

// ---------------------------------------------------------------------------------------------
// Lexer and recursive-descent parser

namespace {

enum class TokenKind { Identifier, BracketName, Text, Number, LParen, RParen, Comma, Operator, End };

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text; // identifier/name/unquoted text/number spelling/operator
    std::size_t position = 0;
};

bool isIdentifierStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as letters, so field names in UTF-8 scripts can be written without
    // brackets.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || u >= 0x80;
}

bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string describeChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Printable ASCII is shown quoted and any other byte in hex, so error messages stay readable.
    if (u >= 0x20 && u < 0x7F)
        return std::string("'") + c + "'";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", u);
    return buffer;
}

} // namespace

class FilterParser
{
public:
    // Keeps references to the text and the columns, so both must outlive the parser; Parse uses it
    // within one call.
    FilterParser(std::string_view text, const std::vector<Dataset::Column> &columns)
        : m_text(text), m_columns(columns)
    {
    }

    std::shared_ptr<const FilterExpression> Run()
    {
        auto expression = std::shared_ptr<FilterExpression>(new FilterExpression());
        // The expression is filled in place through m_expression while parsing.
        m_expression = expression.get();
        m_expression->m_text = std::string(m_text);
        // The whole text is tokenized first, so a lexical error is reported before any syntax
        // error.
        Tokenize();
        if (Peek().kind == TokenKind::End) {
            m_expression->m_root = -1; // an empty filter lets every row through
            return expression;
        }
        m_expression->m_root = ParseOr(0);
        // ParseOr stops at a token it cannot use. A stray ')' or an extra token there means the
        // expression did not end where the parser did.
        if (Peek().kind == TokenKind::RParen)
            Fail("unbalanced parenthesis: ')' at position " + std::to_string(Peek().position + 1) + " has no '('");
        if (Peek().kind != TokenKind::End)
            Fail("unexpected " + Describe(Peek()) + " after the end of the expression");
        return expression;
    }

private:
    [[noreturn]] void Fail(const std::string &detail) const
    {
        // The message is read back as a C string: a NUL in the expression (or in a name or text
        // quoted from it) is shown as \0 rather than cutting the message short.
        const std::string message = "Filter expression error: " + detail + " in: " + std::string(m_text);
        std::string shown;
        shown.reserve(message.size());
        for (char c : message) {
            if (c == '\0')
                shown += "\\0";
            else
                shown += c;
        }
        throw OrvaError(shown);
    }

    std::string Describe(const Token &token) const
    {
        // Positions are shown one-based.
        const std::string at = " at position " + std::to_string(token.position + 1);
        switch (token.kind) {
        case TokenKind::End: return "end of the expression";
        case TokenKind::Text: return "text '" + token.text + "'" + at;
        case TokenKind::BracketName: return "'[" + token.text + "]'" + at;
        default: return "'" + token.text + "'" + at;
        }
    }

    void Tokenize()
    {
        std::size_t i = 0;
        const std::string_view s = m_text;
        while (i < s.size()) {
            const char c = s[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            Token token;
            token.position = i;
            if (c == '(' || c == ')' || c == ',') {
                token.kind = c == '(' ? TokenKind::LParen : (c == ')' ? TokenKind::RParen : TokenKind::Comma);
                token.text = std::string(1, c);
                ++i;
            } else if (c == '\'') {
                token.kind = TokenKind::Text;
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    if (s[i] == '\'') {
                        // Two quotes inside text stand for one, e.g. 'it''s' reads as it's.
                        if (i + 1 < s.size() && s[i + 1] == '\'') {
                            token.text += '\'';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    token.text += s[i++];
                }
                // An unclosed quote is an error rather than text running to the end.
                if (!closed)
                    Fail("unterminated quoted text starting at position " + std::to_string(token.position + 1));
            } else if (c == '[') {
                token.kind = TokenKind::BracketName;
                // A bracketed name runs to the first ']' and may hold spaces or keywords, e.g.
                // [Unit Price]; it cannot contain ']'.
                const auto close = s.find(']', i + 1);
                if (close == std::string_view::npos)
                    Fail("unterminated field name '[' at position " + std::to_string(i + 1));
                token.text = std::string(s.substr(i + 1, close - i - 1));
                // [] is rejected since it cannot name a column.
                if (token.text.empty())
                    Fail("empty field name '[]' at position " + std::to_string(i + 1));
                i = close + 1;
            } else if (isDigit(c) || c == '.'
                       || ((c == '-' || c == '+') && i + 1 < s.size() && (isDigit(s[i + 1]) || s[i + 1] == '.'))) {
                token.kind = TokenKind::Number;
                std::size_t j = i + 1;
                while (j < s.size() && (isDigit(s[j]) || s[j] == '.'))
                    ++j;
                // A number glued to letters ("12abc") is neither a number nor a name.
                while (j < s.size() && isIdentifierChar(s[j]))
                    ++j;
                token.text = std::string(s.substr(i, j - i));
                double value = 0;
                // The scan takes digits, points and glued letters, then ParseNumber rejects shapes
                // such as "1.2.3" or "12abc".
                if (!values::ParseNumber(token.text, value))
                    Fail("invalid number '" + token.text + "' at position " + std::to_string(i + 1));
                i = j;
            } else if (isIdentifierStart(c)) {
                token.kind = TokenKind::Identifier;
                std::size_t j = i + 1;
                while (j < s.size() && isIdentifierChar(s[j]))
                    ++j;
                token.text = std::string(s.substr(i, j - i));
                i = j;
            } else if (c == '=' || c == '<' || c == '>' || c == '!') {
                token.kind = TokenKind::Operator;
                // The two-character operators are "<>", "<=", ">=" and "!="; '!' has no
                // one-character form.
                if (i + 1 < s.size() && ((c == '<' && (s[i + 1] == '>' || s[i + 1] == '='))
                                         || (c == '>' && s[i + 1] == '=') || (c == '!' && s[i + 1] == '='))) {
                    token.text = std::string(s.substr(i, 2));
                    i += 2;
                } else if (c == '!') {
                    Fail("unexpected '!' at position " + std::to_string(i + 1));
                } else {
                    token.text = std::string(1, c);
                    ++i;
                }
            } else {
                Fail("unexpected " + describeChar(c) + " at position " + std::to_string(i + 1));
            }
            m_tokens.push_back(std::move(token));
        }
        Token end;
        end.kind = TokenKind::End;
        // The End token sits just past the text, so errors at the end name that position.
        end.position = s.size();
        m_tokens.push_back(end);
    }

    const Token &Peek() const { return m_tokens[m_pos]; }
    // Take never moves past End, so reading past the end keeps returning End.
    const Token &Take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    bool IsKeyword(const Token &token, std::string_view keyword) const
    {
        return token.kind == TokenKind::Identifier && values::EqualsIgnoreAsciiCase(token.text, keyword);
    }

    bool IsAnyKeyword(const Token &token) const
    {
        // Keywords cannot name fields bare, so a column named like a keyword must be written in
        // brackets.
        for (const char *k : {"and", "or", "not", "in", "like", "is", "null"}) {
            if (IsKeyword(token, k))
                return true;
        }
        return false;
    }

    int AddNode(FilterExpression::Node node)
    {
        m_expression->m_nodes.push_back(std::move(node));
        // The index is the node's permanent id, used by its parent or by m_root.
        return static_cast<int>(m_expression->m_nodes.size() - 1);
    }

    void Enter(int depth, const Token &at) const
    {
        // Depth grows only at 'not' and '(', the constructs that recurse. And/or chains are
        // collected in a loop and do not count.
        if (depth > FilterExpression::MaxDepth)
            Fail("nesting deeper than " + std::to_string(FilterExpression::MaxDepth) + " levels at position "
                 + std::to_string(at.position + 1));
    }

    int ParseOr(int depth)
    {
        // and binds tighter than or, so "a=1 or b=2 and c=3" becomes Or(a=1, And(b=2, c=3)). A
        // single operand returns its own node, with no Or node around it.
        int first = ParseAnd(depth);
        if (!IsKeyword(Peek(), "or"))
            return first;
        FilterExpression::Node node;
        node.kind = FilterExpression::Node::Kind::Or;
        node.children.push_back(first);
        while (IsKeyword(Peek(), "or")) {
            Take();
            node.children.push_back(ParseAnd(depth));
        }
        return AddNode(std::move(node));
    }

    int ParseAnd(int depth)
    {
        int first = ParseNot(depth);
        if (!IsKeyword(Peek(), "and"))
            return first;
        FilterExpression::Node node;
        node.kind = FilterExpression::Node::Kind::And;
        node.children.push_back(first);
        while (IsKeyword(Peek(), "and")) {
            Take();
            node.children.push_back(ParseNot(depth));
        }
        return AddNode(std::move(node));
    }

    int ParseNot(int depth)
    {
        if (IsKeyword(Peek(), "not")) {
            const Token &notToken = Take();
            Enter(depth + 1, notToken);
            FilterExpression::Node node;
            node.kind = FilterExpression::Node::Kind::Not;
            // Each 'not' nests, so "not not x" gives two Not nodes.
            node.children.push_back(ParseNot(depth + 1));
            return AddNode(std::move(node));
        }
        return ParsePrimary(depth);
    }

    int ParsePrimary(int depth)
    {
        if (Peek().kind == TokenKind::LParen) {
            const Token &open = Take();
            Enter(depth + 1, open);
            const int inner = ParseOr(depth + 1);
            // The error names the opening '(' and what stood where ')' was expected.
            if (Peek().kind != TokenKind::RParen)
                Fail("unbalanced parenthesis: '(' at position " + std::to_string(open.position + 1)
                     + " is not closed (found " + Describe(Peek()) + ")");
            Take();
            // Parentheses add no node; they only group.
            return inner;
        }
        return ParsePredicate();
    }

    Operand ParseOperand(const char *what)
    {
        const Token &token = Peek();
        Operand operand;
        // A bracketed name, or a bare identifier that is not a keyword, refers to a column, looked
        // up ignoring ASCII case.
        if (token.kind == TokenKind::BracketName || (token.kind == TokenKind::Identifier && !IsAnyKeyword(token))) {
            operand.isField = true;
            operand.column = FindColumn(token.text);
            if (operand.column < 0)
                Fail("unknown field '" + token.text + "'");
            operand.type = m_columns[static_cast<std::size_t>(operand.column)].type;
            operand.text = token.text;
        } else if (IsKeyword(token, "null")) {
            operand.isNull = true;
        } else if (token.kind == TokenKind::Text || token.kind == TokenKind::Number) {
            operand.text = token.text;
            // Text and number literals are both analysed, so '5' can compare as a number and a
            // quoted date as a date.
            operand.isNumber = values::ParseNumber(token.text, operand.number);
            operand.date = DateTime::Parse(token.text);
        } else {
            Fail(std::string("expected ") + what + " but found " + Describe(token));
        }
        // The token is consumed only after it is accepted.
        Take();
        return operand;
    }

    int FindColumn(std::string_view name) const
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (values::EqualsIgnoreAsciiCase(m_columns[i].name, name))
                return static_cast<int>(i);
        }
        return -1;
    }

    int ParsePredicate()
    {
        FilterExpression::Node node;
        node.left = ParseOperand("a field, text or number");
        // A reference into m_tokens stays valid because the token vector no longer changes after
        // Tokenize.
        const Token &next = Peek();
        if (next.kind == TokenKind::Operator) {
            // Every operator token leads to a comparison; any spelling not matched by the earlier
            // tests is ">=".
            const std::string &op = Take().text;
            node.kind = FilterExpression::Node::Kind::Compare;
            if (op == "=")
                node.op = CompareOp::Equal;
            else if (op == "<>" || op == "!=")
                node.op = CompareOp::NotEqual;
            else if (op == "<")
                node.op = CompareOp::Less;
            else if (op == "<=")
                node.op = CompareOp::LessEqual;
            else if (op == ">")
                node.op = CompareOp::Greater;
            else
                node.op = CompareOp::GreaterEqual;
            // The right side may also be a field, e.g. "qty > minqty" compares two columns per
            // row.
            node.right = ParseOperand(("a value after '" + op + "'").c_str());
            return AddNode(std::move(node));
        }
        bool negated = false;
        if (IsKeyword(next, "not")) {
            Take();
            negated = true;
            // 'not' after an operand is only a prefix for in or like; "is not null" is read in the
            // is branch.
            if (!IsKeyword(Peek(), "in") && !IsKeyword(Peek(), "like"))
                Fail("expected 'in' or 'like' after 'not' but found " + Describe(Peek()));
        }
        if (IsKeyword(Peek(), "in")) {
            Take();
            node.kind = FilterExpression::Node::Kind::In;
            node.negated = negated;
            if (Peek().kind != TokenKind::LParen)
                Fail("expected '(' after 'in' but found " + Describe(Peek()));
            Take();
            // An empty list "in ()" is refused.
            if (Peek().kind == TokenKind::RParen)
                Fail("empty value list after 'in'");
            while (true) {
                const Token &item = Peek();
                // The list takes only literals, so a trailing comma fails here when ')' is found
                // instead of a value.
                if (item.kind != TokenKind::Text && item.kind != TokenKind::Number)
                    Fail("expected text or a number in the 'in' list but found " + Describe(item));
                node.list.push_back(ParseOperand("a value"));
                if (Peek().kind == TokenKind::Comma) {
                    Take();
                    continue;
                }
                if (Peek().kind == TokenKind::RParen) {
                    Take();
                    break;
                }
                Fail("unbalanced parenthesis: expected ',' or ')' in the 'in' list but found " + Describe(Peek()));
            }
            return AddNode(std::move(node));
        }
        if (IsKeyword(Peek(), "like")) {
            Take();
            node.kind = FilterExpression::Node::Kind::Like;
            node.negated = negated;
            // The pattern must be quoted text; it is stored raw and matched per row by likeMatch.
            if (Peek().kind != TokenKind::Text)
                Fail("expected quoted text after 'like' but found " + Describe(Peek()));
            node.right.text = Take().text;
            return AddNode(std::move(node));
        }
        if (IsKeyword(Peek(), "is")) {
            Take();
            node.kind = FilterExpression::Node::Kind::IsNull;
            // "is not null" negates the test; the left side may be a field or a literal.
            if (IsKeyword(Peek(), "not")) {
                Take();
                node.negated = true;
            }
            if (!IsKeyword(Peek(), "null"))
                Fail("expected 'null' after 'is' but found " + Describe(Peek()));
            Take();
            return AddNode(std::move(node));
        }
        // A null literal has empty text, so the message names it as null.
        Fail("expected a comparison, 'in', 'like' or 'is' after '" + (node.left.isField || !node.left.isNull ? node.left.text : std::string("null"))
             + "' but found " + Describe(Peek()));
    }

    std::string_view m_text;
    const std::vector<Dataset::Column> &m_columns;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    // Points into the object that Run returns, so nodes added during parsing land in that
    // expression.
    FilterExpression *m_expression = nullptr;
};

std::shared_ptr<const FilterExpression> FilterExpression::Parse(std::string_view text,
                                                                const std::vector<Dataset::Column> &columns)
{
    FilterParser parser(text, columns);
    // The column list is only read during parsing; the expression keeps column indexes, so it
    // stays tied to this column order.
    return parser.Run();
}

} // namespace orva
