/*
 * Reads one user's and one project's grid settings from the given table, inside a settings-reading
 * transaction that db::commitOrRollBack ends. Defaults are set first. Only a matching row replaces
 * the three colours and the two flags.
 */
#include "grid/grid_settings.h"

#include "db/own_transaction.h"
#include "db/query.h"
#include "environment/settings_transaction.h"

namespace grid {

GridSettings leggiSetGrid(db::Database& database, const QString& tabella, int utente, int progetto)
{
    GridSettings settings;
    settings.coloreRecordSelezionato = kColoreSelezioneDefault;
    settings.coloreCampiIndicizzati = kColoreIndicizzatiDefault;
    settings.coloreCampoOrdinamento = kColoreOrdinamentoDefault;
    settings.timerRicerca = true;
    settings.ricercaSempre = false;

    environment::LetturaImpostazioni transaction(&database);
    db::commitOrRollBack(transaction, [&](db::Transaction& t) {
        db::Query query;
        query.setDatabase(&database);
        query.setTransaction(&t);
        // The table name is quoted, and the user and project codes are inserted as plain numbers.
        query.sql() = {QStringLiteral("SELECT * FROM \"%1\"").arg(tabella),
                       QStringLiteral("WHERE (CodiceUtente=%1)").arg(utente),
                       QStringLiteral("AND (CodiceProgetto=%1)").arg(progetto)};
        query.open();
        query.first();
        // With no matching row the defaults stay in place.
        if (query.eof())
            return;
        auto colore = [&](const char* name, qint64 fallback) {
            const qint64 value = query.fieldByName(QLatin1String(name))->asLargeInt();
            // A stored 0 counts as unset and gives the default colour.
            return value == 0 ? fallback : value;
        };
        settings.coloreRecordSelezionato = colore("ColoreRecordSelez", kColoreSelezioneDefault);
        settings.coloreCampiIndicizzati = colore("ColoreCampiIndic", kColoreIndicizzatiDefault);
        settings.coloreCampoOrdinamento = colore("ColoreCampoOrd", kColoreOrdinamentoDefault);
        // A flag is on only when stored as exactly 1. So a missing row keeps the search timer on,
        // while a row holding 0 turns it off.
        settings.timerRicerca = query.fieldByName(QStringLiteral("AbilitaTimerRic"))->asInteger() == 1;
        settings.ricercaSempre = query.fieldByName(QStringLiteral("AbilitaRicF5Sempre"))->asInteger() == 1;
    });
    return settings;
}

} // namespace grid
