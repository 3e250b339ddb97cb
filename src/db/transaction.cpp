/*
 * Starts a Firebird transaction on its database from parameter lines turned into a TPB, and ends
 * it with a hard or retaining commit or rollback. Each data set reading through it registers here;
 * a hard end closes them all before the server call, while the retaining forms leave them open.
 * The link to the database is made with attachTransaction and undone with detachTransaction, and
 * it can change only while no transaction is active. The destructor closes the data sets and rolls
 * back an active transaction before detaching.
 */
#include "db/transaction.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/fb_status.h"
#include "db/xpb.h"

#include <algorithm>

namespace db {

namespace {

// Each line is trimmed and lower-cased and may carry the isc_tpb_ prefix, so "ISC_TPB_NOWAIT" and
// "nowait" add the same tag; a line naming no known word throws Error.
void buildTpb(Xpb& tpb, const QStringList& lines)
{
    struct Name { const char* name; unsigned char tag; };
    static const Name names[] = {
        {"consistency", isc_tpb_consistency}, {"concurrency", isc_tpb_concurrency},
        {"read_committed", isc_tpb_read_committed}, {"rec_version", isc_tpb_rec_version},
        {"no_rec_version", isc_tpb_no_rec_version}, {"wait", isc_tpb_wait},
        {"nowait", isc_tpb_nowait}, {"read", isc_tpb_read}, {"write", isc_tpb_write},
    };
    bool any = false;
    for (const QString& line : lines) {
        QString word = line.trimmed().toLower();
        if (word.isEmpty())
            continue;
        if (word.startsWith(QLatin1String("isc_tpb_")))
            word = word.mid(8);
        // The number after "=" is the timeout: "lock_timeout = 10" adds 10, and with no "=" it is
        // 0.
        if (word.startsWith(QLatin1String("lock_timeout"))) {
            const int seconds = word.section(QLatin1Char('='), 1).trimmed().toInt();
            tpb.addInt(isc_tpb_lock_timeout, seconds);
            any = true;
            continue;
        }
        const auto found = std::find_if(std::begin(names), std::end(names),
                                        [&](const Name& n) { return word == QLatin1String(n.name); });
        if (found == std::end(names))
            throw Error(QStringLiteral("Parametro di transazione sconosciuto: %1").arg(line.trimmed()));
        tpb.addTag(found->tag);
        any = true;
    }
    // Blank lines only, or no lines at all, give the default concurrency, wait, write transaction.
    if (!any) {
        tpb.addTag(isc_tpb_concurrency);
        tpb.addTag(isc_tpb_wait);
        tpb.addTag(isc_tpb_write);
    }
}

} // namespace

Transaction::Transaction(Database* database)
{
    setDatabase(database);
}

Transaction::~Transaction()
{
    dropHandle();
    if (database_)
        database_->detachTransaction(this);
}

void Transaction::setDatabase(Database* database)
{
    if (database == database_)
        return;
    if (handle_)
        throw Error(QStringLiteral("Impossibile cambiare il database di una transazione attiva"));
    if (database_)
        database_->detachTransaction(this);
    database_ = database;
    if (database_)
        database_->attachTransaction(this);
}

void Transaction::startTransaction()
{
    if (handle_)
        throw Error(QStringLiteral("La transazione è già attiva"));
    if (!database_ || !database_->connected())
        throw Error(QStringLiteral("Il database della transazione non è connesso"));
    Xpb tpb(Firebird::IXpbBuilder::TPB);
    buildTpb(tpb, params_);
    FbStatus status;
    // The TPB is rebuilt from params_ at every start, so changed lines take effect on the next
    // transaction.
    handle_.reset(database_->attachment()->startTransaction(&status, tpb.length(), tpb.buffer()));
}

static void requireActive(const Transaction& t)
{
    if (!t.inTransaction())
        throw Error(QStringLiteral("La transazione non è attiva"));
}

void Transaction::commit()
{
    requireActive(*this);
    closeDataSets();
    FbStatus status;
    handle_->commit(&status);
    // The handle is let go only after commit returns, so a commit that throws leaves the
    // transaction active with its data sets already closed.
    handle_.disown();
}

void Transaction::commitRetaining()
{
    requireActive(*this);
    FbStatus status;
    // The handle stays, so inTransaction() remains true and the registered data sets stay open.
    handle_->commitRetaining(&status);
}

void Transaction::rollback()
{
    requireActive(*this);
    closeDataSets();
    FbStatus status;
    try {
        handle_->rollback(&status);
        handle_.disown();
    } catch (const Error&) {
        // A transaction that cannot be rolled back is lost anyway: the
        // server undoes it when the connection ends.
        handle_.reset();
        throw;
    }
}

void Transaction::rollbackRetaining()
{
    requireActive(*this);
    FbStatus status;
    handle_->rollbackRetaining(&status);
}

Firebird::ITransaction* Transaction::ensureStarted()
{
    if (!handle_)
        startTransaction();
    return handle_.get();
}

void Transaction::registerDataSet(DataSet* dataSet)
{
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

void Transaction::unregisterDataSet(DataSet* dataSet)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

void Transaction::closeDataSets()
{
    // Iterates a copy because a data set's close may unregister it and change dataSets_ under the
    // loop.
    const std::vector<DataSet*> dataSets = dataSets_;
    for (DataSet* dataSet : dataSets)
        dataSet->close();
    dataSets_.clear();
}

void Transaction::dropHandle()
{
    try {
        closeDataSets();
    } catch (...) {
        // An event handler of a closing data set failed; ending the
        // transaction matters more here.
        dataSets_.clear();
    }
    if (!handle_)
        return;
    FbStatus status;
    // Rollback errors are not passed on; the handle is dropped either way, so the transaction
    // always ends inactive.
    try {
        handle_->rollback(&status);
        handle_.disown();
    } catch (const Error&) {
        handle_.reset();
    }
}

} // namespace db
