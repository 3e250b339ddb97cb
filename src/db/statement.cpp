/*
 * Prepares one SQL statement on a Firebird attachment and moves values between Qt variants and the
 * server's binary message buffers. Each execute() or open() first builds an InputMessage, which
 * converts the caller's values into a parameter buffer laid out by the statement's input metadata.
 * describeOutput() records each output column's type and offsets once in layout_ and columns_.
 * readColumn() and encodeColumn() then decode the shared outBuffer_ after every execute or fetch,
 * either into variants or straight into the value_encoding byte format. Blob columns and
 * parameters are read or written through separate blob calls inside the caller's transaction.
 */
#include "db/statement.h"

#include "db/database.h"
#include "db/error.h"
#include "db/sql_params.h"
#include "db/value_convert.h"
#include "db/value_encoding.h"
#include "os/vector_state.h"

#include <QHash>
#include <cmath>
#include <cstring>
#include <limits>

namespace db {

using Firebird::IAttachment;
using Firebird::IBlob;
using Firebird::IMessageMetadata;
using Firebird::IMetadataBuilder;
using Firebird::IStatement;
using Firebird::IStatus;
using Firebird::ITransaction;

namespace {

// Days between the Firebird date epoch (17/11/1858) and the Julian day 0.
constexpr qint64 kIscDateOffset = 2400001;
// Size of one blob segment read or written per call; the read buffer lives on the stack, so this
// is also that array's size.
constexpr int kBlobChunk = 32768;

// Maximum bytes per character of a column's character set, used to turn a byte length into a
// character count; only the low byte of charSet is the character set id, and every other set
// counts as one byte per character.
unsigned bytesPerChar(unsigned charSet)
{
    switch (charSet & 0xFF) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
    }
}

double powerOfTen(int exponent)
{
    return std::pow(10.0, exponent);
}

// memcpy instead of a pointer cast, because offsets inside a message buffer need not be aligned
// for T.
template <class T>
T readAs(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
void writeAs(unsigned char* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

// A date as a day count from the Firebird epoch: the epoch day itself (Julian day 2400001) becomes
// 0, and the next day becomes 1.
ISC_DATE toIscDate(const QDate& date)
{
    return static_cast<ISC_DATE>(date.toJulianDay() - kIscDateOffset);
}

// Firebird times count tenths of a millisecond, so 00:00:01.500 (1500 ms) becomes 15000.
ISC_TIME toIscTime(const QTime& time)
{
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * 10;
}

QDate fromIscDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + kIscDateOffset);
}

QTime fromIscTime(ISC_TIME time)
{
    // Dividing by 10 drops the sub-millisecond part, so 15009 reads back as 1500 ms.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(time / 10));
}

// Any integer column with a negative scale is a fixed-point number and maps to Float; a blob of
// subtype 1 is text (Memo), and every other blob is binary.
FieldType fieldTypeOf(unsigned sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_TEXT: case SQL_VARYING: return FieldType::String;
    case SQL_SHORT: return scale < 0 ? FieldType::Float : FieldType::Smallint;
    case SQL_LONG: return scale < 0 ? FieldType::Float : FieldType::Integer;
    case SQL_INT64: return scale < 0 ? FieldType::Float : FieldType::Largeint;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: return FieldType::Float;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::DateTime;
    case SQL_BLOB: return subType == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

// Reads a whole blob by appending segments until getSegment returns neither RESULT_OK nor
// RESULT_SEGMENT, which covers both the end of the data and any other result.
QByteArray readBlob(FbStatus& status, IAttachment* attachment, ITransaction* transaction, ISC_QUAD id)
{
    FbRef<IBlob> blob(attachment->openBlob(&status, transaction, &id, 0, nullptr));
    QByteArray data;
    char chunk[kBlobChunk];
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(&status, sizeof chunk, chunk, &got);
        if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
            break;
        data.append(chunk, static_cast<qsizetype>(got));
    }
    // A successful close releases the blob interface itself, so disown stops FbRef from releasing
    // it a second time; if close throws, FbRef still owns the blob and releases it.
    blob->close(&status);
    blob.disown();
    return data;
}

// Creates a blob in the given transaction and writes data in chunks of at most kBlobChunk bytes;
// for example, 70000 bytes go out as 32768, 32768 and 4464. An empty array writes no segment and
// still yields a blob id.
ISC_QUAD writeBlob(FbStatus& status, IAttachment* attachment, ITransaction* transaction, const QByteArray& data)
{
    ISC_QUAD id{};
    FbRef<IBlob> blob(attachment->createBlob(&status, transaction, &id, 0, nullptr));
    for (qsizetype offset = 0; offset < data.size(); offset += kBlobChunk) {
        const auto length = static_cast<unsigned>(qMin<qsizetype>(kBlobChunk, data.size() - offset));
        blob->putSegment(&status, length, data.constData() + offset);
    }
    blob->close(&status);
    blob.disown();
    return id;
}

[[noreturn]] void outOfRange(const QVariant& value)
{
    throw Error(QStringLiteral("Il valore %1 è fuori dall'intervallo del parametro").arg(value.toString()));
}

// An exact integer of the column's scale: 12.34 at scale -2 is 1234.
qint64 scaledInteger(const QVariant& value, int scale, qint64 low, qint64 high)
{
    qint64 n = 0;
    if (scale < 0) {
        // Through 15 significant digits first, so that 2.675 (stored as
        // 2.67499999...) becomes 268 hundredths as written, not 267.
        const double exact = convertValue(value, FieldType::Float).toDouble() * powerOfTen(-scale);
        const double d = std::round(QString::number(exact, 'g', 15).toDouble());
        // Checked on the double before the cast, because a cast of a non-finite value or an
        // out-of-range value to qint64 is undefined.
        if (!std::isfinite(d) || d < double(low) || d > double(high))
            outOfRange(value);
        n = static_cast<qint64>(d);
    } else {
        // A scale of zero or more is stored unscaled, so the value is converted directly to a
        // whole number.
        n = convertValue(value, FieldType::Largeint).toLongLong();
    }
    // Repeats the range check for the unscaled branch. For SQL_SHORT, 40000 is above 32767 and
    // throws instead of wrapping.
    if (n < low || n > high)
        outOfRange(value);
    return n;
}

// The input message of one execution: the statement's parameter metadata
// with text parameters sized to their values, and the buffer that holds them.
class InputMessage {
public:
    // Throws when the value count differs from the declared parameter count. With no parameters it
    // returns at once, leaving the metadata null and the buffer empty, so execution passes no
    // input message.
    InputMessage(FbStatus& status, IAttachment* attachment, ITransaction* transaction,
                 IMessageMetadata* declared, const QVariantList& values)
    {
        const unsigned count = declared->getCount(&status);
        if (count == 0)
            return;
        if (static_cast<unsigned>(values.size()) != count)
            throw Error(QStringLiteral("Numero di parametri errato: %1 invece di %2").arg(values.size()).arg(count));

        FbRef<IMetadataBuilder> builder(declared->getBuilder(&status));
        std::vector<QByteArray> texts(count);
        for (unsigned i = 0; i < count; ++i) {
            // The low bit of a Firebird type only marks the column as nullable, so it is masked
            // off before types are compared.
            const unsigned type = declared->getType(&status, i) & ~1u;
            if ((type == SQL_TEXT || type == SQL_VARYING) && !values[int(i)].isNull() && values[int(i)].isValid()) {
                const QVariant& v = values[int(i)];
                texts[i] = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                               : convertValue(v, FieldType::String).toString().toUtf8();
                builder->setType(&status, i, SQL_VARYING);
                // Non-null text parameters are re-declared as VARYING and sized to the exact UTF-8
                // byte count of their value, never below 1, so a value longer than the declared
                // column still fits in the message.
                builder->setLength(&status, i, static_cast<unsigned>(qMax<qsizetype>(1, texts[i].size())));
            }
        }
        // The metadata comes from the builder, so offsets and the message length reflect the
        // resized text parameters; the buffer is zero-filled to that length.
        metadata_.reset(builder->getMetadata(&status));
        buffer_.assign(metadata_->getMessageLength(&status), 0);

        for (unsigned i = 0; i < count; ++i) {
            const QVariant& value = values[int(i)];
            unsigned char* nullFlag = buffer_.data() + metadata_->getNullOffset(&status, i);
            const bool isNull = !value.isValid() || value.isNull();
            const unsigned type = metadata_->getType(&status, i) & ~1u;
            // An empty text means "no value" for every type but text.
            const bool emptyAsNull = type != SQL_VARYING && type != SQL_TEXT && type != SQL_BLOB
                && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
            // In a Firebird null indicator, -1 means NULL and 0 means a value is present. NULL
            // slots, and SQL_NULL-typed ones, get no data written.
            writeAs<short>(nullFlag, (isNull || emptyAsNull) ? -1 : 0);
            if (isNull || emptyAsNull || type == SQL_NULL)
                continue;
            unsigned char* p = buffer_.data() + metadata_->getOffset(&status, i);
            const int scale = metadata_->getScale(&status, i);
            // SQL_TEXT needs no case here: every non-null text value was re-declared as VARYING
            // above, and a null one has already skipped this switch.
            switch (type) {
            case SQL_VARYING:
                writeAs<unsigned short>(p, static_cast<unsigned short>(texts[i].size()));
                std::memcpy(p + sizeof(unsigned short), texts[i].constData(), size_t(texts[i].size()));
                break;
            case SQL_SHORT:
                // Scaled integer types receive the value times 10^-scale; for example, 12.34 into
                // a NUMERIC(4,2) held as SQL_SHORT is written as 1234.
                writeAs<qint16>(p, static_cast<qint16>(scaledInteger(value, scale, std::numeric_limits<qint16>::min(),
                                                                     std::numeric_limits<qint16>::max())));
                break;
            case SQL_LONG:
                writeAs<qint32>(p, static_cast<qint32>(scaledInteger(value, scale, std::numeric_limits<qint32>::min(),
                                                                     std::numeric_limits<qint32>::max())));
                break;
            case SQL_INT64:
                writeAs<qint64>(p, scaledInteger(value, scale, std::numeric_limits<qint64>::min(),
                                                 std::numeric_limits<qint64>::max()));
                break;
            case SQL_FLOAT:
                writeAs<float>(p, static_cast<float>(convertValue(value, FieldType::Float).toDouble()));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                writeAs<double>(p, convertValue(value, FieldType::Float).toDouble());
                break;
            case SQL_TYPE_DATE:
                writeAs<ISC_DATE>(p, toIscDate(convertValue(value, FieldType::Date).toDate()));
                break;
            case SQL_TYPE_TIME:
                writeAs<ISC_TIME>(p, toIscTime(convertValue(value, FieldType::Time).toTime()));
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = convertValue(value, FieldType::DateTime).toDateTime();
                // A timestamp is the date and time encodings side by side, with the same day and
                // tenth-of-millisecond units as the separate types.
                ISC_TIMESTAMP ts{toIscDate(dt.date()), toIscTime(dt.time())};
                writeAs<ISC_TIMESTAMP>(p, ts);
                break;
            }
            case SQL_BOOLEAN:
                writeAs<FB_BOOLEAN>(p, convertValue(value, FieldType::Boolean).toBool() ? FB_TRUE : FB_FALSE);
                break;
            // A byte array is stored as is. Other values become UTF-8 text for a text blob
            // (subtype 1) or bytes otherwise. The blob is written first, and only its id goes into
            // the message.
            case SQL_BLOB: {
                const bool text = metadata_->getSubType(&status, i) == 1;
                const QByteArray data = value.typeId() == QMetaType::QByteArray
                    ? value.toByteArray()
                    : (text ? convertValue(value, FieldType::Memo).toString().toUtf8()
                            : convertValue(value, FieldType::Blob).toByteArray());
                writeAs<ISC_QUAD>(p, writeBlob(status, attachment, transaction, data));
                break;
            }
            default:
                throw Error(QStringLiteral("Tipo di parametro non gestito (%1)").arg(type));
            }
        }
    }

