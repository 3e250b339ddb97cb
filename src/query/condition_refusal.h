#pragma once
// When the archive refuses the SELECT of a query definition, which
// condition row it refused and why, in Italian, for the user to correct.
#include "query/sql_generator.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db { class Error; }

namespace query {

// The engine's refusal as a reason the user reads (a syntax error, a name
// that is not there or that two tables share, a value of the wrong type);
// the engine's own text is not shown.
QString MotivoRifiuto(const db::Error& errore);

// Runs the SELECT text on the archive; throws db::Error when the archive
// refuses it.
using ProvaSelectFn = std::function<void(const QStringList& sql)>;

// The row the refusal comes from: "Riga n, campo F: reason" for the first
// field row whose condition alone (the other conditions left out, the
// fields, formulas and joins kept) the archive refuses; about the fields,
// formulas or joins when the SELECT fails even without any condition.
// Nothing when every condition passes alone (it is their combination).
std::optional<QString> RigaRifiutata(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale,
                                     const TipoCampoFn& tipoCampo, const ProvaSelectFn& prova);

} // namespace query
