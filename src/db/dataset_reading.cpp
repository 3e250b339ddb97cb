// The data set as libraries loaded by name read it (dataset.h): thin calls
// into what exists, with failures turned into texts, since an exception
// must not travel through the meta-object system into another library.
#include "db/dataset.h"

#include <exception>

namespace db {

namespace {

// The field at a position, or null when there is none.
const Field* fieldOrNull(const DataSet& dataSet, int index)
{
    // An index out of range yields null, so each accessor below returns its empty value instead of
    // calling field().
    return index >= 0 && index < dataSet.fieldCount() ? dataSet.field(index) : nullptr;
}

// Returns an empty string when step succeeds; otherwise it returns the exception's text, or
// "errore sconosciuto" for a non-standard exception or an empty what().
template <typename Step>
QString reasonOfFailure(Step step)
{
    try {
        step();
        return QString();
    } catch (const std::exception& error) {
        const QString reason = QString::fromUtf8(error.what());
        return reason.isEmpty() ? QStringLiteral("errore sconosciuto") : reason;
    } catch (...) {
        return QStringLiteral("errore sconosciuto");
    }
}

QString kindName(FieldType type)
{
    // All four integer kinds map to "integer"; String and Unknown fall through to "text".
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::AutoInc: return QStringLiteral("integer");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("datetime");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::Memo: return QStringLiteral("memo");
    case FieldType::Blob: return QStringLiteral("blob");
    case FieldType::String:
    case FieldType::Unknown: break;
    }
    return QStringLiteral("text");
}

} // namespace

QString DataSet::fieldNameAt(int index) const
{
    const Field* field = fieldOrNull(*this, index);
    return field ? field->fieldName() : QString();
}

QString DataSet::fieldLabelAt(int index) const
{
    const Field* field = fieldOrNull(*this, index);
    return field ? field->displayLabel() : QString();
}

bool DataSet::fieldVisibleAt(int index) const
{
    const Field* field = fieldOrNull(*this, index);
    return field && field->visible();
}

int DataSet::fieldWidthAt(int index) const
{
    const Field* field = fieldOrNull(*this, index);
    return field ? field->displayWidth() : 0;
}

QString DataSet::fieldKindAt(int index) const
{
    const Field* field = fieldOrNull(*this, index);
    return field ? kindName(field->dataType()) : QString();
}

QString DataSet::fieldTextAt(int index) const
{
    const Field* field = fieldOrNull(*this, index);
    QString text;
    if (field)
        reasonOfFailure([&] { text = field->displayText(); });
    return text;
}

QVariant DataSet::fieldValueAt(int index) const
{
    const Field* field = fieldOrNull(*this, index);
    QVariant value;
    if (field)
        reasonOfFailure([&] { value = field->value(); });
    return value;
}

QString DataSet::fetchEveryRow()
{
    // An empty result means the fetch succeeded; any other text is the reason it failed.
    return reasonOfFailure([this] { fetchAll(); });
}

QString DataSet::toFirstRow()
{
    return reasonOfFailure([this] { first(); });
}

QString DataSet::toNextRow()
{
    return reasonOfFailure([this] { next(); });
}

QString DataSet::toRowNumber(int number)
{
    // number goes to setRecNo unchanged; a failure comes back as its text.
    return reasonOfFailure([this, number] { setRecNo(number); });
}

} // namespace db
