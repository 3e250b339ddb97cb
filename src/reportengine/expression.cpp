/*
 * Turns expression text into an immutable tree and evaluates that tree against a context. tokenize
 * splits the text into tokens closed by an End token. Parser reads them by recursive descent, one
 * method per precedence level, records every name it meets into the Expression's own name set, and
 * rejects unknown functions and wrong argument counts, so evaluateNode can trust each node's
 * arity. Depth is bounded in two ways: Nesting counts the parser's own recursion, and each node's
 * height bounds the tree that evaluation and destruction later recurse through. Read errors travel
 * as SyntaxError and are caught only in parse.
 */
#include "reportengine/expression.h"

#include "reportengine/number_format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace reportengine {

// The kind decides which fields matter: Literal uses literal; Name uses name; Call uses name and
// its children as arguments; Binary uses name as the operator with two children; Negate uses one
// child.
struct Expression::Node {
    enum class Kind { Literal, Name, Call, Binary, Negate };
    Kind kind = Kind::Literal;
    Value literal;
    QString name; // name, function in lower case, or operator
    std::vector<std::shared_ptr<const Node>> children;
    // Set by withChildren; a leaf is 1, so "1+2" gives the Binary node height 2.
    int height = 1; // levels from here to the deepest leaf
};

namespace {

using Node = Expression::Node;
using NodePtr = std::shared_ptr<const Node>;

// number is meaningful only for Number, and text for the other kinds; the default End kind marks
// the end of the token list.
struct Token {
    enum class Kind { End, Number, String, Name, Function, Operator };
    Kind kind = Kind::End;
    QString text;
    double number = 0;
};

struct SyntaxError : std::runtime_error {
    explicit SyntaxError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Dots may appear inside a name, so Totale.IMPORTO is one token; a name ending in a dot is
// rejected after it is read.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token token;
        // Quotes have no escapes: the string stops at the next quote of the same kind, so a
        // double-quoted string can hold ' but never ".
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                throw SyntaxError(QStringLiteral("testo tra virgolette non chiuso"));
            token.kind = Token::Kind::String;
            token.text = text.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isDigit()) {
            qsizetype end = i;
            // Digits and dots are taken greedily, so "1.2.3" fails to convert and is rejected; a
            // leading ".5" reaches the operator branch and fails as an unexpected character.
            while (end < n && (text[end].isDigit() || text[end] == QLatin1Char('.')))
                ++end;
            bool ok = false;
            token.kind = Token::Kind::Number;
            token.number = text.mid(i, end - i).toDouble(&ok);
            if (!ok)
                throw SyntaxError(QStringLiteral("numero non valido \"%1\"").arg(text.mid(i, end - i)));
            i = end;
        } else if (isNameStart(c)) {
            qsizetype end = i;
            while (end < n && isNamePart(text[end]))
                ++end;
            // A $ right after the name becomes part of it (str$) and is allowed only on a
            // function.
            const bool dollar = end < n && text[end] == QLatin1Char('$');
            if (dollar)
                ++end;
            token.text = text.mid(i, end - i);
            qsizetype next = end;
            while (next < n && text[next].isSpace())
                ++next;
            // Spaces are skipped before looking for "(", so "Page ()" is a function; any name
            // followed by "(" becomes a function token, and unknown ones are rejected later in
            // call.
            if (next < n && text[next] == QLatin1Char('('))
                token.kind = Token::Kind::Function;
            else if (dollar)
                throw SyntaxError(QStringLiteral("funzione %1 senza argomenti").arg(token.text));
            else if (token.text.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0
                     || token.text.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0)
                token.kind = Token::Kind::Operator, token.text = token.text.toLower();
            else
                token.kind = Token::Kind::Name;
            if (token.text.endsWith(QLatin1Char('.')))
                throw SyntaxError(QStringLiteral("nome non valido \"%1\"").arg(token.text));
            i = end;
        } else {
            // Two-character operators are tried first so "<=" is not read as "<" followed by "=";
            // near the end of the text mid returns one character and simply fails to match.
            static const QStringList twoChar{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            const QString pair = text.mid(i, 2);
            token.kind = Token::Kind::Operator;
            if (twoChar.contains(pair)) {
                token.text = pair;
                i += 2;
            } else if (QStringLiteral("+-*/=<>(),").contains(c)) {
                token.text = c;
                ++i;
            } else {
                throw SyntaxError(QStringLiteral("carattere non atteso \"%1\"").arg(c));
            }
        }
        tokens.push_back(token);
    }
    // The closing End token is never consumed by the parser, so peek cannot index past the vector.
    tokens.push_back(Token{});
    return tokens;
}

