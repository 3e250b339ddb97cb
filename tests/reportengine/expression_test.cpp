// Expressions of the project files and the two number formats.
#include "os/format_settings.h"
#include "reportengine/expression.h"
#include "reportengine/number_format.h"

#include <QHash>
#include <gtest/gtest.h>

using reportengine::Expression;
using reportengine::Value;

namespace {

class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module formats give a decimal comma, which every printed value below follows.
        os::setModuleFormats();
        values_.insert(QStringLiteral("TipoRiga"), Value::text(QStringLiteral("DETTAGLI")));
        values_.insert(QStringLiteral("IMPORTO"), Value::fromDefinition(QStringLiteral("1234,5"), reportengine::kTypeNumeric));
        // Numeric definitions are read with either a comma or a dot as decimal separator, as
        // "1234,5" and "-98765.432" both show.
        values_.insert(QStringLiteral("Totale.IMPORTO"), Value::fromDefinition(QStringLiteral("-98765.432"), reportengine::kTypeNumeric));
        values_.insert(QStringLiteral("VUOTO"), Value::fromDefinition(QString(), reportengine::kTypeNumeric));
        values_.insert(QStringLiteral("DATA"), Value::fromDefinition(QStringLiteral("45292"), reportengine::kTypeDateSerial));
        values_.insert(QStringLiteral("Titolo"), Value::text(QStringLiteral("Ditta: Prova")));
        // The lookup returns a pointer into values_, so the hash must not change while an
        // expression is evaluated; unknown names yield nullptr.
        context_.lookup = [this](const QString& name) -> const Value* {
            const auto it = values_.constFind(name);
            return it == values_.constEnd() ? nullptr : &*it;
        };
    }

    // A parse failure records a test failure but returns a placeholder, so the loop over cases
    // goes on to the next one.
    QString evaluate(const QString& text, int page = 1)
    {
        QString error;
        const std::optional<Expression> expression = Expression::parse(text, &error);
        EXPECT_TRUE(expression.has_value()) << text.toStdString() << ": " << error.toStdString();
        // The page is stored in the context because Page() reads it at evaluation time.
        context_.page = page;
        return expression ? expression->evaluate(context_).display() : QStringLiteral("<unreadable>");
    }

    QHash<QString, Value> values_;
    reportengine::EvaluationContext context_;
};

} // namespace

TEST_F(ExpressionTest, ValuesPrintInTheModuleFormat)
{
    // The mask ending "--&.##" gives two decimals and keeps a zero digit, so 0 prints "0,00"; the
    // all-dash mask rounds to units (1234.5 prints 1.235) and prints nothing for 0; str$ pads to
    // the given width but does not cut wider values (123).
    const struct {
        const char* expression;
        int page;
        const char* printed;
    } cases[] = {
        {"IMPORTO", 1, "1234,5"},
        {"Fstr$(IMPORTO,\"---,---,---,--&.##\",1)", 1, "1.234,50"},
        {"Fstr$(Totale.IMPORTO,\"---,---,---,--&.##\",1)", 1, "-98.765,43"},
        {"Fstr$(Totale.IMPORTO,\"---,---,---,---\",1)", 1, "-98.765"},
        {"Fstr$(IMPORTO,\"---,---,---,---\",1)", 1, "1.235"},
        {"Fstr$(VUOTO,\"---,---,---,--&.##\",1)", 1, ""},
        {"Fstr$(0,\"---,---,---,--&.##\",1)", 1, "0,00"},
        {"Fstr$(0,\"---,---,---,---\",1)", 1, ""},
        {"Fstr$(0.5,\"---,---,---,---\",1)", 1, "1"},
        {"Fstr$(1234567890123,\"---,---,---,---\",1)", 1, "1.234.567.890.123"},
        {"\"Pagina n\u00B0 \"+str$(Page(),2,0)", 7, "Pagina n\u00B0  7"},
        {"str$(Page(),2,0)", 123, "123"},
        {"str$(IMPORTO,10,2)", 1, "   1234,50"},
        {"Titolo + \" - \" + TipoRiga", 1, "Ditta: Prova - DETTAGLI"},
        {"IMPORTO + 1", 1, "1235,5"},
        {"DATA", 1, "01/01/2024"},
        {"'single' + \"double\"", 1, "singledouble"},
        {"", 1, ""},
    };
    // The expression is streamed with a failure so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(evaluate(QString::fromUtf8(c.expression), c.page), QString::fromUtf8(c.printed)) << c.expression;
}

TEST_F(ExpressionTest, ConditionsOfLinesAndLayers)
{
    const struct {
        const char* condition;
        int page;
        bool holds;
    } cases[] = {
        {"TipoRiga='DETTAGLI'", 1, true},
        {"TipoRiga='TOTALI'", 1, false},
        {"Page() = 1", 1, true},
        {"Page() = 1", 2, false},
        {"Page() <> 1", 2, true},
        {"Page() <> 1", 1, false},
        {"IMPORTO > 1000 and TipoRiga = 'DETTAGLI'", 1, true},
        {"IMPORTO < 1000 or Page() >= 3", 2, false},
        {"", 5, true},
    };
    for (const auto& c : cases) {
        // No error pointer is passed; every condition here is expected to read.
        const std::optional<Expression> expression = Expression::parse(QString::fromUtf8(c.condition));
        ASSERT_TRUE(expression.has_value()) << c.condition;
        context_.page = c.page;
        EXPECT_EQ(expression->holds(context_), c.holds) << c.condition << " on page " << c.page;
    }
}

