#pragma once
// Reading a TABX value on a query the caller owns (the windows read their
// options with their own auxiliary query).
#include <QString>

namespace db { class Query; }

namespace environment {

// colonna: "TESTO" or "MEMO". The value of the first row with that name (for
// that user when perUtente), else empty. The query is left closed.
QString leggiTabX(db::Query& query, const QString& colonna, const QString& nome, bool perUtente, qint32 utente);

} // namespace environment
