#pragma once
// The first baseline of every benchmark: the engine's own interfaces called
// straight from this process, with nothing of the module in between. What
// an EngineSession takes is the least the module's work can cost on the
// same connection: no field objects, no conversions, one message buffer.
#include "db/fb_ref.h"
#include "db/fb_status.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

namespace bench {

// An attachment and at most one transaction on it. Every failed call throws
// db::Error with the engine's text. The destructor rolls back a transaction
// still open and detaches.
class EngineSession {
public:
    // Attaches `database` (a path, or "host/port:path" for a server) as the
    // benchmarks' user, in dialect 3, with lc_ctype UTF8 as the module does.
    explicit EngineSession(const QString& database);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // The transaction of the module's reads (concurrency, wait) or of its
    // writes (read committed, record versions, bounded lock wait).
    enum class Kind { Read, Write };
    void startTransaction(Kind kind);
    void commit();

    // Runs a statement without parameters or output in the open transaction.
    void execute(const QString& sql);
    // Opens a cursor on `select` in the open transaction and fetches up to
    // `limit` rows (all when negative) into one message buffer, in the
    // statement's own output format; returns how many came.
    qint64 fetch(const QString& select, qint64 limit = -1);
    // The same, handing each row to `row` as the engine wrote it: the
    // message buffer and the metadata that says where each column is.
    using RowHandler = std::function<void(const unsigned char* message, Firebird::IMessageMetadata* metadata)>;
    qint64 fetch(const QString& select, const RowHandler& row);

    // A statement prepared once in the open transaction and executed many
    // times with its parameters written straight into its input message in
    // the types the statement asks for (no conversion on either side).
    class Prepared {
    public:
        // index: the parameter's position, from 0. Each setter expects the
        // parameter's own type: text for CHAR/VARCHAR, a date for DATE, an
        // unscaled integer (12.34 at scale -2 is 1234) for an exact number.
        void setText(unsigned index, const QByteArray& utf8);
        void setDate(unsigned index, const QDate& date);
        void setScaled(unsigned index, qint64 unscaled);
        void setNull(unsigned index);
        void execute();

    private:
        friend class EngineSession;
        Prepared(EngineSession& session, const QString& sql);
        char* value(unsigned index, unsigned sqlType);

        EngineSession& session_;
        db::FbRef<Firebird::IStatement> statement_;
        db::FbRef<Firebird::IMessageMetadata> input_;
        QByteArray message_;
    };
    Prepared prepare(const QString& sql);

private:
    Firebird::ITransaction* transaction() const;
    qint64 fetchRows(const QString& select, qint64 limit, const RowHandler& handler);

    db::FbStatus status_;
    db::FbRef<Firebird::IAttachment> attachment_;
    db::FbRef<Firebird::ITransaction> transaction_;
};

// The engine's side of a read on the archive `database`: attached before the
// clock starts, then the fastest of `times` runs, each fetching up to
// `limit` rows of `select` (all when negative) in a read transaction of its
// own and committing. `rows` is how many the last run fetched.
struct TimedFetch {
    double ms = 0;
    qint64 rows = 0;
};
TimedFetch timeFetch(const QString& database, const QString& select, qint64 limit = -1, int times = 1);

} // namespace bench
