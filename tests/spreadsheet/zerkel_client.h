#pragma once
// The spreadsheet library as the module uses it: loaded by its Windows name
// from a host folder, called with Windows-1252 texts; and the workbooks it
// writes, as python's readers (xlrd, openpyxl) see them.
#include "os/library.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zerkel_test {

enum class Format { Xls, Xlsx };
inline const char* extension(Format format) { return format == Format::Xls ? ".xls" : ".xlsx"; }
inline const Format kFormats[] = {Format::Xls, Format::Xlsx};

// The Windows-1252 bytes of a text; a null QString stays null.
QByteArray ansi(const QString& text);

struct Outcome {
    int result = 0;
    // ZerkelUltimoErrore() as it came, and decoded.
    QByteArray reasonBytes;
    QString reason;
};

class ZerkelLibrary {
public:
    // Loads "Zerkel.dll" from the folder the build puts libZerkel.so in.
    ZerkelLibrary();
    bool loaded() const { return export_[0] && export_[1] && lastError_; }
    const QString& loadError() const { return library_.errorText(); }

    // Null pointers where the arguments are null.
    Outcome run(Format format, const char* sql, const char* database, const char* folder, const char* fileName,
                const char* preset);
    // Every text converted to Windows-1252; a null QString passes a null pointer.
    Outcome run(Format format, const QString& sql, const QString& database, const QString& folder,
                const QString& fileName, const QString& preset = QString());

private:
    using ExportFn = int (*)(const char*, const char*, const char*, const char*, const char*);
    using LastErrorFn = const char* (*)();
    os::Library library_;
    ExportFn export_[2] = {};
    LastErrorFn lastError_ = nullptr;
};

// A workbook as read back: {"sheets": [{"name", "widths", "rows"}]}.
struct Workbook {
    QJsonArray sheets;

    QStringList sheetNames() const;
    int rowCount(int sheet) const;
    QJsonObject cell(int sheet, int row, int column) const;
    // A row's cells as short texts that compare well in a test:
    // "n:1234.5", "s:text", "d:2024-03-05T10:11:12" or "d:10:11:12",
    // "b:true", "" for an empty cell; longTextKey() for long texts.
    QStringList row(int sheet, int row) const;
    double width(int sheet, int column) const;
};

// How row() shows a text of more than 100 characters: its length and a
// digest of it.
QString longTextKey(const QString& text);

// Runs the reader script on a workbook; throws std::runtime_error with what
// the reader said when it cannot read it.
Workbook readWorkbook(const QString& path);

} // namespace zerkel_test