    IMessageMetadata* metadata() const { return metadata_.get(); }
    // Null when there are no parameters, so the server receives no input buffer.
    void* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    FbRef<IMessageMetadata> metadata_;
    std::vector<unsigned char> buffer_;
};

} // namespace

// Throws Error when the database is not connected. The SQL is rewritten by parameterizeSql before
// prepare, and its names are kept for paramNames(). The statement type and both metadata objects
// are fetched once and kept for the statement's lifetime.
Statement::Statement(Database& database, ITransaction* transaction, const QString& sql)
{
    if (!database.connected())
        throw Error(QStringLiteral("Il database non è connesso"));
    attachment_.reset(database.attachment());
    // FbRef releases what it holds, so addRef gives this statement its own reference. The database
    // keeps its own, and each side releases independently.
    attachment_->addRef();

    const ParameterizedSql parsed = parameterizeSql(sql);
    paramNames_ = parsed.names;
    const QByteArray text = parsed.text.toUtf8();
    statement_.reset(attachment_->prepare(&status_, transaction, static_cast<unsigned>(text.size()), text.constData(),
                                          static_cast<unsigned>(database.sqlDialect()),
                                          IStatement::PREPARE_PREFETCH_METADATA));
    type_ = statement_->getType(&status_);
    input_.reset(statement_->getInputMetadata(&status_));
    output_.reset(statement_->getOutputMetadata(&status_));
    // Must follow the fetch of output_, since it sizes outBuffer_ and builds layout_ from that
    // metadata.
    describeOutput();
}

