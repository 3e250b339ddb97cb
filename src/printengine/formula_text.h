#pragma once
// Formulas reach the engine as the text of a constant, the way the module
// writes them: 'Asse X: Città', a quote inside doubled ('l''anno').
#include <QString>
#include <optional>

namespace printengine {

// The constant's value: the text between the outer single quotes, each
// doubled quote read as one. nullopt for anything that is not one quoted
// constant (an unquoted word, a quote left single inside, text after the
// closing quote).
std::optional<QString> formulaConstant(const QString& text);

} // namespace printengine