TEST_F(ExpressionTest, UnreadableExpressionsAreRefusedWithAReason)
{
    // Each text is broken in a different way: trailing operator, unclosed quote or bracket, wrong
    // argument count, unknown function, two operands in a row, empty qualified name, unknown
    // operator, empty call.
    for (const char* text : {"Note +", "\"open", "Fstr$(IMPORTO)", "Page(1)", "Somma(IMPORTO)", "IMPORTO IMPORTO",
                             "(IMPORTO", "Totale.", "IMPORTO # 2", "str$()"}) {
        QString error;
        EXPECT_FALSE(Expression::parse(QString::fromUtf8(text), &error).has_value()) << text;
        // A refusal always carries a reason for the message shown to the user.
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST_F(ExpressionTest, NamesAreCollectedForTheDefinitionCheck)
{
    const std::optional<Expression> expression =
        Expression::parse(QStringLiteral("Fstr$(Totale.IMPORTO,\"---\",1) + Titolo + str$(Page(),2,0) + \"CODICE\""));
    ASSERT_TRUE(expression.has_value());
    // Only names that need a definition are collected: Page() and the literal "CODICE" are left
    // out.
    EXPECT_EQ(expression->names(), (QSet<QString>{QStringLiteral("Totale.IMPORTO"), QStringLiteral("Titolo")}));
}

TEST(ReportValueTest, NumbersWithTheProjectsDecimalsAndBooleansInItalian)
{
    os::setModuleFormats();
    const struct {
        const char* contents;
        unsigned type;
        int decimals;
        const char* printed;
    } cases[] = {
        {"1581,3", reportengine::kTypeNumeric, 2, "1581,30"},
        {"743.1", reportengine::kTypeNumeric, 2, "743,10"},
        {"100,0", reportengine::kTypeNumeric, 2, "100,00"},
        {"5119.8100000000004", reportengine::kTypeNumeric, 2, "5119,81"},
        {"-0,004", reportengine::kTypeNumeric, 2, "0,00"},
        {"12", reportengine::kTypeNumeric, 2, "12"},
        {"-7", reportengine::kTypeNumeric, 2, "-7"},
        {"1581,3", reportengine::kTypeNumeric, -1, "1581,3"},
        {"1581,3", reportengine::kTypeNumeric, 0, "1581"},
        {"", reportengine::kTypeNumeric, 2, ""},
        {"True", reportengine::kTypeBoolean, 2, "S\u00EC"},
        {"False", reportengine::kTypeBoolean, -1, "No"},
        {"", reportengine::kTypeBoolean, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value::fromDefinition(QString::fromUtf8(c.contents), c.type).display(c.decimals),
                  QString::fromUtf8(c.printed))
            << c.contents << " " << c.decimals;
}

TEST_F(ExpressionTest, DepthIsBoundedSoNoProjectOverflowsTheStack)
{
    // Builds depth copies of open, then inner, then depth copies of close, so nested(2, "(", "1",
    // ")") gives "((1))".
    const auto nested = [](int depth, const char* open, const char* inner, const char* close) {
        QString text;
        for (int i = 0; i < depth; ++i)
            text += QString::fromUtf8(open);
        text += QString::fromUtf8(inner);
        for (int i = 0; i < depth; ++i)
            text += QString::fromUtf8(close);
        return text;
    };
    // A flat chain of 100001 ones joined by "+" has no brackets at all, yet it must also be
    // refused, so the bound covers the length of an operator chain too.
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 100000; ++i)
        chain += QStringLiteral("+1");
    const struct {
        const char* what;
        QString text;
    } deep[] = {
        {"brackets", nested(10000, "(", "1", ")")},
        {"unclosed brackets", nested(100000, "(", "", "")},
        {"minus signs", nested(10000, "-", "1", "")},
        {"function calls", nested(10000, "str$(", "1", ")")},
        {"operator chain", chain},
    };
    for (const auto& c : deep) {
        QString error;
        EXPECT_FALSE(Expression::parse(c.text, &error).has_value()) << c.what;
        // Each refusal names the depth limit in its message through the word "livelli".
        EXPECT_TRUE(error.contains(QStringLiteral("livelli"))) << c.what << ": " << error.toStdString();
    }

    // Deep but sane expressions still read and evaluate.
    const struct {
        QString text;
        const char* expected;
    } sane[] = {
        {nested(300, "(", "7", ")"), "7"},
        {nested(300, "-", "7", ""), "7"},
        {QStringLiteral("(1+").repeated(100) + QStringLiteral("1") + QStringLiteral(")").repeated(100), "101"},
    };
    for (const auto& c : sane) {
        const std::optional<Expression> expression = Expression::parse(c.text);
        ASSERT_TRUE(expression.has_value()) << c.text.left(40).toStdString();
        EXPECT_EQ(expression->evaluate(context_).display(), QString::fromUtf8(c.expected));
    }
}

