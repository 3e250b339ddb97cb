#include "query/condition_refusal.h"

#include "db/error.h"
#include "query/condition_text.h"
#include "query/query_tables.h"

namespace query {

namespace {

// A field row's condition that goes into the WHERE; formulas and EXTRACT
// expressions are columns of the SELECT list.
bool condizioneWhere(const RigaDefinizione& riga)
{
    QString formula;
    return RigaCampo(riga.mostra) && !riga.condizione.isEmpty() && !EstraiFormula(riga.condizione, formula)
           && !ContieneFuoriApici(riga.condizione, QStringLiteral("EXTRACT"));
}

// The SELECT of the rows with only the condition of row `tenuta` (none
// when it is -1).
QStringList selectCon(std::vector<RigaDefinizione> righe, int tenuta, const QString& tabellaPrincipale,
                      const TipoCampoFn& tipoCampo)
{
    for (RigaDefinizione& riga : righe) {
        if (condizioneWhere(riga) && riga.numero != tenuta)
            riga.condizione.clear();
    }
    return GeneraSelect(righe, tabellaPrincipale, tipoCampo).sql;
}

// The archive's refusal of sql, or nothing when it runs.
std::optional<QString> rifiuto(const ProvaSelectFn& prova, const QStringList& sql)
{
    try {
        prova(sql);
    } catch (const db::Error& errore) {
        return MotivoRifiuto(errore);
    }
    return std::nullopt;
}

} // namespace

QString MotivoRifiuto(const db::Error& errore)
{
    // The usual ways a typed condition fails, in the words of the query.
    switch (errore.sqlCode()) {
    case -104:
        return QStringLiteral("errore di sintassi");
    case -204:
        return QStringLiteral("tabella sconosciuta, o campo presente in più tabelle da indicare con la sua lettera");
    case -206:
        return QStringLiteral("campo sconosciuto");
    case -303:
    case -413:
        return QStringLiteral("valore non adatto al tipo del campo");
    case -804:
        return QStringLiteral("funzione o argomenti non validi");
    default:
        // Whatever is not about how the condition is written (a lock, a lost
        // connection, a permission) is told as everywhere else. These are
        // probes, one per condition row: the engine's text is not logged
        // for each of them.
        return db::userReason(errore);
    }
}

std::optional<QString> RigaRifiutata(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale,
                                     const TipoCampoFn& tipoCampo, const ProvaSelectFn& prova)
{
    if (const std::optional<QString> base = rifiuto(prova, selectCon(righe, -1, tabellaPrincipale, tipoCampo)))
        return QStringLiteral("Campi, formule o collegamenti: %1").arg(*base);
    for (const RigaDefinizione& riga : righe) {
        if (!condizioneWhere(riga))
            continue;
        const QStringList sql = selectCon(righe, riga.numero, tabellaPrincipale, tipoCampo);
        if (const std::optional<QString> motivo = rifiuto(prova, sql))
            return QStringLiteral("Riga %1, campo %2: %3").arg(riga.numero).arg(riga.nome, *motivo);
    }
    return std::nullopt;
}

} // namespace query
