/*
 * Moves work-table values between QVariant and SQLite statements, and translates field definitions
 * to and from SQL type declarations. declaredType and readDeclaredType are inverses for the types
 * they know, so a work table created with one is read back into the same FieldDef. bindValue first
 * tries bindAsIs, which binds common already-typed values without any conversion, and otherwise
 * converts through db::convertValue before binding by field type. Dates and times are stored as
 * ISO text, and columnValue parses that text back, returning null for SQL NULL and for text that
 * does not parse.
 */
#include "worktables/field_storage.h"

#include "db/value_convert.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <sqlite3.h>
#include <utility>

namespace worktables {

namespace {

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because utf8 is a local that
    // dies at the end of this function.
    sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// A date as yyyy-MM-dd, as QDate::toString(Qt::ISODate) writes it for the
// years 1 to 9999, without building a QString.
bool bindIsoDate(sqlite3_stmt* statement, int index, const QDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Outside four-digit years the fixed ten-character layout cannot hold the year, so the general
    // conversion handles the date instead.
    if (year < 1 || year > 9999)
        return false;
    char text[10];
    // Writes the year right to left, zero-padded: year 45 gives "0045".
    for (int i = 3; i >= 0; --i, year /= 10)
        text[i] = static_cast<char>('0' + year % 10);
    text[4] = '-';
    // Month and day are always one or two digits, so each fills exactly two characters, with a
    // leading zero below 10.
    text[5] = static_cast<char>('0' + month / 10);
    text[6] = static_cast<char>('0' + month % 10);
    text[7] = '-';
    text[8] = static_cast<char>('0' + day / 10);
    text[9] = static_cast<char>('0' + day % 10);
    sqlite3_bind_text(statement, index, text, 10, SQLITE_TRANSIENT);
    return true;
}

// The forms a fetched answer mostly holds, already what their field
// stores: bound as they are. A work table of an answer binds every value of
// every row, so the general conversion would cost more than the insert.
// False when the value needs the conversion.
bool bindAsIs(sqlite3_stmt* statement, int index, const QVariant& value, db::FieldType type)
{
    // A null value goes through the general conversion, which may bind it as SQL NULL.
    if (value.isNull())
        return false;
    const int id = value.typeId();
    switch (type) {
    case db::FieldType::Integer:
        // Only an exact Int takes this shortcut: a string or double holding a number needs the
        // conversion.
        if (id != QMetaType::Int)
            return false;
        sqlite3_bind_int64(statement, index, value.toInt());
        return true;
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc:
        // A value of Int or LongLong fits these 64-bit fields as it is.
        if (id != QMetaType::Int && id != QMetaType::LongLong)
            return false;
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return true;
    case db::FieldType::Float:
        if (id != QMetaType::Double)
            return false;
        sqlite3_bind_double(statement, index, value.toDouble());
        return true;
    case db::FieldType::Date:
        // Falls back to the conversion when the year is out of bindIsoDate's range.
        return id == QMetaType::QDate && bindIsoDate(statement, index, value.toDate());
    // Smallint, Time, DateTime, String, Memo, Blob and Boolean always take the general conversion.
    default:
        return false;
    }
}

QString columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length is asked after sqlite3_column_text, so it counts the UTF-8 bytes of the text just
    // fetched; the length also keeps embedded zero bytes.
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// A text that does not read back as its type is shown as null rather than
// as an invalid date or time.
template<typename T>
QVariant validOrNull(const T& value)
{
    // Works for QDate, QTime and QDateTime, which all report isValid.
    return value.isValid() ? QVariant(value) : QVariant();
}

} // namespace

QString declaredType(const db::FieldDef& def)
{
    switch (def.type) {
    case db::FieldType::Smallint: return QStringLiteral("SMALLINT");
    case db::FieldType::Integer: return QStringLiteral("INT");
    case db::FieldType::Largeint: return QStringLiteral("BIGINT");
    case db::FieldType::AutoInc: return QStringLiteral("AUTOINC");
    // A scaled number keeps its decimals in the declaration, so the copy of
    // an amount shows "100,00" as the answer did.
    case db::FieldType::Float:
        // A scale of 2 gives "DOUBLE(18,2)", which readDeclaredType parses back as Float with
        // scale 2.
        return def.scale > 0 ? QStringLiteral("DOUBLE(18,%1)").arg(def.scale) : QStringLiteral("DOUBLE");
    case db::FieldType::Date: return QStringLiteral("DATE");
    case db::FieldType::Time: return QStringLiteral("TIME");
    case db::FieldType::DateTime: return QStringLiteral("TIMESTAMP");
    case db::FieldType::String: return QStringLiteral("VARCHAR(%1)").arg(def.size);
    case db::FieldType::Memo: return QStringLiteral("TEXT");
    case db::FieldType::Blob: return QStringLiteral("BLOB");
    case db::FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case db::FieldType::Unknown: break;
    }
    // An Unknown type gives an empty declaration.
    return QString();
}

bool readDeclaredType(const QString& declared, db::FieldDef& def)
{
    static const QRegularExpression varchar(QStringLiteral(R"(^VARCHAR\s*\(\s*(\d+)\s*\)$)"));
    static const QRegularExpression scaled(QStringLiteral(R"(^DOUBLE\s*\(\s*\d+\s*,\s*(\d+)\s*\)$)"));
    // Matching is done on the trimmed upper-case form, so " varchar( 30 ) " reads as String of
    // size 30.
    const QString type = declared.trimmed().toUpper();
    // Reset first so a type without a size or scale leaves neither behind from an earlier
    // definition; they are reset even when false is returned, and def.type then stays unchanged.
    def.size = 0;
    def.scale = 0;
    if (const QRegularExpressionMatch m = varchar.match(type); m.hasMatch()) {
        def.type = db::FieldType::String;
        def.size = m.captured(1).toInt();
        return true;
    }
    if (const QRegularExpressionMatch m = scaled.match(type); m.hasMatch()) {
        def.type = db::FieldType::Float;
        def.scale = m.captured(1).toInt();
        return true;
    }
    // Names must match whole: "INTEGER" or "DOUBLE PRECISION" match nothing here and the function
    // returns false.
    static const std::pair<const char*, db::FieldType> kTypes[] = {
        {"SMALLINT", db::FieldType::Smallint}, {"INT", db::FieldType::Integer},
        {"BIGINT", db::FieldType::Largeint},   {"AUTOINC", db::FieldType::AutoInc},
        {"DOUBLE", db::FieldType::Float},      {"DATE", db::FieldType::Date},
        {"TIME", db::FieldType::Time},         {"TIMESTAMP", db::FieldType::DateTime},
        {"TEXT", db::FieldType::Memo},         {"BLOB", db::FieldType::Blob},
        {"BOOLEAN", db::FieldType::Boolean},
    };
    for (const auto& [name, fieldType] : kTypes) {
        if (type == QLatin1String(name)) {
            def.type = fieldType;
            return true;
        }
    }
    return false;
}

void bindValue(sqlite3_stmt* statement, int index, const QVariant& value, db::FieldType type)
{
    if (bindAsIs(statement, index, value, type))
        return;
    // A value the conversion cannot turn into the field's type comes back invalid and is stored as
    // SQL NULL.
    const QVariant v = db::convertValue(value, type);
    if (!v.isValid()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (type) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc:
        // All integer kinds share the 64-bit binding, so a Smallint is stored like any other
        // integer.
        sqlite3_bind_int64(statement, index, v.toLongLong());
        break;
    case db::FieldType::Float:
        sqlite3_bind_double(statement, index, v.toDouble());
        break;
    case db::FieldType::Date:
        // The ISO text matches what bindIsoDate writes, so both routes store the same form and
        // columnValue reads either.
        bindText(statement, index, v.toDate().toString(Qt::ISODate));
        break;
    case db::FieldType::Time:
        // Keeping milliseconds lets columnValue parse the same format back without loss.
        bindText(statement, index, v.toTime().toString(Qt::ISODateWithMs));
        break;
    case db::FieldType::DateTime:
        bindText(statement, index, v.toDateTime().toString(Qt::ISODateWithMs));
        break;
    case db::FieldType::Blob: {
        const QByteArray data = v.toByteArray();
        sqlite3_bind_blob(statement, index, data.constData(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        break;
    }
    case db::FieldType::Boolean:
        // Stored as 0 or 1; columnValue reads any non-zero integer back as true.
        sqlite3_bind_int(statement, index, v.toBool() ? 1 : 0);
        break;
    case db::FieldType::String:
    case db::FieldType::Memo:
    case db::FieldType::Unknown:
        // Unknown fields are kept as text, the same form columnValue returns for them.
        bindText(statement, index, v.toString());
        break;
    }
}

QVariant columnValue(sqlite3_stmt* statement, int column, db::FieldType type)
{
    // SQL NULL is tested before the field type, so a null gives an invalid QVariant whatever the
    // column declares.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
        // Smallint and Integer come back as int, the form bindAsIs accepts without conversion when
        // the value is copied again.
        return sqlite3_column_int(statement, column);
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc:
        return qlonglong(sqlite3_column_int64(statement, column));
    case db::FieldType::Float:
        return sqlite3_column_double(statement, column);
    case db::FieldType::Date:
        // A date text that does not parse, such as "31/12", is returned as null rather than as an
        // invalid date.
        return validOrNull(QDate::fromString(columnText(statement, column), Qt::ISODate));
    case db::FieldType::Time:
        return validOrNull(QTime::fromString(columnText(statement, column), Qt::ISODateWithMs));
    case db::FieldType::DateTime:
        return validOrNull(QDateTime::fromString(columnText(statement, column), Qt::ISODateWithMs));
    case db::FieldType::Blob: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QByteArray(data, sqlite3_column_bytes(statement, column));
    }
    case db::FieldType::Boolean:
        return sqlite3_column_int(statement, column) != 0;
    case db::FieldType::String:
    case db::FieldType::Memo:
    case db::FieldType::Unknown:
        break;
    }
    // String, Memo and Unknown fields come back as text.
    return columnText(statement, column);
}

} // namespace worktables
