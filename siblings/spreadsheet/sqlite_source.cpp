/*
 * Reads a select's rows from an SQLite file opened read-only, with one sqlite3_step per next().
 * The constructor opens the file, sets a busy timeout, and prepares the statement, refusing any
 * statement that could write or that returns no columns. It records each column's name and the
 * kind its declared type stands for. decode() combines each value's storage class with that kind:
 * numbers stay numbers, ISO date and time texts become date cells, and anything else is shown as
 * text. isSqliteFile() is the probe that decides whether a local file comes here.
 */
#include "sqlite_source.h"

#include "export_error.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

namespace zerkel {

namespace {

// Another program briefly writing the file is waited for; a table held for
// good fails after this.
constexpr int kBusyTimeoutMs = 2000;

// What a column's declared type asks for. None covers expressions and unknown types, whose values
// follow their storage class.
enum class Declared { None, Number, Text, Binary, Boolean, Date, DateTime, Time };

// The kind a declared column type stands for, by its first word, as the
// work tables declare them (INT, DOUBLE, DATE, TIMESTAMP, VARCHAR(40), ...).
Declared declaredKind(const char* declared)
{
    if (!declared)
        return Declared::None;
    std::string word;
    // Only the leading letters count, so "VARCHAR(40)" gives VARCHAR, "INT8" gives INT and "DOUBLE
    // PRECISION" gives DOUBLE. The match must be exact, so "UNSIGNED BIG INT" gives None.
    for (const char* p = declared; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    static const std::pair<std::string_view, Declared> kKinds[] = {
        {"INTEGER", Declared::Number},   {"INT", Declared::Number},       {"SMALLINT", Declared::Number},
        {"BIGINT", Declared::Number},    {"TINYINT", Declared::Number},   {"AUTOINC", Declared::Number},
        {"REAL", Declared::Number},      {"NUMERIC", Declared::Number},   {"DECIMAL", Declared::Number},
        {"FLOAT", Declared::Number},     {"DOUBLE", Declared::Number},    {"CURRENCY", Declared::Number},
        {"TEXT", Declared::Text},        {"VARCHAR", Declared::Text},     {"CHAR", Declared::Text},
        {"NVARCHAR", Declared::Text},    {"CLOB", Declared::Text},        {"BLOB", Declared::Binary},
        {"BOOLEAN", Declared::Boolean},  {"BOOL", Declared::Boolean},     {"DATE", Declared::Date},
        {"DATETIME", Declared::DateTime}, {"TIMESTAMP", Declared::DateTime}, {"TIME", Declared::Time},
    };
    for (const auto& [name, kind] : kKinds) {
        if (word == name)
            return kind;
    }
    return Declared::None;
}

// Reads `count` digits at text[i] into value, moving i past them.
bool digits(std::string_view text, std::size_t& i, std::size_t count, int& value)
{
    // Fails without reading when fewer than count characters remain. On a bad digit i is left
    // partway, and no caller uses it after a failure.
    if (i + count > text.size())
        return false;
    value = 0;
    for (std::size_t k = 0; k < count; ++k, ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool literal(std::string_view text, std::size_t& i, char c)
{
    if (i >= text.size() || text[i] != c)
        return false;
    ++i;
    return true;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2024 and 2000 have a 29th of February, and 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1 to 12 here; isoDate checks that before calling.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// yyyy-MM-dd
bool isoDate(std::string_view text, std::size_t& i, int& year, int& month, int& day)
{
    // The month check comes before daysInMonth, so the table is never indexed outside its twelve
    // entries. "2023-02-29" fails on the day.
    return digits(text, i, 4, year) && literal(text, i, '-') && digits(text, i, 2, month) && literal(text, i, '-')
        && digits(text, i, 2, day) && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// HH:mm[:ss[.zzz...]], as seconds of the day. What may follow (a time
// zone) is the caller's to accept.
bool isoTime(std::string_view text, std::size_t& i, double& seconds)
{
    int hour = 0, minute = 0, second = 0;
    // Hour and minute must be exactly two digits each, so "24:00" and "7:30" are both refused.
    if (!digits(text, i, 2, hour) || !literal(text, i, ':') || !digits(text, i, 2, minute) || hour > 23 || minute > 59)
        return false;
    double fraction = 0;
    // Seconds are optional. A fraction may follow only the seconds and may have any number of
    // digits, but at least one.
    if (literal(text, i, ':')) {
        if (!digits(text, i, 2, second) || second > 59)
            return false;
        if (literal(text, i, '.')) {
            double scale = 0.1;
            const std::size_t first = i;
            for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10)
                fraction += (text[i] - '0') * scale;
            if (i == first)
                return false;
        }
    }
    // For example, "08:30:15.25" gives 8*3600 + 30*60 + 15 + 0.25 = 30615.25.
    seconds = hour * 3600 + minute * 60 + second + fraction;
    return true;
}

// A time zone after a time ("Z", "+01:00") is left out: the table shows
// the time as it was written.
bool zoneOrEnd(std::string_view text, std::size_t i)
{
    // Only the sign starts a zone, and what follows it is not checked. "12:00+01:00" and "12:00-5"
    // are both accepted, and the time stays at 43200 seconds.
    return i == text.size() || text.substr(i) == "Z" || (i < text.size() && (text[i] == '+' || text[i] == '-'));
}

bool setIsoCell(Cell& cell, Declared kind, std::string_view text)
{
    std::size_t i = 0;
    int year = 0, month = 0, day = 0;
    double seconds = 0;
    switch (kind) {
    // A date column takes exactly yyyy-MM-dd; any trailing text makes the value plain text.
    case Declared::Date:
        if (!isoDate(text, i, year, month, day) || i != text.size())
            return false;
        cell.setDate(year, month, day);
        return true;
    case Declared::DateTime:
        if (!isoDate(text, i, year, month, day))
            return false;
        // A datetime may be a bare date, read as midnight, or a date, then a 'T' or a space, then
        // a time. "2024-03-05 14:00" gives that day at 50400 seconds.
        if (i != text.size()) {
            if (text[i] != 'T' && text[i] != ' ')
                return false;
            ++i;
            if (!isoTime(text, i, seconds) || !zoneOrEnd(text, i))
                return false;
        }
        cell.setDateTime(year, month, day, seconds);
        return true;
    case Declared::Time:
        if (!isoTime(text, i, seconds) || !zoneOrEnd(text, i))
            return false;
        cell.setTime(seconds);
        return true;
    default:
        return false;
    }
}

std::string_view columnText(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. The view
    // points into SQLite's memory and stays valid only until the next step.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

// Deleters for unique_ptr; both SQLite calls accept a null handle and do nothing.
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

class SqliteSource final : public RowSource {
public:
    SqliteSource(const std::string& path, const std::string& sql) : path_(path)
    {
        sqlite3* db = nullptr;
        // The handle goes into db_ before the result is checked: SQLite may return a handle even
        // on failure, and that handle holds the message fail() reads.
        const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        db_.reset(db);
        if (opened != SQLITE_OK)
            fail("Impossibile aprire l'archivio " + path_ + ": ");
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        sqlite3_stmt* statement = nullptr;
        // The statement's byte length is passed, so SQLite need not scan for the terminator. Only
        // the first statement is compiled, and any text after it is ignored.
        const int prepared = sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
        statement_.reset(statement);
        if (prepared != SQLITE_OK)
            fail("Errore nell'istruzione SQL: ");
        // A null statement means the text held no statement at all, for example only comments. A
        // read-only statement that returns no columns is refused as well.
        if (!statement_ || !sqlite3_stmt_readonly(statement_.get()) || sqlite3_column_count(statement_.get()) == 0)
            throw ExportError(Failure::Database, "L'istruzione SQL non è una SELECT");
        const int count = sqlite3_column_count(statement_.get());
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(statement_.get(), i);
            names_.emplace_back(name ? name : "");
            // kinds_ runs parallel to names_. The declared type is null for an expression, which
            // declaredKind maps to None.
            kinds_.push_back(declaredKind(sqlite3_column_decltype(statement_.get(), i)));
        }
    }

    const std::vector<std::string>& fieldNames() const override { return names_; }

    bool next(std::vector<Cell>& row) override
    {
        // Stepping again after the end would run the statement anew.
        if (done_)
            return false;
        // A busy file is waited for up to kBusyTimeoutMs by the handler set in the constructor.
        // Any result other than a row or the end is an error.
        const int result = sqlite3_step(statement_.get());
        if (result == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        if (result != SQLITE_ROW)
            fail("Errore nella lettura dei dati da " + path_ + ": ");
        row.resize(kinds_.size());
        for (std::size_t i = 0; i < kinds_.size(); ++i)
            decode(static_cast<int>(i), kinds_[i], row[i]);
        return true;
    }

private:
    void decode(int column, Declared kind, Cell& cell)
    {
        sqlite3_stmt* statement = statement_.get();
        const int storage = sqlite3_column_type(statement, column);
        // NULLs and blobs are always empty, and so is any value in a column declared BLOB,
        // whatever it stores.
        if (storage == SQLITE_NULL || storage == SQLITE_BLOB || kind == Declared::Binary) {
            cell.setEmpty();
            return;
        }
        // A column declared as text shows every value as text; SQLite renders a stored number as
        // its text, so 42 shows as "42".
        if (kind == Declared::Text) {
            cell.setText(columnText(statement, column));
            return;
        }
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            // A declared boolean shows any nonzero number as true. Every other kind, None and the
            // date kinds included, shows a stored number as a number.
            if (kind == Declared::Boolean)
                cell.setBoolean(sqlite3_column_int64(statement, column) != 0);
            else
                cell.setNumber(sqlite3_column_double(statement, column));
            return;
        }
        // A text that does not read as its declared date or time is shown
        // as it is rather than lost.
        const std::string_view text = columnText(statement, column);
        // Only the date, datetime and time kinds are parsed; text in a numeric or untyped column
        // falls straight through to text.
        if (!setIsoCell(cell, kind, text))
            cell.setText(text);
    }

    [[noreturn]] void fail(const std::string& prefix) const
    {
        // Without a handle, which happens when open ran out of memory, there is no SQLite message
        // to read.
        throw ExportError(Failure::Database, prefix + (db_ ? sqlite3_errmsg(db_.get()) : "memoria insufficiente"));
    }

    std::string path_;
    // Declared in this order so the statement is finalized before the
    // connection closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement_;
    std::vector<std::string> names_;
    std::vector<Declared> kinds_;
    bool done_ = false;
};

} // namespace

std::unique_ptr<RowSource> openSqliteSource(const std::string& path, const std::string& sql)
{
    return std::make_unique<SqliteSource>(path, sql);
}

bool isSqliteFile(const std::string& path)
{
    sqlite3* db = nullptr;
    // Opening alone reads nothing from the file. A missing file fails here because the read-only
    // flag forbids creating it.
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, CloseDatabase> owner(db);
    if (opened != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Reading the schema reads the header: another format answers "not a
    // database"; a file locked by its writer is SQLite all the same.
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master", -1, &statement, nullptr);
    sqlite3_finalize(statement);
    // The low byte of a result is its primary code, so an extended busy or locked code matches
    // too.
    const int kind = prepared & 0xff;
    return prepared == SQLITE_OK || kind == SQLITE_BUSY || kind == SQLITE_LOCKED;
}

} // namespace zerkel