// Reading, evaluating and freeing an expression each recurse once per
// level: a project with brackets nested thousands deep, or a chain of
// thousands of operators, would overflow the stack. No real expression
// comes near this.
constexpr int kMaxDepth = 1000;

// Returned rather than thrown so callers write throw tooDeep().
SyntaxError tooDeep()
{
    return SyntaxError(QStringLiteral("espressione annidata oltre %1 livelli").arg(kMaxDepth));
}

class Parser {
public:
    // names refers to the set of the Expression being built; if reading fails, that Expression is
    // discarded along with it.
    Parser(std::vector<Token> tokens, QSet<QString>& names)
        : tokens_(std::move(tokens))
        , names_(names)
    {
    }

    NodePtr parseAll()
    {
        NodePtr root = logical();
        // Catches leftover tokens, e.g. "a b" or a second comparison as in "a<b<c".
        if (peek().kind != Token::Kind::End)
            throw SyntaxError(QStringLiteral("testo in più dopo l'espressione: \"%1\"").arg(peek().text));
        return root;
    }

private:
    const Token& peek() const { return tokens_[position_]; }
    bool isOperator(const char* text) const
    {
        return peek().kind == Token::Kind::Operator && peek().text == QLatin1String(text);
    }
    void expect(const char* text)
    {
        if (!isOperator(text))
            throw SyntaxError(QStringLiteral("atteso \"%1\"").arg(QLatin1String(text)));
        ++position_;
    }

    // One level of the parser's own recursion.
    class Nesting {
    public:
        explicit Nesting(int& depth)
            : depth_(depth)
        {
            // The count is undone here because a destructor does not run when the constructor
            // throws.
            if (++depth_ > kMaxDepth) {
                --depth_;
                throw tooDeep();
            }
        }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    static NodePtr withChildren(std::shared_ptr<Node> node, std::vector<NodePtr> children)
    {
        // This catches long operator chains such as "1+1+1+…": the loops build them without
        // recursing, but each "+" adds a level; after 1000 of them the height is 1001 and reading
        // stops.
        for (const NodePtr& child : children)
            node->height = std::max(node->height, child->height + 1);
        if (node->height > kMaxDepth)
            throw tooDeep();
        node->children = std::move(children);
        return node;
    }

    static NodePtr binary(const QString& op, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Binary;
        node->name = op;
        return withChildren(std::move(node), {std::move(left), std::move(right)});
    }

    NodePtr logical()
    {
        // Only this level and negation count nesting; brackets and function arguments both
        // re-enter here, so each of them adds one level.
        const Nesting level(depth_);
        NodePtr left = comparison();
        // "and" and "or" share one precedence and group from the left: "a or b and c" is (a or b)
        // and c.
        while (isOperator("and") || isOperator("or")) {
            const QString op = tokens_[position_++].text;
            left = binary(op, left, comparison());
        }
        return left;
    }

    NodePtr comparison()
    {
        NodePtr left = sum();
        // At most one comparison is taken; tokens hold whole operators, so testing "<" never
        // matches a "<=" token.
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="}) {
            if (isOperator(op)) {
                ++position_;
                return binary(QLatin1String(op), left, sum());
            }
        }
        return left;
    }

    NodePtr sum()
    {
        NodePtr left = product();
        // Groups from the left: "8-3-2" is (8-3)-2, giving 3.
        while (isOperator("+") || isOperator("-")) {
            const QString op = tokens_[position_++].text;
            left = binary(op, left, product());
        }
        return left;
    }

