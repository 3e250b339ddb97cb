/*
 * Reads and writes one column of the owning data set. Values are read from the owner's current
 * buffer and converted on read with convertValue, and they are shaped for display or editing by
 * the display and edit formats, falling back to a picture from the column's scale. Writing goes
 * through setValue, which requires the owner to be in Edit or Insert. It converts the value and
 * truncates text to the column size, stores it in the edit buffer, then signals the row change
 * unless controls are disabled.
 */
#include "db/field.h"

#include "db/dataset.h"
#include "db/error.h"
#include "db/number_format.h"
#include "db/value_convert.h"
#include "os/format_settings.h"

namespace db {

namespace {

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::Smallint: case FieldType::Integer: case FieldType::Largeint:
    case FieldType::AutoInc: case FieldType::Float:
        return true;
    default:
        return false;
    }
}

// The picture a scaled number shows without a format of its own: every
// decimal of its scale, as an amount is shown elsewhere ("685,60").
QString scaleFormat(const FieldDef& def)
{
    // A Float column of scale 2 gives "0.00"; scale 0 or any other type gives an empty picture.
    return def.type == FieldType::Float && def.scale > 0 ? QStringLiteral("0.") + QString(def.scale, QLatin1Char('0'))
                                                         : QString();
}

bool isTemporal(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

// A date picture written the classic way ("dd/mm/yyyy hh:nn") in Qt's
// notation: "m" is the month except right after an hour, "n" the minute.
QString qtDatePicture(const QString& picture)
{
    // "dd/mm/yyyy hh:nn" becomes "dd" + separator + "MM" + separator + "yyyy hh:mm": the first m's
    // are months, and n becomes Qt's minute m. Letters are lowercased first, so "HH" is read as
    // "hh".
    QString out;
    bool afterHour = false;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i].toLower();
        // Text between quotes is copied as a Qt literal in single quotes; an unclosed quote takes
        // the rest of the picture.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = picture.indexOf(picture[i], i + 1);
            const QString literal = picture.mid(i + 1, (end < 0 ? picture.size() : end) - i - 1);
            out += QLatin1Char('\'') + literal + QLatin1Char('\'');
            i = end < 0 ? picture.size() : end;
            continue;
        }
        if (c == QLatin1Char('m')) {
            out += afterHour ? QLatin1Char('m') : QLatin1Char('M');
            continue;
        }
        if (c == QLatin1Char('n'))
            out += QLatin1Char('m');
        else if (c == QLatin1Char('/'))
            out += os::formatSettings().dateSeparator;
        else
            out += c;
        // Colons and spaces keep the after-hour state, so the m in "hh:mm" is a minute; any other
        // character ends it.
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            afterHour = false;
    }
    return out;
}

} // namespace

void Field::setLook(QString& look, const QString& format)
{
    // Signals only on a real change, so setting the same format twice emits nothing.
    if (format == look)
        return;
    look = format;
    if (owner_)
        emit owner_->fieldLookChanged();
}

Field::Field(DataSet* owner, const FieldDef& def, int fieldNo)
    : owner_(owner)
    , def_(def)
    , fieldNo_(fieldNo)
{
}

int Field::index() const
{
    // Position by identity in the owner's list; -1 when the owner does not list this field.
    for (int i = 0; i < owner_->fieldCount(); ++i) {
        if (owner_->field(i) == this)
            return i;
    }
    return -1;
}

void Field::setIndex(int index)
{
    owner_->moveField(this, index);
}

