/*
 * Drives the spreadsheet library for the tests and reads back what it writes. The constructor
 * loads the library under its Windows name with VRUNDA_HOST_DIR set to the build folder, and picks
 * up the two export functions and the last-error function. run converts each text to Windows-1252,
 * passing a null pointer for a null text. It calls the export function for the chosen format and
 * reads the last error at once. readWorkbook runs a python reader on a file and wraps its JSON,
 * and the Workbook accessors turn cells into short keys.
 */
#include "zerkel_client.h"

#include "os/windows_1252.h"
#include "support/scoped_env.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QProcess>
#include <stdexcept>

namespace zerkel_test {

namespace {

// Texts longer than this many characters are shown by longTextKey instead of in full.
constexpr int kLongText = 100;
// Reading back a workbook of 70000 rows needs a long wait.
constexpr int kReaderTimeoutMs = 240000;

const char* pointer(const QByteArray& bytes)
{
    // A null array gives a null pointer, while an empty non-null array gives a pointer to an empty
    // string, so the library can tell an absent argument from a blank one.
    return bytes.isNull() ? nullptr : bytes.constData();
}

// Builds the key row() documents. JSON null is an empty cell; numbers are printed with 15
// significant digits, so 1234.5 stays "n:1234.5" and 2^53 becomes "n:9.00719925474099e+15". Any
// other type falls back to "type:value".
QString cellKey(const QJsonValue& value)
{
    if (value.isNull())
        return QString();
    const QJsonObject cell = value.toObject();
    const QString type = cell.value(QLatin1String("t")).toString();
    const QJsonValue v = cell.value(QLatin1String("v"));
    if (type == QLatin1String("number"))
        return QStringLiteral("n:") + QString::number(v.toDouble(), 'g', 15);
    if (type == QLatin1String("text")) {
        const QString text = v.toString();
        return text.size() > kLongText ? longTextKey(text) : QStringLiteral("s:") + text;
    }
    if (type == QLatin1String("date"))
        return QStringLiteral("d:") + v.toString();
    if (type == QLatin1String("bool"))
        return v.toBool() ? QStringLiteral("b:true") : QStringLiteral("b:false");
    return type + QLatin1Char(':') + v.toString();
}

} // namespace

QByteArray ansi(const QString& text)
{
    if (text.isNull())
        return QByteArray();
    QByteArray bytes;
    // Throwing on a text Windows-1252 cannot hold stops a test from handing the library a lossy
    // argument without noticing.
    if (!os::toWindows1252(text, bytes))
        throw std::invalid_argument("not a Windows-1252 text: " + text.toStdString());
    return bytes;
}

ZerkelLibrary::ZerkelLibrary()
{
    // The variable is set only for the time the library takes to load.
    const test_support::ScopedEnv host("VRUNDA_HOST_DIR", ZERKEL_LIBRARY_DIR);
    // When the load fails, the function pointers stay null, so loaded() is false and loadError()
    // explains why.
    if (!library_.load(QStringLiteral("Zerkel.dll")))
        return;
    // Index 0 is the .xls export and index 1 the .xlsx one, the order run relies on.
    export_[0] = library_.function<ExportFn>("ExportXlsAnsi");
    export_[1] = library_.function<ExportFn>("ExportXlsXAnsi");
    lastError_ = library_.function<LastErrorFn>("ZerkelUltimoErrore");
}

Outcome ZerkelLibrary::run(Format format, const char* sql, const char* database, const char* folder,
                           const char* fileName, const char* preset)
{
    Outcome outcome;
    outcome.result = export_[format == Format::Xls ? 0 : 1](sql, database, folder, fileName, preset);
    // The last error is read straight after the call, before another call can replace it.
    outcome.reasonBytes = QByteArray(lastError_());
    outcome.reason = os::fromWindows1252(outcome.reasonBytes);
    return outcome;
}

Outcome ZerkelLibrary::run(Format format, const QString& sql, const QString& database, const QString& folder,
                           const QString& fileName, const QString& preset)
{
    // The converted texts live until the call returns, so the pointers passed on stay valid.
    const QByteArray texts[] = {ansi(sql), ansi(database), ansi(folder), ansi(fileName), ansi(preset)};
    return run(format, pointer(texts[0]), pointer(texts[1]), pointer(texts[2]), pointer(texts[3]), pointer(texts[4]));
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const QJsonValue& sheet : sheets)
        names << sheet.toObject().value(QLatin1String("name")).toString();
    return names;
}

int Workbook::rowCount(int sheet) const
{
    return sheets.at(sheet).toObject().value(QLatin1String("rows")).toArray().size();
}

QJsonObject Workbook::cell(int sheet, int row, int column) const
{
    const QJsonArray rows = sheets.at(sheet).toObject().value(QLatin1String("rows")).toArray();
    // QJsonArray::at gives an undefined value past the end, so an absent cell reads as an empty
    // object whose "bold" is false.
    return rows.at(row).toArray().at(column).toObject();
}

QStringList Workbook::row(int sheet, int row) const
{
    const QJsonArray rows = sheets.at(sheet).toObject().value(QLatin1String("rows")).toArray();
    QStringList keys;
    for (const QJsonValue& cell : rows.at(row).toArray())
        keys << cellKey(cell);
    return keys;
}

double Workbook::width(int sheet, int column) const
{
    return sheets.at(sheet).toObject().value(QLatin1String("widths")).toArray().at(column).toDouble();
}

QString longTextKey(const QString& text)
{
    // The length counts UTF-16 units, and the digest is the hex SHA-1 of the UTF-8 bytes, 40 hex
    // digits.
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("s[%1]:%2").arg(text.size()).arg(QString::fromLatin1(digest));
}

Workbook readWorkbook(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral(ZERKEL_PYTHON), {QStringLiteral(ZERKEL_READ_WORKBOOK), path});
    // A timeout, a crash and a non-zero exit all throw, carrying the reader's standard error.
    if (!reader.waitForFinished(kReaderTimeoutMs) || reader.exitStatus() != QProcess::NormalExit
        || reader.exitCode() != 0)
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + reader.readAllStandardError().toStdString());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reader.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("the reader's answer is not JSON: " + error.errorString().toStdString());
    return Workbook{document.object().value(QLatin1String("sheets")).toArray()};
}

} // namespace zerkel_test
