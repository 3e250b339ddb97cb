/*
 * Runs one select on Firebird through the object client API and hands its rows out one at a time.
 * The constructor attaches, starts a read-only snapshot transaction, prepares the statement and
 * opens a cursor. It turns each step's FbException into an ExportError that names the step, and
 * when a step fails, finish() undoes what was already acquired. Each next() fetches one record
 * into a buffer laid out by the output metadata, then decodes every column from its recorded
 * offset. finish() ends the cursor, statement, transaction and connection in that order.
 */
#include "firebird_source.h"

#include "export_error.h"
#include "firebird_api.h"

#include <cstdlib>
#include <cstring>

namespace zerkel {

namespace {

using namespace Firebird;

// The account the module and its databases use when the environment names
// none.
constexpr const char* kDefaultUser = "SYSDBA";
constexpr const char* kDefaultPassword = "kelpbrine";
// A server that takes the connection and never answers must not hold the
// user's export forever.
constexpr int kConnectTimeoutSeconds = 30;
// Enough bytes of a text blob for the longest cell text in any encoding.
constexpr std::size_t kBlobBytesWanted = kMaxCellText * 4 + 4;

// An unset variable and one set to the empty string both give the fallback.
std::string environmentOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The select's text without what only a script would put after it.
std::string statementText(std::string sql)
{
    // Trailing semicolons and every byte at or below a space (blanks, tabs, newlines, control
    // bytes) are cut, so "select a from t;\n" becomes "select a from t". A semicolon inside the
    // text stays.
    while (!sql.empty() && (sql.back() == ';' || static_cast<unsigned char>(sql.back()) <= ' '))
        sql.pop_back();
    return sql;
}

// Where one output column's value and null flag sit in the message buffer, and how to read them.
// It is kept parallel to names_.
struct Column {
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Copies the bytes instead of casting the pointer, so a value at any offset in the buffer is read
// without alignment or aliasing trouble.
template <class T>
T readAs(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Applies a Firebird decimal scale, which is negative for digits after the point. A stored 12345
// with scale -2 is divided by 100 and gives 123.45.
double scaled(double value, int scale)
{
    double divisor = 1;
    for (int i = scale; i < 0; ++i)
        divisor *= 10;
    return value / divisor;
}

class FirebirdSource final : public RowSource {
public:
    // status_ wraps the status owned by statusHolder_, so statusHolder_ must be declared first. A
    // constructor that throws never runs the destructor, so the catch calls finish() itself before
    // passing the error on.
    FirebirdSource(const std::string& database, const std::string& sql)
        : database_(database), status_(statusHolder_.get())
    {
        try {
            start(sql);
        } catch (...) {
            finish();
            throw;
        }
    }

    ~FirebirdSource() override { finish(); }

    const std::vector<std::string>& fieldNames() const override { return names_; }

    bool next(std::vector<Cell>& row) override
    {
        try {
            // done_ keeps a finished cursor from being fetched again. Any result other than
            // RESULT_OK, such as RESULT_NO_DATA at the end, ends the rows.
            if (done_ || cursor_->fetchNext(&status_, buffer_.data()) != IStatus::RESULT_OK) {
                done_ = true;
                return false;
            }
            // The caller's vector is resized and reused; decode then sets every cell, so no value
            // is left over from an earlier record.
            row.resize(columns_.size());
            for (std::size_t i = 0; i < columns_.size(); ++i)
                decode(columns_[i], row[i]);
            return true;
        } catch (const FbException& e) {
            throw ExportError(Failure::Database, readError(e));
        }
    }

private:
    void start(const std::string& sql)
    {
        try {
            // There are three separate tries so the message tells which step failed: the database
            // could not be opened, the SQL is wrong, or the rows could not be read.
            attach();
        } catch (const FbException& e) {
            throw ExportError(Failure::Database,
                              "Impossibile aprire l'archivio " + database_ + ": " + fbErrorText(e.getStatus()));
        }
        try {
            // The ExportError that prepare() throws for a non-select is not an FbException, so it
            // passes through unchanged.
            prepare(statementText(sql));
        } catch (const FbException& e) {
            throw ExportError(Failure::Database, "Errore nell'istruzione SQL: " + fbErrorText(e.getStatus()));
        }
        try {
            open();
        } catch (const FbException& e) {
            throw ExportError(Failure::Database, readError(e));
        }
    }

    // Ends whatever was started, cursor first, the connection last. The
    // export is over either way, so a failing end only releases.
    void finish()
    {
        // A checking wrapper is used instead of status_ because a failing end must be noticed, not
        // thrown, so the later steps still run.
        CheckStatusWrapper status(statusHolder_.get());
        const auto ended = [&status]() { return !(status.getState() & IStatus::STATE_ERRORS); };
        // A successful close releases the cursor itself, so disown() keeps reset() from releasing
        // it a second time; after a failed close, reset() releases it. The statement, the
        // transaction and the connection follow the same pattern.
        if (cursor_) {
            cursor_->close(&status);
            if (ended())
                cursor_.disown();
            cursor_.reset();
        }
        // Metadata has no ending call, so it is only released.
        metadata_.reset();
        if (statement_) {
            statement_->free(&status);
            if (ended())
                statement_.disown();
            statement_.reset();
        }
        if (transaction_) {
            // The transaction only read data, so committing it changes nothing in the database; it
            // ends the snapshot.
            transaction_->commit(&status);
            if (ended())
                transaction_.disown();
            transaction_.reset();
        }
        if (attachment_) {
            attachment_->detach(&status);
            if (ended())
                attachment_.disown();
            attachment_.reset();
        }
    }

    std::string readError(const FbException& e) const
    {
        return "Errore nella lettura dei dati da " + database_ + ": " + fbErrorText(e.getStatus());
    }

    void attach()
    {
        // The local Dispose object disposes of the parameter-block builder on every way out,
        // including a throw from any insert call.
        IXpbBuilder* dpb = fbUtil()->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
        struct Dispose {
            IXpbBuilder* builder;
            ~Dispose() { builder->dispose(); }
        } disposeDpb{dpb};
        dpb->insertString(&status_, isc_dpb_user_name, environmentOr("ISC_USER", kDefaultUser).c_str());
        dpb->insertString(&status_, isc_dpb_password, environmentOr("ISC_PASSWORD", kDefaultPassword).c_str());
        // lc_ctype UTF8 has the server send every text in UTF-8, whatever character set the column
        // has.
        dpb->insertString(&status_, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&status_, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&status_, isc_dpb_connect_timeout, kConnectTimeoutSeconds);
        // The provider owner releases the dispatcher when this function returns; the attachment
        // itself is kept in attachment_.
        FbOwned<IProvider> provider;
        provider.reset(fbMaster()->getDispatcher());
        attachment_.reset(provider->attachDatabase(&status_, database_.c_str(), dpb->getBufferLength(&status_),
                                                   dpb->getBuffer(&status_)));
    }

    void prepare(const std::string& sql)
    {
        // A snapshot, so the workbook shows the answer of one moment even
        // while others write; read-only, so it never blocks them.
        static const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
        // kTpb asks for read, concurrency (snapshot) and nowait, so a lock conflict fails at once
        // instead of waiting.
        transaction_.reset(attachment_->startTransaction(&status_, sizeof kTpb, kTpb));
        // Dialect 3 matches the connection. Prefetching metadata lets getType and the output
        // description below answer from what the prepare already returned.
        statement_.reset(attachment_->prepare(&status_, transaction_.get(), 0, sql.c_str(), 3,
                                              IStatement::PREPARE_PREFETCH_METADATA));
        const unsigned type = statement_->getType(&status_);
        // Only selects, including select for update, return rows, so anything else is refused
        // before a cursor is opened.
        if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd)
            throw ExportError(Failure::Database, "L'istruzione SQL non è una SELECT");
        metadata_.reset(statement_->getOutputMetadata(&status_));
        const unsigned count = metadata_->getCount(&status_);
        for (unsigned i = 0; i < count; ++i) {
            Column column;
            // The low bit of a Firebird type only marks the column as nullable, so it is cleared
            // to compare with the plain SQL_* codes. Nullness is read from the null offset
            // instead.
            column.type = metadata_->getType(&status_, i) & ~1u;
            column.subType = metadata_->getSubType(&status_, i);
            column.scale = metadata_->getScale(&status_, i);
            column.length = metadata_->getLength(&status_, i);
            column.offset = metadata_->getOffset(&status_, i);
            column.nullOffset = metadata_->getNullOffset(&status_, i);
            columns_.push_back(column);
            names_.emplace_back(metadata_->getAlias(&status_, i));
        }
        // One zeroed buffer sized for a whole output message; every fetch overwrites it, and
        // decode reads from it.
        buffer_.assign(metadata_->getMessageLength(&status_), 0);
    }

    void open()
    {
        // There are no input parameters. Rows arrive in the layout of metadata_, which is where
        // the offsets in columns_ came from.
        cursor_.reset(statement_->openCursor(&status_, transaction_.get(), nullptr, nullptr, metadata_.get(), 0));
    }

    void decode(const Column& column, Cell& cell)
    {
        const unsigned char* data = buffer_.data() + column.offset;
        // The null indicator is a short that is nonzero for NULL; the value slot is then
        // meaningless, so the cell is left empty.
        if (readAs<short>(buffer_.data() + column.nullOffset) != 0) {
            cell.setEmpty();
            return;
        }
        switch (column.type) {
        case SQL_SHORT:
            cell.setNumber(scaled(readAs<ISC_SHORT>(data), column.scale));
            break;
        case SQL_LONG:
            cell.setNumber(scaled(readAs<ISC_LONG>(data), column.scale));
            break;
        case SQL_INT64:
            cell.setNumber(scaled(static_cast<double>(readAs<ISC_INT64>(data)), column.scale));
            break;
        case SQL_FLOAT:
            cell.setNumber(readAs<float>(data));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            cell.setNumber(readAs<double>(data));
            break;
        case SQL_TYPE_DATE: {
            unsigned year = 0, month = 0, day = 0;
            // decodeDate splits Firebird's day count into year, month and day.
            fbUtil()->decodeDate(readAs<ISC_DATE>(data), &year, &month, &day);
            cell.setDate(int(year), int(month), int(day));
            break;
        }
        case SQL_TIMESTAMP: {
            const auto stamp = readAs<ISC_TIMESTAMP>(data);
            unsigned year = 0, month = 0, day = 0;
            fbUtil()->decodeDate(stamp.timestamp_date, &year, &month, &day);
            // The time part counts fractions of a second in ISC_TIME_SECONDS_PRECISION units, so
            // dividing gives seconds since midnight, the form setDateTime and setTime take.
            cell.setDateTime(int(year), int(month), int(day), stamp.timestamp_time / double(ISC_TIME_SECONDS_PRECISION));
            break;
        }
        case SQL_TYPE_TIME:
            cell.setTime(readAs<ISC_TIME>(data) / double(ISC_TIME_SECONDS_PRECISION));
            break;
        case SQL_TEXT: {
            // CHAR keeps its length with trailing blanks, which say nothing.
            std::string_view text(reinterpret_cast<const char*>(data), column.length);
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
            cell.setText(text);
            break;
        }
        case SQL_VARYING: {
            // A VARCHAR is a 2-byte length followed by the bytes; only that length is read, not
            // the declared maximum.
            const auto length = readAs<unsigned short>(data);
            cell.setText(std::string_view(reinterpret_cast<const char*>(data) + sizeof(short), length));
            break;
        }
        case SQL_BLOB:
            // Only text blobs become cells; binary blobs, like the unknown types below, are left
            // empty.
            if (column.subType == isc_blob_text)
                cell.setText(blobText(readAs<ISC_QUAD>(data)));
            else
                cell.setEmpty();
            break;
        case SQL_BOOLEAN:
            // Any value other than FB_FALSE counts as true.
            cell.setBoolean(readAs<FB_BOOLEAN>(data) != FB_FALSE);
            break;
        default:
            cell.setEmpty();
            break;
        }
    }

    // The start of a text blob: no more than a cell shows, however long the
    // blob is.
    const std::string& blobText(ISC_QUAD id)
    {
        // The buffer is a member reused by every blob, so the returned reference holds only until
        // the next blobText call.
        blobBytes_.clear();
        FbOwned<IBlob> blob;
        blob.reset(attachment_->openBlob(&status_, transaction_.get(), &id, 0, nullptr));
        char chunk[32768];
        // Reads until at least kBlobBytesWanted bytes are in or the blob ends. A chunk is appended
        // whole, so the text can run up to one chunk past the limit. RESULT_SEGMENT means a
        // segment longer than chunk was only partly read, and the loop goes on with the rest.
        while (blobBytes_.size() < kBlobBytesWanted) {
            unsigned got = 0;
            const int result = blob->getSegment(&status_, sizeof chunk, chunk, &got);
            if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
                break;
            blobBytes_.append(chunk, got);
        }
        // A successful close releases the blob, hence disown(). If close or any read throws, the
        // owner releases the blob instead.
        blob->close(&status_);
        blob.disown();
        return blobBytes_;
    }

    std::string database_;
    // Declared before status_, which is built from it.
    FbStatus statusHolder_;
    ThrowStatusWrapper status_;
    FbOwned<IAttachment> attachment_;
    FbOwned<ITransaction> transaction_;
    FbOwned<IStatement> statement_;
    FbOwned<IMessageMetadata> metadata_;
    FbOwned<IResultSet> cursor_;
    std::vector<Column> columns_;
    std::vector<std::string> names_;
    std::vector<unsigned char> buffer_;
    std::string blobBytes_;
    // Set once the cursor reports its end, so later next() calls return false without touching the
    // cursor.
    bool done_ = false;
};

} // namespace

std::unique_ptr<RowSource> openFirebirdSource(const std::string& database, const std::string& sql)
{
    return std::make_unique<FirebirdSource>(database, sql);
}

} // namespace zerkel