int Field::displayWidth() const
{
    // An explicit width of 0 or more wins; otherwise the width follows the type, and a String with
    // no size gets 20.
    if (displayWidth_ >= 0)
        return displayWidth_;
    switch (def_.type) {
    case FieldType::String: return def_.size > 0 ? def_.size : 20;
    case FieldType::Smallint: return 6;
    case FieldType::Integer: case FieldType::AutoInc: return 11;
    case FieldType::Largeint: return 15;
    case FieldType::Float: return 10;
    case FieldType::Date: return 10;
    case FieldType::Time: return 8;
    case FieldType::DateTime: return 19;
    case FieldType::Boolean: return 5;
    default: return 10;
    }
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QVariant Field::value() const
{
    const Record* buffer = owner_->currentBuffer();
    // With no buffer or a fieldNo_ outside the record, the result is an invalid QVariant, which
    // reads as null.
    if (!buffer || fieldNo_ < 0 || fieldNo_ >= static_cast<int>(buffer->size()))
        return QVariant();
    return (*buffer)[static_cast<size_t>(fieldNo_)];
}

QString Field::asString() const
{
    const QVariant v = value();
    return (v.isValid() && !v.isNull()) ? convertValue(v, FieldType::String).toString() : QString();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    // A null value reads as 0 here, as it does in the other as* readers (empty, 0.0 or false).
    return (v.isValid() && !v.isNull()) ? convertValue(v, FieldType::Largeint).toLongLong() : 0;
}

int Field::asInteger() const
{
    const QVariant v = value();
    return (v.isValid() && !v.isNull()) ? convertValue(v, FieldType::Integer).toInt() : 0;
}

double Field::asFloat() const
{
    const QVariant v = value();
    return (v.isValid() && !v.isNull()) ? convertValue(v, FieldType::Float).toDouble() : 0.0;
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    return (v.isValid() && !v.isNull()) ? convertValue(v, FieldType::DateTime).toDateTime() : QDateTime();
}

QDate Field::asDate() const
{
    // The date part of asDateTime, so a null value gives an invalid QDate.
    return asDateTime().date();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    return (v.isValid() && !v.isNull()) ? convertValue(v, FieldType::Boolean).toBool() : false;
}

QString Field::displayText() const
{
    return displayTextFor(value());
}

QString Field::displayTextFor(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QString();
    // A temporal field has a picture only when displayFormat_ is set, since scaleFormat is empty
    // for every type but Float.
    const QString format = displayFormat_.isEmpty() ? scaleFormat(def_) : displayFormat_;
    if (!format.isEmpty()) {
        if (isNumeric(def_.type))
            return formatNumber(format, convertValue(v, FieldType::Float).toDouble());
        if (isTemporal(def_.type))
            return convertValue(v, FieldType::DateTime).toDateTime().toString(qtDatePicture(displayFormat_));
    }
    return convertValue(v, FieldType::String).toString();
}

QString Field::editText() const
{
    if (isNull())
        return QString();
    // Without an edit format a number is edited as it is displayed.
    const QString format = !editFormat_.isEmpty() ? editFormat_
                           : !displayFormat_.isEmpty() ? displayFormat_
                                                        : scaleFormat(def_);
    if (isNumeric(def_.type) && !format.isEmpty())
        return formatNumber(format, asFloat());
    return asString();
}

void Field::setValue(const QVariant& value)
{
    const DataSet::State state = owner_->state();
    // The state is checked first, then readOnly_, then the buffer; each failure throws before
    // anything is written.
    if (state != DataSet::State::Edit && state != DataSet::State::Insert)
        throw Error(QStringLiteral("Il data set non è in modifica né in inserimento"));
    if (readOnly_)
        throw Error(QStringLiteral("Il campo '%1' non può essere modificato").arg(def_.name));
    Record* buffer = owner_->editBuffer();
    if (!buffer || fieldNo_ >= static_cast<int>(buffer->size()))
        throw Error(QStringLiteral("Il campo '%1' non ha un record corrente").arg(def_.name));
    (*buffer)[static_cast<size_t>(fieldNo_)] = convert(value);
    if (!owner_->controlsDisabled())
        emit owner_->rowChanged(owner_->currentRow());
}

void Field::setAsString(const QString& text)
{
    // Empty text stores a null value.
    setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

QVariant Field::convert(const QVariant& value) const
{
    // An empty string becomes null before conversion, so it never reaches the column as an empty
    // value.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    QVariant converted = convertValue(value, def_.type);
    // For a column of size 5, "abcdefg" is stored as "abcde".
    if (def_.type == FieldType::String && def_.size > 0 && converted.toString().size() > def_.size)
        converted = converted.toString().left(def_.size);
    return converted;
}

} // namespace db