// The cursor is closed before the statement is freed. A successful free releases the handle, so
// disown prevents a second release. On failure the catch leaves ownership with FbRef.
Statement::~Statement()
{
    close();
    if (!statement_)
        return;
    try {
        statement_->free(&status_);
        statement_.disown();
    } catch (const Error&) {
        // The connection is gone; FbRef releases the handle.
    }
}

bool Statement::returnsCursor() const
{
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

bool Statement::isProcedureCall() const
{
    return type_ == isc_info_sql_stmt_exec_procedure;
}

// Fills layout_, columns_ and origins_ in column order, so index i refers to the same column in
// all three. The column name comes from the alias, then the field name, then COLUMN<n> with a
// 1-based n.
void Statement::describeOutput()
{
    const unsigned count = output_->getCount(&status_);
    QHash<QString, int> used;
    for (unsigned i = 0; i < count; ++i) {
        Column c{};
        c.sqlType = output_->getType(&status_, i) & ~1u;
        c.subType = output_->getSubType(&status_, i);
        c.scale = output_->getScale(&status_, i);
        c.length = output_->getLength(&status_, i);
        c.charSet = output_->getCharSet(&status_, i);
        c.offset = output_->getOffset(&status_, i);
        c.nullOffset = output_->getNullOffset(&status_, i);
        c.fieldType = fieldTypeOf(c.sqlType, c.subType, c.scale);
        layout_.push_back(c);

        QString name = QString::fromUtf8(output_->getAlias(&status_, i));
        if (name.isEmpty())
            name = QString::fromUtf8(output_->getField(&status_, i));
        if (name.isEmpty())
            name = QStringLiteral("COLUMN%1").arg(i + 1);
        // Two columns of one name (a.ID, b.ID) stay reachable as ID and ID_1.
        const QString key = name.toUpper();
        // For three columns all named ID: the first stays ID (used[ID]=1); the second finds ID_1
        // free, becomes ID_1 and sets used[ID]=2; the third becomes ID_2. Comparison is
        // case-insensitive, through the upper-cased keys.
        if (used.contains(key)) {
            int n = used[key];
            while (used.contains(QStringLiteral("%1_%2").arg(key).arg(n)))
                ++n;
            used[key] = n + 1;
            name = QStringLiteral("%1_%2").arg(name).arg(n);
        }
        used.insert(name.toUpper(), 1);

        FieldDef def;
        def.name = name;
        def.type = c.fieldType;
        // Size is in characters, not bytes; for example, a UTF8 VARCHAR(10) reports a length of 40
        // bytes, which becomes 10. Non-text columns get 0.
        def.size = (c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING) ? int(c.length / bytesPerChar(c.charSet)) : 0;
        def.scale = c.scale < 0 ? -c.scale : 0;
        columns_.push_back(def);

        const QString relation = QString::fromUtf8(output_->getRelation(&status_, i)).trimmed();
        const QString field = QString::fromUtf8(output_->getField(&status_, i)).trimmed();
        // Empty when either the relation or the field name is missing.
        origins_ << ((relation.isEmpty() || field.isEmpty()) ? QString() : relation + QLatin1Char('.') + field);
    }
    // One output buffer is sized here and reused by every execute and fetch, so a row's values are
    // valid only until the next call overwrites them.
    outBuffer_.assign(output_->getMessageLength(&status_), 0);
}

// Converts one column of a filled message buffer into a variant: NULL becomes an invalid QVariant,
// scaled integers become doubles, text is decoded as UTF-8, and blobs are read in full through the
// given transaction.
QVariant Statement::readColumn(const Column& c, const unsigned char* buffer, ITransaction* transaction)
{
    if (readAs<short>(buffer + c.nullOffset) != 0)
        return QVariant();
    const unsigned char* p = buffer + c.offset;
    // Divides by 10^-scale; for example, 1234 at scale -2 gives 12.34.
    const auto scaled = [&](qint64 n) -> QVariant { return double(n) / powerOfTen(-c.scale); };
    switch (c.sqlType) {
    case SQL_TEXT: {
        qsizetype length = c.length;
        // CHAR values are padded with spaces to the byte length of the column, so trailing spaces
        // are stripped; a value stored with its own trailing blanks loses them too.
        while (length > 0 && p[length - 1] == ' ')
            --length;
        return QString::fromUtf8(reinterpret_cast<const char*>(p), length);
    }
    case SQL_VARYING: {
        const auto length = readAs<unsigned short>(p);
        return QString::fromUtf8(reinterpret_cast<const char*>(p + sizeof(unsigned short)), length);
    }
    case SQL_SHORT: {
        const auto n = readAs<qint16>(p);
        return c.scale < 0 ? scaled(n) : QVariant(int(n));
    }
    case SQL_LONG: {
        const auto n = readAs<qint32>(p);
        return c.scale < 0 ? scaled(n) : QVariant(int(n));
    }
    case SQL_INT64: {
        const auto n = readAs<qint64>(p);
        return c.scale < 0 ? scaled(n) : QVariant(qlonglong(n));
    }
    case SQL_FLOAT:
        return double(readAs<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return readAs<double>(p);
    case SQL_TYPE_DATE:
        return fromIscDate(readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return fromIscTime(readAs<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        return QDateTime(fromIscDate(ts.timestamp_date), fromIscTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN:
        return readAs<FB_BOOLEAN>(p) != FB_FALSE;
    case SQL_BLOB: {
        // The blob is read with the transaction that produced the row, which is why fetch passes
        // cursorTransaction_.
        const QByteArray data = readBlob(status_, attachment_.get(), transaction, readAs<ISC_QUAD>(p));
        if (c.fieldType == FieldType::Memo)
            return QString::fromUtf8(data);
        return data;
    }
    default:
        return QVariant();
    }
}

// Writes one column as a tag byte followed by its payload. NULL becomes a single Null tag, and
// every type but blobs is encoded directly from the buffer, with the same conversions readColumn
// applies.
void Statement::encodeColumn(std::vector<char>& out, const Column& c, const unsigned char* buffer,
                             ITransaction* transaction)
{
    using namespace encoding;
    if (readAs<short>(buffer + c.nullOffset) != 0) {
        out.push_back(static_cast<char>(Null));
        return;
    }
    const unsigned char* p = buffer + c.offset;
    const auto tagged = [&out](Tag tag, auto value) {
        out.push_back(static_cast<char>(tag));
        put(out, value);
    };
    // As readColumn: a scaled number is a double, a whole one an integer.
    const auto number = [&](qint64 n, bool wide) {
        if (c.scale < 0)
            tagged(Double, double(n) / powerOfTen(-c.scale));
        else if (wide)
            tagged(Int64, int64_t(n));
        else
            tagged(Int32, int32_t(n));
    };
    // Dates go out as Julian day numbers, and times as milliseconds since midnight; for example, a
    // time of 15000 tenths becomes 1500.
    const auto date = [](ISC_DATE d) { return static_cast<int32_t>(qint64(d) + kIscDateOffset); };
    const auto time = [](ISC_TIME t) { return static_cast<int32_t>(t / 10); };
    switch (c.sqlType) {
    case SQL_TEXT: {
        size_t length = c.length;
        while (length > 0 && p[length - 1] == ' ')
            --length;
        putBytes(out, Text, reinterpret_cast<const char*>(p), length);
        return;
    }
    case SQL_VARYING:
        putBytes(out, Text, reinterpret_cast<const char*>(p + sizeof(unsigned short)), readAs<unsigned short>(p));
        return;
    case SQL_SHORT:
        number(readAs<qint16>(p), false);
        return;
    case SQL_LONG:
        number(readAs<qint32>(p), false);
        return;
    case SQL_INT64:
        number(readAs<qint64>(p), true);
        return;
    case SQL_FLOAT:
        tagged(Double, double(readAs<float>(p)));
        return;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        tagged(Double, readAs<double>(p));
        return;
    case SQL_TYPE_DATE:
        tagged(Date, date(readAs<ISC_DATE>(p)));
        return;
    case SQL_TYPE_TIME:
        tagged(Time, time(readAs<ISC_TIME>(p)));
        return;
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(p);
        // One DateTime tag covers both parts: the date follows it, then the time is written
        // untagged.
        tagged(DateTime, date(ts.timestamp_date));
        put(out, time(ts.timestamp_time));
        return;
    }
    case SQL_BOOLEAN:
        out.push_back(static_cast<char>(readAs<FB_BOOLEAN>(p) != FB_FALSE ? BoolTrue : BoolFalse));
        return;
    default:
        // Blobs and whatever else go through the variant.
        encodeValue(out, readColumn(c, buffer, transaction));
        return;
    }
}

// For a SELECT the cursor is opened and immediately closed, so no rows are read. Otherwise the
// statement runs once; when output is given and the statement has output columns, output receives
// one variant per column.
void Statement::execute(ITransaction* transaction, const QVariantList& values, Record* output)
{
    InputMessage in(status_, attachment_.get(), transaction, input_.get(), values);
    if (returnsCursor()) {
        FbRef<Firebird::IResultSet> cursor(
            statement_->openCursor(&status_, transaction, in.metadata(), in.buffer(), output_.get(), 0));
        cursor->close(&status_);
        cursor.disown();
        return;
    }
    // Statements without output columns pass null output metadata and buffer.
    const bool hasOutput = !layout_.empty();
    os::clearUpperVectorState();
    statement_->execute(&status_, transaction, in.metadata(), in.buffer(), hasOutput ? output_.get() : nullptr,
                        hasOutput ? outBuffer_.data() : nullptr);
    if (output && hasOutput) {
        output->assign(layout_.size(), QVariant());
        for (size_t i = 0; i < layout_.size(); ++i)
            (*output)[i] = readColumn(layout_[i], outBuffer_.data(), transaction);
    }
}

// Calls the server only for insert, update, delete and procedure statements, and returns 0 for
// every other type.
qint64 Statement::affectedRecords()
{
    if (type_ == isc_info_sql_stmt_insert || type_ == isc_info_sql_stmt_update || type_ == isc_info_sql_stmt_delete
        || isProcedureCall())
        return static_cast<qint64>(statement_->getAffectedRecords(&status_));
    return 0;
}

// Closes any earlier cursor first, so reopening with new values replaces it. The transaction is
// remembered so fetches can read blobs in it.
void Statement::open(ITransaction* transaction, const QVariantList& values)
{
    close();
    InputMessage in(status_, attachment_.get(), transaction, input_.get(), values);
    os::clearUpperVectorState();
    cursor_.reset(statement_->openCursor(&status_, transaction, in.metadata(), in.buffer(), output_.get(), 0));
    cursorTransaction_ = transaction;
}

// Returns false when no cursor is open, and also when fetchNext returns anything but RESULT_OK,
// including at the end of the rows. A row starts with the column count, followed by each column in
// layout_ order.
bool Statement::fetchEncoded(std::vector<char>& row)
{
    if (!cursor_)
        return false;
    os::clearUpperVectorState();
    if (cursor_->fetchNext(&status_, outBuffer_.data()) != IStatus::RESULT_OK)
        return false;
    row.clear();
    encoding::putLength(row, static_cast<uint32_t>(layout_.size()));
    for (const Column& c : layout_)
        encodeColumn(row, c, outBuffer_.data(), cursorTransaction_);
    return true;
}

// Same stop rules as fetchEncoded. The record is resized to the column count, with each slot
// filled by readColumn.
bool Statement::fetch(Record& record)
{
    if (!cursor_)
        return false;
    os::clearUpperVectorState();
    if (cursor_->fetchNext(&status_, outBuffer_.data()) != IStatus::RESULT_OK)
        return false;
    record.assign(layout_.size(), QVariant());
    for (size_t i = 0; i < layout_.size(); ++i)
        record[i] = readColumn(layout_[i], outBuffer_.data(), cursorTransaction_);
    return true;
}

// Does nothing without an open cursor. An Error from close is swallowed, so callers such as the
// destructor can always call it.
void Statement::close()
{
    if (!cursor_)
        return;
    try {
        cursor_->close(&status_);
        cursor_.disown();
    } catch (const Error&) {
        // Closing after the transaction ended fails; the release below is
        // all that is left to do.
    }
    // Releases the cursor when close threw; after a successful close, FbRef no longer owns
    // anything to release.
    cursor_.reset();
    cursorTransaction_ = nullptr;
}

} // namespace db
