/*
 * Presents one table of a SQLite file, named by a Windows-style folder and file name, as a
 * DataSet. A connection is taken exclusive either by hold(), which keeps it across opens and
 * registers this table as the file's holder, or by doOpen() for a single open; readHeldBy()
 * borrows a holder's connection instead. doOpen() reads the columns and primary key, then keeps a
 * cursor ordered by key and row identity that doFetch() reads, each record ending with its row
 * identity. doPost() and doDelete() find rows by that identity, and written_ stops rows written
 * since the open from being fetched again.
 */
#include "worktables/work_table.h"

#include "os/native_path.h"
#include "worktables/field_storage.h"
#include "worktables/held_tables.h"
#include "worktables/sqlite_handles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <sqlite3.h>
#include <utility>

namespace worktables {

namespace {

QString quoted(const QString& identifier)
{
    QString text = identifier;
    // Quotes inside the name are doubled: a"b becomes "a""b", so a name holding a quote stays one
    // identifier.
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The table inside a file is named after the file without its extension.
QString tableNameOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name whose only dot comes first, such as .tmp, whole; data.db gives data.
    return dot > 0 ? fileName.left(dot) : fileName;
}

bool isNullValue(const QVariant& v)
{
    // An invalid QVariant and a null one are both treated as null.
    return !v.isValid() || v.isNull();
}

// Opens an existing file for this connection alone: in exclusive locking
// mode SQLite keeps the lock an exclusive transaction takes until the
// connection closes, and another connection (in this process too) meets a
// busy file. The data is scratch: the journal stays in memory, so no journal
// file is ever left beside the table.
Connection openExclusive(const QString& path, const QString& table, int flags = SQLITE_OPEN_READWRITE)
{
    Connection connection = openConnection(path, flags, table);
    // Set before the transaction below, so the exclusive lock it takes outlives its commit.
    execute(connection.get(), QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), table);
    // The empty exclusive transaction only takes the lock; in exclusive locking mode the commit
    // does not give it back.
    execute(connection.get(), QStringLiteral("BEGIN EXCLUSIVE"), table);
    execute(connection.get(), QStringLiteral("COMMIT"), table);
    execute(connection.get(), QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF"), table);
    return connection;
}

// The same, answering null when another connection holds the file.
Connection tryOpenExclusive(const QString& path, const QString& table, int flags)
{
    Connection connection = openConnection(path, flags, table);
    execute(connection.get(), QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), table);
    // Run unchecked so that busy or locked, in any extended form, becomes a null answer rather
    // than an error; the connection is closed on return.
    const int rc = sqlite3_exec(connection.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return Connection();
    if (rc != SQLITE_OK)
        throw sqliteError(connection.get(), rc, table);
    execute(connection.get(), QStringLiteral("COMMIT"), table);
    execute(connection.get(), QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF"), table);
    return connection;
}

std::shared_ptr<sqlite3> shared(Connection connection)
{
    // Ownership moves to a shared_ptr with the same closer, so a holder and its readers share the
    // connection and the file closes when the last of them lets go.
    return std::shared_ptr<sqlite3>(connection.release(), ConnectionCloser());
}

QString columnText(const Statement& statement, int column)
{
    return columnValue(statement.handle(), column, db::FieldType::String).toString();
}

} // namespace

WorkTable::WorkTable(QObject* parent)
    : DataSet(parent)
{
}

WorkTable::~WorkTable()
{
    // Like any component being destroyed: no close events any more.
    beforeClose = nullptr;
    // Cleared before close(), so closing here runs no close events.
    afterClose = nullptr;
    close();
    setHeld(false);
    // Last, because closeConnection() also finalizes the cursor and the readers' lock, statements
    // that must go before their connection.
    closeConnection();
}

void WorkTable::setLocation(const QString& folder, const QString& fileName)
{
    if (folder == folder_ && fileName == fileName_)
        return;
    release();
    folder_ = folder;
    fileName_ = fileName;
}

bool WorkTable::hold()
{
    if (held_)
        return true;
    // A connection of its own, opened by doOpen(), becomes the hold without reopening; a borrowed
    // one is the holder's, so it is dropped below and a lock of this table's own is taken.
    if (connection_ && !borrowed_) {
        setHeld(true);
        return true;
    }
    close();
    closeConnection();
    const QString table = windowsFilePath();
    if (!folder_.isEmpty() && !QFileInfo(os::NativePath(folder_).path()).isDir())
        throw db::Error(QStringLiteral("La cartella %1 della tabella %2 non esiste").arg(folder_, fileName_));
    // CREATE lets hold() make a missing file; a null answer means another connection has the file,
    // and hold() reports false instead of throwing.
    Connection connection = tryOpenExclusive(nativeFilePath(), table, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!connection)
        return false;
    connection_ = shared(std::move(connection));
    setHeld(true);
    return true;
}

void WorkTable::release()
{
    close();
    setHeld(false);
    closeConnection();
}

void WorkTable::setHeld(bool held)
{
    held_ = held;
    // Registered under the current path: setLocation() releases first, so a holder is never left
    // registered under an old path.
    if (held)
        registerHolder(nativeFilePath(), this);
    else
        unregisterHolder(this);
}

void WorkTable::shareWithReaders()
{
    const QString table = windowsFilePath();
    // Only a holder with its own connection and no open dataset can share the file.
    if (!held_ || !connection_ || borrowed_ || active())
        throw db::Error(QStringLiteral("La tabella %1 non è tenuta chiusa da questo programma").arg(table));
    // In normal locking mode the end of a write transaction steps the lock
    // down to shared without letting it go, and a read still running keeps
    // it there: at no moment is the file free for someone else to take.
    execute(db(), QStringLiteral("PRAGMA locking_mode=NORMAL"), table);
    execute(db(), QStringLiteral("BEGIN"), table);
    // The user_version write makes this a write transaction, whose end steps the lock down as
    // described above.
    execute(db(), QStringLiteral("PRAGMA user_version=1"), table);
    Statement read(db(), QStringLiteral("SELECT 1 FROM sqlite_master"), table);
    // The read is left unfinished: handed over to readersLock_, it keeps the shared lock after
    // COMMIT until closeConnection() finalizes it.
    if (sqlite3_step(read.handle()) != SQLITE_ROW) {
        // Rolls back without throwing, then reports the connection's last error code.
        sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw sqliteError(db(), sqlite3_errcode(db()), table);
    }
    execute(db(), QStringLiteral("COMMIT"), table);
    readersLock_ = read.handOver();
}

void WorkTable::readHeldBy(const WorkTable& holder)
{
    if (!holder.held_ || !holder.connection_)
        throw db::Error(QStringLiteral("La tabella %1 non è tenuta da nessuno").arg(holder.windowsFilePath()));
    // Lets go of any file of its own first; borrowed_ makes hold() and doClose() treat the
    // connection as the holder's.
    release();
    folder_ = holder.folder_;
    fileName_ = holder.fileName_;
    // A copy of the shared pointer: the connection lives while either table keeps it.
    connection_ = holder.connection_;
    borrowed_ = true;
}

QString WorkTable::windowsFilePath() const
{
    // C:\dati with t.db gives C:\dati\t.db; a folder already ending in a separator, or an empty
    // one, is joined as it is.
    if (folder_.isEmpty() || folder_.endsWith(QLatin1Char('\\')) || folder_.endsWith(QLatin1Char('/')))
        return folder_ + fileName_;
    return folder_ + QLatin1Char('\\') + fileName_;
}

QString WorkTable::nativeFilePath() const
{
    return os::NativePath(windowsFilePath()).path();
}

bool WorkTable::exists() const
{
    // An empty file name never exists; a folder with the name does not count either.
    return !fileName_.isEmpty() && QFileInfo(nativeFilePath()).isFile();
}

bool WorkTable::createFolder(const QString& windowsFolder)
{
    const QString path = os::NativePath(windowsFolder).path();
    // mkpath also makes missing parents, and answers true when the folder is already there.
    return !path.isEmpty() && QDir().mkpath(path);
}

void WorkTable::createTable()
{
    const QString table = windowsFilePath();
    if (!folder_.isEmpty() && !QFileInfo(os::NativePath(folder_).path()).isDir())
        throw db::Error(QStringLiteral("La cartella %1 della tabella %2 non esiste").arg(folder_, fileName_));
    const QString create = createSql();
    // Both read before hold(): whether a hold already existed decides the release at the end, and
    // whether the file existed decides its removal on failure.
    const bool giaTenuta = held_;
    const bool nuova = !exists();
    if (!hold())
        throw db::Error(QStringLiteral("La tabella %1 è in uso da parte di un altro utente").arg(table));
    // On every way out, a hold taken only for this call goes again, so the file is not left
    // locked.
    const auto rilascia = qScopeGuard([&] {
        if (!giaTenuta)
            release();
    });
    close();
    try {
        replaceContents(create);
    } catch (...) {
        // A file this call created goes again; one that was there keeps
        // what it had.
        if (nuova) {
            // Removed while still held, so no one opens the broken file in between.
            QFile::remove(nativeFilePath());
            release();
        }
        throw;
    }
}

QString WorkTable::createSql() const
{
    const QString table = windowsFilePath();
    // A table with no fields cannot be created.
    if (defs_.empty())
        throw db::Error(QStringLiteral("La tabella %1 non ha campi").arg(table));
    QStringList columns;
    for (const db::FieldDef& def : defs_) {
        const QString type = declaredType(def);
        if (type.isEmpty())
            throw db::Error(QStringLiteral("Il campo %1 della tabella %2 non ha un tipo").arg(def.name, table));
        // A required String field Code of length 20 gives "Code" VARCHAR(20) NOT NULL.
        columns << quoted(def.name) + QLatin1Char(' ') + type + (def.required ? QStringLiteral(" NOT NULL") : QString());
    }
    QStringList key;
    // primaryIndex_ lists field names split at semicolons, trimmed and matched ignoring case:
    // "Code; Year" gives PRIMARY KEY ("Code", "Year") with the spelling from defs_; an empty list
    // gives no key.
    for (const QString& name : primaryIndex_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto def = std::find_if(defs_.begin(), defs_.end(), [&](const db::FieldDef& d) {
            return d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (def == defs_.end())
            throw db::Error(QStringLiteral("Il campo %1 dell'indice primario non è nella tabella %2").arg(name.trimmed(), table));
        key << quoted(def->name);
    }
    if (!key.isEmpty())
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(tableNameOf(fileName_)), columns.join(QStringLiteral(", ")));
}

void WorkTable::replaceContents(const QString& create)
{
    const QString table = windowsFilePath();
    // Under the hold: whatever the file held goes, and the new table takes
    // its place in one transaction, so a failure leaves the file as it was.
    QStringList drops;
    {
        Statement tables(db(),
                         QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                        " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                         table);
        while (tables.step())
            drops << QStringLiteral("DROP TABLE %1").arg(quoted(columnText(tables, 0)));
    }
    commitOrRollBack(db(), table, [&] {
        for (const QString& drop : drops)
            execute(db(), drop, table);
        // Drops and create commit together, or a failure rolls all of them back.
        execute(db(), create, table);
    });
}

void WorkTable::deleteTable()
{
    const QString table = windowsFilePath();
    if (active())
        throw db::Error(QStringLiteral("La tabella %1 è aperta e non può essere cancellata").arg(table));
    if (!exists())
        throw db::Error(QStringLiteral("La tabella %1 non esiste").arg(table));
    const QString path = nativeFilePath();
    // Removed while locked, so that nobody opens it in between.
    if (held_) {
        // The hold goes whether or not the remove worked.
        const bool removed = QFile::remove(path);
        release();
        if (!removed)
            throw db::Error(QStringLiteral("Impossibile cancellare la tabella %1").arg(table));
        return;
    }
    // Not held: a lock taken for this call only, which throws when another connection has the file
    // and closes on return.
    const Connection lock = openExclusive(path, table);
    if (!QFile::remove(path))
        throw db::Error(QStringLiteral("Impossibile cancellare la tabella %1").arg(table));
    // The result is not checked: the journal file may well not exist.
    QFile::remove(path + QStringLiteral("-journal"));
}

void WorkTable::emptyTable()
{
    if (!active())
        throw db::Error(QStringLiteral("La tabella %1 non è aperta").arg(windowsFilePath()));
    checkBrowseMode();
    execute(db(), QStringLiteral("DELETE FROM %1").arg(quoted(tableName_)), windowsFilePath());
    // Read again so the dataset shows the emptied table.
    readAgain();
}

void WorkTable::appendRecords(const std::vector<db::Record>& records)
{
    size_t at = 0;
    // Feeds the vector through the callback form, one copy per record, and stops after the last.
    appendRecords([&](db::Record& record) {
        if (at == records.size())
            return false;
        record = records[at++];
        return true;
    });
}

void WorkTable::appendRecords(const std::function<bool(db::Record&)>& next)
{
    const QString table = windowsFilePath();
    if (state() != State::Browse)
        throw db::Error(QStringLiteral("La tabella %1 deve essere aperta e non in modifica").arg(table));
    const int fields = fieldCount();
    bool appended = false;
    // All inserts share one transaction: a failing row undoes every row of this call.
    commitOrRollBack(db(), table, [&] {
        Statement insert(db(), insertSql(), table);
        // AutoInc numbers for null values, read from the file when first
        // needed and kept past every number given.
        std::vector<qlonglong> autoInc(static_cast<size_t>(fields), 0);
        db::Record record;
        while (next(record)) {
            appended = true;
            for (int i = 0; i < fields; ++i) {
                const auto at = static_cast<size_t>(i);
                // A record shorter than the fields binds null to the rest.
                const QVariant value = at < record.size() ? record[at] : QVariant();
                if (types_[at] != db::FieldType::AutoInc) {
                    bindValue(insert.handle(), i + 1, value, types_[at]);
                } else if (isNullValue(value)) {
                    // Zero means not read yet: with 7 the highest stored value, the first null
                    // gets 8, the next 9.
                    if (autoInc[at] == 0)
                        autoInc[at] = nextAutoInc(i);
                    sqlite3_bind_int64(insert.handle(), i + 1, autoInc[at]++);
                } else {
                    bindValue(insert.handle(), i + 1, value, types_[at]);
                    // An explicit value moves a counter already read past it: counter 9, value 15,
                    // the next null gets 16. Before the first read, nextAutoInc() sees this row,
                    // inserted in the same transaction.
                    if (autoInc[at] != 0)
                        autoInc[at] = std::max(autoInc[at], value.toLongLong() + 1);
                }
            }
            insert.step();
            // Bindings are cleared, so each row binds every parameter again.
            insert.reset();
        }
    });
    // The new rows may belong anywhere in the key order: reading again puts
    // them in their place, as later fetches would have.
    if (appended)
        readAgain();
}

void WorkTable::readAgain()
{
    const auto keep = qScopeGuard([this] {
        keepConnection_ = false;
        if (!active() && !held_)
            closeConnection();
    });
    // While reread() runs, doClose() keeps the connection; the guard clears the flag on every way
    // out and closes the connection only when the table ends closed and not held.
    keepConnection_ = true;
    reread();
}

void WorkTable::doOpen()
{
    const QString table = windowsFilePath();
    if (!connection_) {
        if (!exists())
            throw db::Error(QStringLiteral("La tabella %1 non esiste").arg(table));
        // With no hold or borrowed connection, the lock is taken for this open alone; doClose()
        // closes it again.
        connection_ = shared(openExclusive(nativeFilePath(), table));
    }

    // The file's own table: the one named after the file, else the only one.
    tableName_.clear();
    {
        Statement tables(db(),
                         QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                        " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                         table);
        while (tables.step()) {
            const QString name = columnText(tables, 0);
            // Tables come in rowid order: the first one is taken, then any whose name matches the
            // file's name without extension, ignoring case; data.db with tables A, data and B
            // opens data, x.db with A and B opens A.
            if (tableName_.isEmpty() || name.compare(tableNameOf(fileName_), Qt::CaseInsensitive) == 0)
                tableName_ = name;
        }
    }
    if (tableName_.isEmpty())
        throw db::Error(QStringLiteral("Il file %1 non contiene una tabella").arg(table));

    std::vector<db::FieldDef> defs;
    std::vector<std::pair<int, QString>> key; // position in the primary key, column
    {
        Statement columns(db(), QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid"),
                          table);
        // The table name is bound as a parameter rather than quoted into the SQL.
        bindValue(columns.handle(), 1, tableName_, db::FieldType::String);
        while (columns.step()) {
            db::FieldDef def;
            def.name = columnText(columns, 0);
            const QString declared = columnText(columns, 1);
            // A declared type outside the set field_storage knows refuses the open.
            if (!readDeclaredType(declared, def))
                throw db::Error(QStringLiteral("Il campo %1 della tabella %2 ha un tipo sconosciuto (%3)")
                                    .arg(def.name, table, declared));
            def.required = sqlite3_column_int(columns.handle(), 2) != 0;
            // pk is the column's 1-based place in the primary key, 0 for other columns; sorting
            // below gives the key order, not the column order.
            if (const int position = sqlite3_column_int(columns.handle(), 3); position > 0)
                key.emplace_back(position, def.name);
            defs.push_back(def);
        }
    }
    std::sort(key.begin(), key.end());

    rowIdName_.clear();
    // A column with one of these names would hide the row identity under it, so the first name no
    // column uses is taken.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        const bool hidden = std::any_of(defs.begin(), defs.end(), [&](const db::FieldDef& d) {
            return d.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        });
        if (!hidden) {
            rowIdName_ = QLatin1String(name);
            break;
        }
    }
    if (rowIdName_.isEmpty())
        throw db::Error(QStringLiteral("La tabella %1 ha campi con i nomi riservati rowid, _rowid_ e oid").arg(table));

    QStringList selected;
    types_.clear();
    for (const db::FieldDef& def : defs) {
        selected << quoted(def.name);
        types_.push_back(def.type);
    }
    QStringList order;
    for (const auto& [position, name] : key)
        order << quoted(name);
    order << rowIdName_;
    // Ordered last after the key, and selected last, at index fields, where doFetch() reads it:
    // fields Code and Name with key Code give SELECT "Code", "Name", rowid FROM "t" ORDER BY
    // "Code", rowid.
    selected << rowIdName_;
    Statement cursor(db(),
                     QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                         .arg(selected.join(QStringLiteral(", ")), quoted(tableName_), order.join(QStringLiteral(", "))),
                     table);
    setFields(defs);
    // A new open fetches every row again.
    written_.clear();
    cursor_ = cursor.handOver();
}

bool WorkTable::doFetch(int count)
{
    if (!cursor_)
        return false;
    const QString table = windowsFilePath();
    const int fields = static_cast<int>(types_.size());
    for (int got = 0; got < count;) {
        if (!step(cursor_.get(), table)) {
            // At the end of the rows the cursor goes, and later calls return false at once.
            cursor_.reset();
            return false;
        }
        const qint64 rowId = sqlite3_column_int64(cursor_.get(), fields);
        // A row written since the open is skipped when the cursor reaches it, and does not count
        // towards count.
        if (written_.count(rowId) > 0)
            continue;
        db::Record record;
        record.reserve(static_cast<size_t>(fields) + 1);
        for (int i = 0; i < fields; ++i)
            record.push_back(columnValue(cursor_.get(), i, types_[static_cast<size_t>(i)]));
        // The row identity rides as one extra value past the fields; rowIdOf() and sameRecord()
        // read it.
        record.push_back(qlonglong(rowId));
        records_.push_back(std::move(record));
        ++got;
    }
    return true;
}

void WorkTable::doClose()
{
    cursor_.reset();
    // A holder keeps its lock; a reader lets go of the holder's connection.
    if (!keepConnection_ && !held_ && !borrowed_)
        closeConnection();
}

void WorkTable::closeConnection()
{
    cursor_.reset();
    readersLock_.reset();
    connection_.reset();
    borrowed_ = false;
}

QString WorkTable::insertSql() const
{
    QStringList columns;
    QStringList markers;
    for (const auto& f : ownedFields()) {
        columns << quoted(f->fieldName());
        // Markers are numbered fieldNo() + 1, matching the i + 1 used when binding field i.
        markers << QStringLiteral("?%1").arg(f->fieldNo() + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(tableName_), columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

qint64 WorkTable::rowIdOf(const db::Record& record) const
{
    // A record must hold one value more than the fields: the last is its row identity.
    if (record.size() <= static_cast<size_t>(fieldCount()))
        throw db::Error(QStringLiteral("Il record non proviene dalla tabella %1").arg(windowsFilePath()));
    return record.back().toLongLong();
}

qlonglong WorkTable::nextAutoInc(int fieldNo) const
{
    const QString column = quoted(ownedFields()[static_cast<size_t>(fieldNo)]->fieldName());
    // COALESCE gives 1 for an empty table or an all-null column; a highest value of 41 gives 42.
    Statement statement(db(), QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(column, quoted(tableName_)),
                        windowsFilePath());
    statement.step();
    return sqlite3_column_int64(statement.handle(), 0);
}

void WorkTable::doPost(db::Record& record, const db::Record* oldRecord)
{
    const QString table = windowsFilePath();
    const int fields = fieldCount();
    if (!oldRecord) {
        Statement insert(db(), insertSql(), table);
        std::vector<std::pair<size_t, qlonglong>> numbered;
        for (int i = 0; i < fields; ++i) {
            const auto at = static_cast<size_t>(i);
            // Numbers are kept aside and written into the record only after the insert succeeds,
            // so a failing insert leaves the record as it was.
            if (types_[at] == db::FieldType::AutoInc && isNullValue(record[at])) {
                numbered.emplace_back(at, nextAutoInc(i));
                sqlite3_bind_int64(insert.handle(), i + 1, numbered.back().second);
            } else {
                bindValue(insert.handle(), i + 1, record[at], types_[at]);
            }
        }
        insert.step();
        for (const auto& [at, number] : numbered)
            record[at] = number;
        const qint64 rowId = sqlite3_last_insert_rowid(db());
        // Drops any row identity the record carried before the new one is appended.
        record.resize(static_cast<size_t>(fields));
        record.push_back(qlonglong(rowId));
        written_.insert(rowId);
        return;
    }

    QStringList assignments;
    for (const auto& f : ownedFields())
        assignments << quoted(f->fieldName()) + QStringLiteral(" = ?%1").arg(f->fieldNo() + 1);
    // With two fields: UPDATE "t" SET "A" = ?1, "B" = ?2 WHERE rowid = ?3 RETURNING rowid; the
    // second arg() fills %4.
    Statement update(db(),
                     QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4 RETURNING %3")
                         .arg(quoted(tableName_), assignments.join(QStringLiteral(", ")), rowIdName_)
                         .arg(fields + 1),
                     table);
    for (int i = 0; i < fields; ++i)
        bindValue(update.handle(), i + 1, record[static_cast<size_t>(i)], types_[static_cast<size_t>(i)]);
    sqlite3_bind_int64(update.handle(), fields + 1, rowIdOf(*oldRecord));
    // RETURNING yields a row only when one matched, so no row means the row is gone.
    if (!update.step())
        throw db::Error(QStringLiteral("Il record non esiste più nella tabella %1").arg(table));
    // The row identity stays, unless a file not written here made a key
    // field stand for it.
    const qint64 rowId = sqlite3_column_int64(update.handle(), 0);
    record.resize(static_cast<size_t>(fields));
    record.push_back(qlonglong(rowId));
    written_.insert(rowId);
}

void WorkTable::doDelete(const db::Record& record)
{
    const QString table = windowsFilePath();
    Statement remove(db(), QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(quoted(tableName_), rowIdName_), table);
    sqlite3_bind_int64(remove.handle(), 1, rowIdOf(record));
    remove.step();
    // Counts the rows this delete removed; zero means no row has that identity.
    if (sqlite3_changes(db()) == 0)
        throw db::Error(QStringLiteral("Il record non esiste più nella tabella %1").arg(table));
}

bool WorkTable::sameRecord(const db::Record& a, const db::Record& b) const
{
    const auto fields = static_cast<size_t>(fieldCount());
    // Records without the row identity fall back to DataSet's comparison; otherwise the same
    // identity means the same record, whatever its field values.
    if (a.size() <= fields || b.size() <= fields)
        return DataSet::sameRecord(a, b);
    return a.back() == b.back();
}

} // namespace worktables
