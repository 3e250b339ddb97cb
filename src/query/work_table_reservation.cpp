#include "query/work_table_reservation.h"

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
    tabella.close();
    tabella.setLocation(cartella, nome);
    if (!tabella.exists())
        return EsitoPrenotazione::NonEsiste;
    bool primo = true;
    for (;;) {
        try {
            tabella.close();
            tabella.open();
            tabella.emptyTable();
            return primo ? EsitoPrenotazione::EsisteLibera : EsitoPrenotazione::EsisteOccupata;
        } catch (const std::exception&) {
            // Held by someone else (or unreadable): never touched, next name.
            tabella.close();
        }
        primo = false;
        tabella.setLocation(cartella, ProssimoNomeTabella(tabella.fileName()));
        if (!tabella.exists())
            return EsitoPrenotazione::EsisteOccupata;
    }
}

void RicreaTabella(worktables::WorkTable& tabella, const QString& cartella, const QString& nome)
{
    PrenotaTabella(tabella, cartella, nome);
    if (tabella.active()) {
        tabella.close();
        tabella.deleteTable();
    } else {
        worktables::WorkTable::createFolder(cartella);
    }
    tabella.createTable();
    tabella.open();
}

} // namespace query
