#pragma once
// One prepared Firebird statement and, while open, its cursor. Owns every
// interface it obtains (statement, metadata, result set, blobs) through
// FbRef, so each is released on every path.
#include "db/dataset.h"
#include "db/fb_ref.h"
#include "db/fb_status.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace db {

class Database;

class Statement {
public:
    // Prepares sql (":Name" parameters become "?") on the connected
    // database; transaction is the one the names are resolved in. Throws Error.
    Statement(Database& database, Firebird::ITransaction* transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The connection the statement lives on; a reconnected database has
    // another one, which is how a caller knows to prepare again.
    Firebird::IAttachment* attachment() const { return attachment_.get(); }

    // Parameter names in marker order (a name used twice appears twice).
    const QStringList& paramNames() const { return paramNames_; }
    bool returnsCursor() const;    // SELECT
    bool isProcedureCall() const;  // EXECUTE PROCEDURE: at most one output row

    // The output columns: definitions (name = alias) and RELATION.FIELD
    // origins, empty for computed columns.
    const std::vector<FieldDef>& columns() const { return columns_; }
    const QStringList& origins() const { return origins_; }

    // Runs the statement with values in paramNames() order. A SELECT is
    // opened and closed; an EXECUTE PROCEDURE fills output when given.
    void execute(Firebird::ITransaction* transaction, const QVariantList& values, Record* output = nullptr);
    // The number of rows the last execute() inserted, updated or deleted
    // (0 for other statements). Asked of the server only here, so a caller
    // that does not need it pays one round trip per execution, not two.
    qint64 affectedRecords();

    // Opens the cursor of a SELECT; fetch() reads the next row into record
    // and returns false at the end. close() never throws.
    void open(Firebird::ITransaction* transaction, const QVariantList& values);
    bool fetch(Record& record);
    // The same row written straight into a RecordStore's encoding
    // (value_encoding.h), decoding to exactly what fetch() gives, without
    // a variant or a UTF-16 copy of each value in between.
    bool fetchEncoded(std::vector<char>& row);
    void close();
    bool isOpen() const { return static_cast<bool>(cursor_); }

private:
    struct Column {
        unsigned sqlType;
        int subType;
        int scale;
        unsigned length;
        unsigned charSet;
        unsigned offset;
        unsigned nullOffset;
        FieldType fieldType;
    };

    void describeOutput();
    QVariant readColumn(const Column& column, const unsigned char* buffer, Firebird::ITransaction* transaction);
    void encodeColumn(std::vector<char>& out, const Column& column, const unsigned char* buffer,
                      Firebird::ITransaction* transaction);

    FbStatus status_;
    FbRef<Firebird::IAttachment> attachment_;
    FbRef<Firebird::IStatement> statement_;
    FbRef<Firebird::IMessageMetadata> input_;
    FbRef<Firebird::IMessageMetadata> output_;
    FbRef<Firebird::IResultSet> cursor_;
    Firebird::ITransaction* cursorTransaction_ = nullptr;
    std::vector<unsigned char> outBuffer_;
    unsigned type_ = 0;
    QStringList paramNames_;
    std::vector<Column> layout_;
    std::vector<FieldDef> columns_;
    QStringList origins_;
};

} // namespace db
