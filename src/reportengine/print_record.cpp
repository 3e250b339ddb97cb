/*
 * Writes and replays the record of a print. PrintRecorder opens a save file and writes a header.
 * Then, for each page start or list-line step, it writes a kind byte followed by the variables and
 * the fields. replayPrintRecord checks the header and reads the steps back in the same order into
 * two Definitions that a lookup reads. It drives a PagePrinter with them and reports progress
 * after each step.
 */
#include "reportengine/print_record.h"

#include "reportengine/page_printer.h"

#include <QFile>
#include <stdexcept>

namespace reportengine {

namespace {

constexpr quint32 kMagic = 0x56525052; // "VRPR"
// Replay refuses any record whose version differs from this one.
constexpr quint16 kVersion = 2;
constexpr quint8 kPage = 1;
constexpr quint8 kLines = 2;

// Each definition is written as its name, type and empty flag, then the text for a text value, or
// the number and whole flag for any other type.
void writeDefinitions(QDataStream& out, const Definitions& definitions)
{
    out << quint32(definitions.names().size());
    for (const QString& name : definitions.names()) {
        const Value* value = definitions.find(name, true);
        out << name << quint8(value->type()) << value->isEmpty();
        if (value->type() == Value::Type::Text)
            out << value->display();
        else
            out << value->toNumber() << value->isWhole();
    }
}

void readDefinitions(QDataStream& in, Definitions& definitions)
{
    definitions.clear();
    quint32 count = 0;
    in >> count;
    // Stops early once the stream fails; the caller checks the status afterwards.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        quint8 type = 0;
        bool empty = false;
        in >> name >> type >> empty;
        const auto kind = static_cast<Value::Type>(type);
        if (kind == Value::Type::Text) {
            QString text;
            in >> text;
            definitions.define(name, empty ? Value::empty(kind) : Value::text(text));
            continue;
        }
        double number = 0;
        bool whole = false;
        in >> number >> whole;
        // Booleans come back from their number, any nonzero being true; types other than text,
        // number and boolean are read as date serials.
        if (empty)
            definitions.define(name, Value::empty(kind));
        else if (kind == Value::Type::Number)
            definitions.define(name, Value::number(number, whole));
        else if (kind == Value::Type::Boolean)
            definitions.define(name, Value::boolean(number != 0));
        else
            definitions.define(name, Value::dateSerial(number));
    }
}

std::runtime_error unreadable(const QString& path)
{
    return std::runtime_error(
        QStringLiteral("Impossibile leggere le pagine da stampare (%1): ripetere la stampa dall'inizio").arg(path).toStdString());
}

} // namespace

QString printRecordPath(const QString& previewPath)
{
    return previewPath + QStringLiteral(".rec");
}

PrintRecorder::PrintRecorder(const QString& path, bool caseSensitive)
    : file_(path)
{
    if (!file_.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, file_.errorString()).toStdString());
    out_.setDevice(&file_);
    // The header is written first, and replay checks all three of its values before reading any
    // step.
    out_ << kMagic << kVersion << caseSensitive;
}

void PrintRecorder::write(quint8 kind, const Definitions& variables, const Definitions& fields)
{
    out_ << kind;
    writeDefinitions(out_, variables);
    writeDefinitions(out_, fields);
}

void PrintRecorder::page(const Definitions& variables, const Definitions& fields)
{
    write(kPage, variables, fields);
}

void PrintRecorder::lines(const Definitions& variables, const Definitions& fields)
{
    write(kLines, variables, fields);
}

bool PrintRecorder::commit()
{
    // The record takes its name only if every write went through and the save file commits.
    return out_.status() == QDataStream::Ok && file_.commit();
}

bool replayPrintRecord(const QString& path, const ReportLayout& layout, QPrinter& printer,
                       const std::function<bool(int percent)>& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(path);
    QDataStream in(&file);
    quint32 magic = 0;
    quint16 version = 0;
    bool caseSensitive = false;
    in >> magic >> version >> caseSensitive;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        throw unreadable(path);

    Definitions variables;
    Definitions fields;
    EvaluationContext context;
    // Captures fields and variables by reference: readDefinitions refills them at each step, so
    // the lookup sees that step's values. A field shadows a variable of the same name.
    context.lookup = [&](const QString& name) -> const Value* {
        if (const Value* field = fields.find(name, caseSensitive))
            return field;
        return variables.find(name, caseSensitive);
    };
    // At least 1 keeps the percentage division defined: with a 5000-byte record read up to byte
    // 2500, progress gets 50.
    const qint64 size = std::max<qint64>(1, file.size());
    PagePrinter pages(layout, printer);
    while (!in.atEnd()) {
        quint8 kind = 0;
        in >> kind;
        readDefinitions(in, variables);
        readDefinitions(in, fields);
        if (in.status() != QDataStream::Ok || (kind != kPage && kind != kLines))
            throw unreadable(path);
        if (kind == kPage) {
            pages.startPage(context);
        } else if (pages.printLines(context) == PagePrinter::Placement::NoRoom) {
            // The printer's page holds a little less than the preview's:
            // the line goes on a page of its own, as the print would have.
            pages.startPage(context);
            // On the fresh page printLines prints even lines that do not fit, so every step ends
            // up printed.
            pages.printLines(context);
        }
        // A false return drops every page started so far and reports the print as stopped.
        if (progress && !progress(static_cast<int>(file.pos() * 100 / size))) {
            pages.abort();
            return false;
        }
    }
    if (!pages.finish())
        throw std::runtime_error("La stampa non è stata completata dalla stampante");
    return true;
}

} // namespace reportengine
