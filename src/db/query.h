#pragma once
#include "db/sql_data_set.h"

#include <QMap>
#include <QStringList>
#include <memory>

namespace Firebird { class ITransaction; }

namespace db {

class UpdateSQL;
class Statement;

// An SQL statement on a database, in a transaction (SqlDataSet says which).
// The text is a list of lines joined with line feeds. A SELECT is opened
// with open() and fetched lazily; other statements run with execSQL().
// ":Name" parameters in the text are bound through the API from params().
// With an update object, posted and deleted records are written with its
// statements.
//
// Ownership: the query owns its lines, its parameter values and the
// prepared statement, which holds a reference of its own on the connection
// it was prepared on and, while the query is open, the cursor. It owns
// neither its database, its transaction nor its update object: each must
// outlive it or be unset first.
//
// Changes to an open query:
// - setDatabase() leaves it open, reading on through the statement prepared
//   on the old connection; prepared() answers false from then on, and the
//   next prepare() (open(), execSQL() or a direct call) closes the query and
//   prepares again on the new database.
// - setTransaction() to another transaction closes and unprepares it.
// - setSql() closes and unprepares it.
class Query : public SqlDataSet {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override; // closes without the close events

    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines) { close(); unprepare(); sql_ = lines; }
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    // Parameter values by name (case-insensitive); null by default.
    QVariant& paramByName(const QString& name);
    QStringList paramNames() const;

    // Prepares the statement once; open() and execSQL() reuse it while the
    // text, database and transaction are unchanged.
    void prepare();
    void unprepare();
    bool prepared() const;

    void execSQL();            // throws Error
    // The rows the last execSQL() inserted, updated or deleted, asked of
    // the server when called (0 once the text changed). Throws Error.
    int rowsAffected() const;

    // Reading by position (DataSet::readByPosition) appends "ROWS a TO b" to
    // the text; the two calls below wrap it as a derived table. On an open
    // query they, and every read by position after them, run in one
    // read-only snapshot of their own, started by the first of them and
    // ended when the query closes: the count, the positions and the rows
    // read later agree however other users' commits move rows meanwhile.
    // On a closed query they run in the query's transaction. All take the
    // query's parameters and throw Error.
    //
    // How many rows the statement gives.
    qint64 countSourceRows();
    // Where the first row whose column keyField (an output column's name)
    // equals value comes in the statement's order (0-based), and how many
    // rows there are, asked in one statement; row -1 when no row has it.
    struct Position {
        qint64 row = -1;
        qint64 rowCount = 0;
    };
    Position positionOf(const QString& keyField, const QVariant& value);

    UpdateSQL* updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSQL* updateObject) { updateObject_ = updateObject; }
    bool canModify() const override;

protected:
    void doOpen() override;
    bool doFetch(int count) override;
    void doClose() override;
    void doPost(Record& record, const Record* oldRecord) override;
    void doDelete(const Record& record) override;
    QString messageSubject() const override;
    void databaseChanging() override {} // an open query reads on (see above)
    void transactionChanging() override;
    bool doStartPositional() override;
    size_t doReadAt(size_t first, size_t end, size_t count) override;

private:
    // The values of the statement's parameters: the query's own, and key
    // for the one the position wrapper adds.
    QVariantList valuesFor(const Statement& statement, const QVariant& key = {}) const;
    // A statement of its own, opened in the positional snapshot when the
    // query is open, else in the query's transaction.
    std::unique_ptr<Statement> openOwn(const QString& text, const QVariant& key = {});
    Firebird::ITransaction* positionalTransaction();
    void endPositional();

    QStringList sql_;
    QMap<QString, QVariant> params_; // keys upper-cased
    std::unique_ptr<Statement> statement_;
    QString preparedText_;
    // The cursor reading by position, and where it has got to.
    std::unique_ptr<Transaction> snapshot_;
    std::unique_ptr<Statement> positional_;
    size_t positionalNext_ = 0;
    UpdateSQL* updateObject_ = nullptr;
};

} // namespace db
