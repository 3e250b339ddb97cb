/*
 * Wraps a Firebird attachment for the engine API baselines. The constructor attaches with the
 * benchmarks' user, UTF8 and dialect 3. The destructor rolls back any transaction still open and
 * detaches. startTransaction has to come before execute, fetch or prepare, all of which throw
 * without one, and commit ends it. fetchRows prepares the SELECT, opens a cursor and fetches into
 * one buffer sized by the output metadata, passing each row to an optional handler. Prepared fills
 * an input message at the offsets its metadata gives and executes it. timeFetch attaches once and
 * times read transactions.
 */
#include "engine_session.h"

#include "bench_support.h"
#include "cashbook/journal_writes.h"
#include "db/error.h"
#include "db/xpb.h"
#include "os/vector_state.h"

#include <QElapsedTimer>
#include <cstring>

namespace bench {

namespace {

// Dialect 3 is given both in the attach parameters and to every prepare and execute.
constexpr unsigned kDialect = 3;

} // namespace

EngineSession::EngineSession(const QString& database)
{
    db::Xpb dpb(Firebird::IXpbBuilder::DPB);
    dpb.addString(isc_dpb_user_name, kUser);
    dpb.addString(isc_dpb_password, kPassword);
    dpb.addString(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
    dpb.addInt(isc_dpb_sql_dialect, kDialect);
    db::FbRef<Firebird::IProvider> provider(db::fbMaster()->getDispatcher());
    const QByteArray name = database.toUtf8();
    attachment_.reset(provider->attachDatabase(&status_, name.constData(), dpb.length(), dpb.buffer()));
}

EngineSession::~EngineSession()
{
    try {
        // A transaction is still open here only if commit() was not called. After a successful
        // ending call the engine releases the interface itself, so the reference is disowned
        // instead of released again.
        if (transaction_) {
            transaction_->rollback(&status_);
            transaction_.disown();
        }
        if (attachment_) {
            attachment_->detach(&status_);
            attachment_.disown();
        }
    } catch (const db::Error&) {
        // An interface whose ending call failed is released by its owner.
    }
}

void EngineSession::startTransaction(Kind kind)
{
    db::Xpb tpb(Firebird::IXpbBuilder::TPB);
    // Reads use a snapshot (concurrency) transaction. Writes use read committed with record
    // versions and a lock wait capped by kAttesaBloccoSecondi.
    if (kind == Kind::Read) {
        tpb.addTag(isc_tpb_concurrency);
        tpb.addTag(isc_tpb_wait);
        tpb.addTag(isc_tpb_write);
    } else {
        tpb.addTag(isc_tpb_read_committed);
        tpb.addTag(isc_tpb_rec_version);
        tpb.addTag(isc_tpb_wait);
        tpb.addInt(isc_tpb_lock_timeout, cashbook::kAttesaBloccoSecondi);
    }
    transaction_.reset(attachment_->startTransaction(&status_, tpb.length(), tpb.buffer()));
}

void EngineSession::commit()
{
    transaction_->commit(&status_);
    // A successful commit releases the interface, so it is disowned, and a later startTransaction
    // can open a new one.
    transaction_.disown();
}

Firebird::ITransaction* EngineSession::transaction() const
{
    if (!transaction_)
        throw db::Error(QStringLiteral("No transaction is open"));
    return transaction_.get();
}

void EngineSession::execute(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    os::clearUpperVectorState();
    // No input or output message is passed, so only statements without parameters or results fit
    // here.
    attachment_->execute(&status_, transaction(), 0, text.constData(), kDialect, nullptr, nullptr, nullptr, nullptr);
}

qint64 EngineSession::fetch(const QString& select, qint64 limit)
{
    return fetchRows(select, limit, {});
}

qint64 EngineSession::fetch(const QString& select, const RowHandler& handler)
{
    return fetchRows(select, -1, handler);
}

qint64 EngineSession::fetchRows(const QString& select, qint64 limit, const RowHandler& handler)
{
    const QByteArray text = select.toUtf8();
    db::FbRef<Firebird::IStatement> statement(attachment_->prepare(
        &status_, transaction(), 0, text.constData(), kDialect, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    db::FbRef<Firebird::IMessageMetadata> output(statement->getOutputMetadata(&status_));
    // One zero-filled buffer as long as the whole output message is reused for every row. The
    // handler gets its raw bytes plus the metadata needed to find each column's offset.
    QByteArray row(int(output->getMessageLength(&status_)), '\0');
    os::clearUpperVectorState();
    db::FbRef<Firebird::IResultSet> cursor(
        statement->openCursor(&status_, transaction(), nullptr, nullptr, output.get(), 0));
    qint64 rows = 0;
    // A negative limit reads to the end, and a limit of 0 reads nothing.
    while (limit < 0 || rows < limit) {
        os::clearUpperVectorState();
        // Any result other than RESULT_OK, such as the end of the data, stops fetching.
        if (cursor->fetchNext(&status_, row.data()) != Firebird::IStatus::RESULT_OK)
            break;
        if (handler)
            handler(reinterpret_cast<const unsigned char*>(row.constData()), output.get());
        ++rows;
    }
    cursor->close(&status_);
    cursor.disown();
    statement->free(&status_);
    statement.disown();
    return rows;
}

EngineSession::Prepared EngineSession::prepare(const QString& sql)
{
    return Prepared(*this, sql);
}

EngineSession::Prepared::Prepared(EngineSession& session, const QString& sql)
    : session_(session)
{
    const QByteArray text = sql.toUtf8();
    statement_.reset(session_.attachment_->prepare(&session_.status_, session_.transaction(), 0, text.constData(),
                                                   kDialect, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    input_.reset(statement_->getInputMetadata(&session_.status_));
    // The message starts zero-filled. Each setter then clears a parameter's null indicator, and
    // setNull sets it to -1.
    message_ = QByteArray(int(input_->getMessageLength(&session_.status_)), '\0');
}

char* EngineSession::Prepared::value(unsigned index, unsigned sqlType)
{
    // The low bit of the SQL type is the nullable flag, so it is masked off. For example,
    // SQL_VARYING + 1 compares equal to SQL_VARYING.
    if ((input_->getType(&session_.status_, index) & ~1u) != sqlType)
        throw db::Error(QStringLiteral("Parameter %1 is not of the type set").arg(index));
    auto* null = reinterpret_cast<short*>(message_.data() + input_->getNullOffset(&session_.status_, index));
    *null = 0;
    return message_.data() + input_->getOffset(&session_.status_, index);
}

void EngineSession::Prepared::setText(unsigned index, const QByteArray& utf8)
{
    // The check is in bytes of UTF-8, not characters, because getLength gives the column's length
    // in bytes.
    if (utf8.size() > int(input_->getLength(&session_.status_, index)))
        throw db::Error(QStringLiteral("Parameter %1 is longer than its column").arg(index));
    char* field = value(index, SQL_VARYING);
    const auto length = static_cast<unsigned short>(utf8.size());
    // A VARCHAR in the message is a 2-byte length followed by that many bytes.
    std::memcpy(field, &length, sizeof length);
    std::memcpy(field + sizeof length, utf8.constData(), length);
}

void EngineSession::Prepared::setDate(unsigned index, const QDate& date)
{
    const ISC_DATE encoded = db::fbUtil()->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
    std::memcpy(value(index, SQL_TYPE_DATE), &encoded, sizeof encoded);
}

void EngineSession::Prepared::setScaled(unsigned index, qint64 unscaled)
{
    // The value goes in unscaled, with the scale coming from the column. For example, 12.34 in a
    // NUMERIC(15,2) is passed as 1234.
    const ISC_INT64 stored = unscaled;
    std::memcpy(value(index, SQL_INT64), &stored, sizeof stored);
}

void EngineSession::Prepared::setNull(unsigned index)
{
    *reinterpret_cast<short*>(message_.data() + input_->getNullOffset(&session_.status_, index)) = -1;
}

void EngineSession::Prepared::execute()
{
    os::clearUpperVectorState();
    statement_->execute(&session_.status_, session_.transaction(), input_.get(), message_.data(), nullptr, nullptr);
}

TimedFetch timeFetch(const QString& database, const QString& select, qint64 limit, int times)
{
    // Attaching happens once, outside every timed run.
    EngineSession session(database);
    TimedFetch timed;
    timed.ms = fastest(times, [&] {
        QElapsedTimer timer;
        timer.start();
        session.startTransaction(EngineSession::Kind::Read);
        // Each run starts and commits its own read transaction. The row count kept is the last
        // run's.
        timed.rows = session.fetch(select, limit);
        session.commit();
        return timer.nsecsElapsed() / 1e6;
    });
    return timed;
}

} // namespace bench