    NodePtr product()
    {
        NodePtr left = unary();
        while (isOperator("*") || isOperator("/")) {
            const QString op = tokens_[position_++].text;
            left = binary(op, left, unary());
        }
        return left;
    }

    NodePtr unary()
    {
        if (isOperator("-")) {
            const Nesting level(depth_);
            ++position_;
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Negate;
            return withChildren(std::move(node), {unary()});
        }
        return primary();
    }

    NodePtr primary()
    {
        // Number and String nodes keep the default Literal kind.
        const Token token = peek();
        auto node = std::make_shared<Node>();
        switch (token.kind) {
        case Token::Kind::Number:
            ++position_;
            node->literal = Value::number(token.number);
            return node;
        case Token::Kind::String:
            ++position_;
            node->literal = Value::text(token.text);
            return node;
        case Token::Kind::Name:
            ++position_;
            node->kind = Node::Kind::Name;
            node->name = token.text;
            // Only names in operand position are recorded; function names are not.
            names_.insert(token.text);
            return node;
        case Token::Kind::Function:
            ++position_;
            return call(token.text);
        case Token::Kind::Operator:
            if (token.text == QLatin1String("(")) {
                ++position_;
                // Brackets produce no node of their own; the inner tree is returned directly.
                NodePtr inner = logical();
                expect(")");
                return inner;
            }
            throw SyntaxError(QStringLiteral("operatore \"%1\" fuori posto").arg(token.text));
        case Token::Kind::End:
            break;
        }
        // Reached when the text stops where an operand is needed, as in "1+".
        throw SyntaxError(QStringLiteral("espressione incompleta"));
    }

    // Arguments are read before the arity is checked, so a fault inside an argument is reported
    // first; the lowered name makes PAGE() and page() the same. Allowed counts: page none, str$
    // one to three, fstr$ two or three.
    NodePtr call(const QString& function)
    {
        auto building = std::make_shared<Node>();
        building->kind = Node::Kind::Call;
        building->name = function.toLower();
        expect("(");
        std::vector<NodePtr> given;
        if (!isOperator(")")) {
            given.push_back(logical());
            while (isOperator(",")) {
                ++position_;
                given.push_back(logical());
            }
        }
        expect(")");
        const NodePtr node = withChildren(std::move(building), std::move(given));
        const auto arguments = node->children.size();
        bool known = true;
        bool fits = true;
        if (node->name == QLatin1String("page"))
            fits = arguments == 0;
        else if (node->name == QLatin1String("str$"))
            fits = arguments >= 1 && arguments <= 3;
        else if (node->name == QLatin1String("fstr$"))
            fits = arguments >= 2 && arguments <= 3;
        else
            known = false;
        if (!known)
            throw SyntaxError(QStringLiteral("funzione sconosciuta %1").arg(function));
        if (!fits)
            throw SyntaxError(QStringLiteral("numero di argomenti errato per %1").arg(function));
        return node;
    }

    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    // Current parser recursion, checked against kMaxDepth by Nesting.
    int depth_ = 0;
    QSet<QString>& names_;
};

bool numericLike(const Value& value)
{
    // Anything but text compares as a number.
    return value.type() != Value::Type::Text;
}

