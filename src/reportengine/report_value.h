#pragma once
// A value of the report engine: what a variable or field holds, and what an
// expression evaluates to. Numbers keep the text they were defined with only
// for their "empty" state: an empty numeric or date field prints as nothing.
#include <QString>

namespace reportengine {

// The type codes the caller gives with each definition.
constexpr unsigned kTypeNumeric = 0x08000000;
constexpr unsigned kTypeBoolean = 0x02000000;
constexpr unsigned kTypeDateSerial = 0x04000002;
constexpr unsigned kTypeText = 0x10000000;

class Value {
public:
    enum class Type { Text, Number, Boolean, Date };

    Value() = default;
    static Value text(const QString& text);
    static Value number(double number);
    // A number that prints as defined: `whole` as digits alone, otherwise
    // with the project's decimals (how a recorded page is read back).
    static Value number(double number, bool whole);
    static Value boolean(bool value);
    // Days since 30/12/1899, the fraction being the time of day.
    static Value dateSerial(double days);
    static Value empty(Type type);
    // Contents as the caller defines them, read by the type code: numbers
    // with "," or "." as decimal separator (digits alone, with an optional
    // sign, are an integer), dates as a day number. Text that
    // does not read as its type gives an empty value of that type.
    static Value fromDefinition(const QString& contents, unsigned typeCode);

    Type type() const { return type_; }
    bool isEmpty() const { return empty_; }
    bool isWhole() const { return whole_; }
    // The number behind numbers, dates and Booleans (1/0); text that reads
    // as a number gives it, other text 0.
    double toNumber() const;
    bool toBoolean() const;
    // How the value prints: numbers in the module's format (decimal ","),
    // dates as dd/MM/yyyy, Booleans as "Sì"/"No". With decimals of 0 or
    // more (a project's "Decimals"), a number that is not a whole one, or
    // that was defined with a decimal separator, prints with exactly that
    // many decimals; a number defined as digits alone prints as it is.
    QString display(int decimals = -1) const;

private:
    Type type_ = Type::Text;
    QString text_;
    double number_ = 0;
    bool empty_ = false;
    bool whole_ = false; // a number defined or computed as an integer
};

// Reads "1234,5", "-1.234,50", "1234.5": the separator that comes last is
// the decimal one, the other one groups thousands. False for anything else.
bool readLooseNumber(const QString& text, double& value);

} // namespace reportengine
