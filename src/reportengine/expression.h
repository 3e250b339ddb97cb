#pragma once
// Expressions of the project files: the texts of columns and text objects,
// and the conditions of lines, objects and layers.
//
//   expression := comparison { ("and" | "or") comparison }
//   comparison := sum [ ("=" | "<>" | "<" | ">" | "<=" | ">=") sum ]
//   sum        := product { ("+" | "-") product }
//   product    := unary { ("*" | "/") unary }
//   unary      := "-" unary | primary
//   primary    := number | string | name | function "(" [ expression { "," expression } ] ")"
//               | "(" expression ")"
//   string     := '"' any text '"' | "'" any text "'"
//   name       := letter or "_", then letters, digits, "_" and "." (Totale.IMPORTO)
//   function   := Page() | str$(number [, width [, decimals]]) | Fstr$(value, "mask" [, flags])
//
// Function names and "and"/"or" are read without regard to letter case.
// "+" adds two numbers and otherwise joins the printed forms of both
// sides; comparisons compare numbers when both sides are numbers, dates or
// Booleans, and texts otherwise. Evaluation never fails: a text used as a
// number counts as the number it reads as, or 0.
#include "reportengine/report_value.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace reportengine {

// What an expression sees when it is evaluated.
struct EvaluationContext {
    // The value of a variable or field; null when it is not defined.
    std::function<const Value*(const QString& name)> lookup;
    int page = 1;
};

class Expression {
public:
    struct Node;

    // The expression text; nullopt and the reason in `error` (Italian) when
    // it cannot be read. An empty text is a valid expression giving "".
    static std::optional<Expression> parse(const QString& text, QString* error = nullptr);

    // Every variable and field name the expression uses.
    const QSet<QString>& names() const { return names_; }
    bool isEmpty() const { return !root_; }
    // The value; an unknown name gives an empty text.
    Value evaluate(const EvaluationContext& context) const;
    // For conditions: an empty expression holds.
    bool holds(const EvaluationContext& context) const;
    // The text of a string literal when the whole expression is one.
    std::optional<QString> literalText() const;

private:
    std::shared_ptr<const Node> root_;
    QSet<QString> names_;
};

} // namespace reportengine