int compare(const Value& left, const Value& right)
{
    if (numericLike(left) && numericLike(right)) {
        const double a = left.toNumber();
        const double b = right.toNumber();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Mixed sides compare their printed forms case-sensitively, so the number 10 against the text
    // "9" compares "10" with "9" and comes out smaller.
    return QString::compare(left.display(), right.display());
}

Value evaluateNode(const Node& node, const EvaluationContext& context)
{
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Name: {
        const Value* value = context.lookup ? context.lookup(node.name) : nullptr;
        // A missing lookup function and an unknown name both give an empty text.
        return value ? *value : Value::text(QString());
    }
    case Node::Kind::Negate:
        return Value::number(-evaluateNode(*node.children[0], context).toNumber());
    case Node::Kind::Call: {
        std::vector<Value> arguments;
        for (const NodePtr& child : node.children)
            arguments.push_back(evaluateNode(*child, context));
        if (node.name == QLatin1String("page"))
            return Value::number(context.page);
        if (node.name == QLatin1String("str$")) {
            // Width and decimals are truncated to int, so 2.9 becomes 2.
            const int width = arguments.size() > 1 ? static_cast<int>(arguments[1].toNumber()) : 0;
            const int decimals = arguments.size() > 2 ? static_cast<int>(arguments[2].toNumber()) : 0;
            // An empty first argument gives an empty text instead of a formatted zero.
            return Value::text(arguments[0].isEmpty() ? QString() : formatFixed(arguments[0].toNumber(), width, decimals));
        }
        // Only fstr$ reaches here, since call accepts no other function names.
        return Value::text(arguments[0].isEmpty() ? QString() : formatByMask(arguments[0].toNumber(), arguments[1].display()));
    }
    case Node::Kind::Binary:
        break;
    }
    const Value left = evaluateNode(*node.children[0], context);
    const Value right = evaluateNode(*node.children[1], context);
    const QString& op = node.name;
    if (op == QLatin1String("+")) {
        if (left.type() == Value::Type::Number && right.type() == Value::Type::Number)
            return Value::number(left.toNumber() + right.toNumber());
        if (left.type() == Value::Type::Date && right.type() == Value::Type::Number)
            return Value::dateSerial(left.toNumber() + right.toNumber());
        // Order matters: Date plus Number gives a date, while Number plus Date, or 1 plus the text
        // "2", joins printed forms ("12").
        return Value::text(left.display() + right.display());
    }
    if (op == QLatin1String("-"))
        return Value::number(left.toNumber() - right.toNumber());
    if (op == QLatin1String("*"))
        return Value::number(left.toNumber() * right.toNumber());
    if (op == QLatin1String("/")) {
        const double divisor = right.toNumber();
        // Dividing by zero gives an empty number rather than infinity.
        return divisor == 0 ? Value::empty(Value::Type::Number) : Value::number(left.toNumber() / divisor);
    }
    // Both sides were already evaluated; "and" and "or" do not short-circuit.
    if (op == QLatin1String("and"))
        return Value::boolean(left.toBoolean() && right.toBoolean());
    if (op == QLatin1String("or"))
        return Value::boolean(left.toBoolean() || right.toBoolean());
    // Only comparison operators remain, so the last line handles ">=".
    const int order = compare(left, right);
    if (op == QLatin1String("="))
        return Value::boolean(order == 0);
    if (op == QLatin1String("<>"))
        return Value::boolean(order != 0);
    if (op == QLatin1String("<"))
        return Value::boolean(order < 0);
    if (op == QLatin1String(">"))
        return Value::boolean(order > 0);
    if (op == QLatin1String("<="))
        return Value::boolean(order <= 0);
    return Value::boolean(order >= 0);
}

} // namespace

std::optional<Expression> Expression::parse(const QString& text, QString* error)
{
    Expression expression;
    // A blank text gives an expression with no tree and no names: it evaluates to empty text and
    // always holds.
    if (text.trimmed().isEmpty())
        return expression;
    try {
        Parser parser(tokenize(text), expression.names_);
        expression.root_ = parser.parseAll();
        return expression;
    } catch (const SyntaxError& failure) {
        // what() holds the message converted to UTF-8 and is decoded from UTF-8 again, so accented
        // Italian letters survive.
        if (error)
            *error = QString::fromStdString(failure.what());
        return std::nullopt;
    }
}

Value Expression::evaluate(const EvaluationContext& context) const
{
    return root_ ? evaluateNode(*root_, context) : Value::text(QString());
}

bool Expression::holds(const EvaluationContext& context) const
{
    return !root_ || evaluate(context).toBoolean();
}

std::optional<QString> Expression::literalText() const
{
    // Only a single string literal qualifies; "'a' + 'b'" or a number literal gives nullopt.
    if (root_ && root_->kind == Node::Kind::Literal && root_->literal.type() == Value::Type::Text)
        return root_->literal.display();
    return std::nullopt;
}

} // namespace reportengine
