#include "query/work_table_reservation.h"

#include "db/error.h"
#include "worktables/work_table.h"

namespace query {

QString TestoEsito(EsitoPrenotazione esito)
{
    switch (esito) {
    case EsitoPrenotazione::NonEsiste:
        return QStringLiteral("Non Esiste");
    case EsitoPrenotazione::EsisteLibera:
        return QStringLiteral("Esiste Libera");
    case EsitoPrenotazione::EsisteOccupata:
        break;
    }
    return QStringLiteral("Esiste Occupata");
}

QString ProssimoNomeTabella(const QString& nome)
{
    QString base = nome.toUpper();
    if (base.endsWith(QLatin1String(".DB")))
        base.chop(3);
    const QString coda = base.right(2);
    if (coda.size() == 2 && coda.at(0).isDigit() && coda.at(1).isDigit()) {
        base.chop(2);
        base += QStringLiteral("%1").arg(coda.toInt() + 1, 2, 10, QLatin1Char('0'));
    } else {
        base = base.left(5) + QStringLiteral("01");
    }
    return base + QStringLiteral(".DB");
}

EsitoPrenotazione PrenotaTabella(worktables::WorkTable& tabella, const QString& cartella, const QString& nome)
{
    tabella.release();
    tabella.setLocation(cartella, nome);
    if (!tabella.exists())
        worktables::WorkTable::createFolder(cartella);
    // Every name is taken by holding its file, a missing one included (it
    // is created empty): of two users racing for a name one gets it, and
    // the other meets a held file and moves on, as for a table in use.
    for (bool primo = true;; primo = false) {
        const bool esisteva = tabella.exists();
        if (tabella.hold()) {
            if (!esisteva)
                return primo ? EsitoPrenotazione::NonEsiste : EsitoPrenotazione::EsisteOccupata;
            try {
                tabella.open();
                tabella.emptyTable();
                return primo ? EsitoPrenotazione::EsisteLibera : EsitoPrenotazione::EsisteOccupata;
            } catch (const db::Error&) {
                // A file that is not a table of ours: held, and made again
                // by whoever reserved it.
                tabella.close();
                return primo ? EsitoPrenotazione::EsisteLibera : EsitoPrenotazione::EsisteOccupata;
            }
        }
        tabella.setLocation(cartella, ProssimoNomeTabella(tabella.fileName()));
    }
}

void RicreaTabella(worktables::WorkTable& tabella, const QString& cartella, const QString& nome)
{
    // Reserve, make again, empty and open under one hold, kept afterwards:
    // the table is this user's until released.
    PrenotaTabella(tabella, cartella, nome);
    tabella.createTable();
    tabella.open();
}

void RilasciaTabella(worktables::WorkTable& tabella, const QString& nomePredefinito)
{
    try {
        const bool altroNome = tabella.fileName().compare(nomePredefinito, Qt::CaseInsensitive) != 0;
        tabella.release();
        if (altroNome && !tabella.fileName().isEmpty() && tabella.exists())
            tabella.deleteTable();
    } catch (...) {
        // Someone else took the file meanwhile: it is theirs.
    }
}

} // namespace query
