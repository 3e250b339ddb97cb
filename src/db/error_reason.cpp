// The engine's failures told in Italian. The reason is found from the codes
// of the status vector, never from its English text, so it holds whatever
// language the server speaks.
#include "db/error.h"

#include <QDebug>
#include <cerrno>
#include <ibase.h>
#include <initializer_list>

namespace db {

namespace {

bool isOneOf(long code, std::initializer_list<long> codes)
{
    // A linear scan; an empty list matches nothing.
    for (const long c : codes)
        if (c == code)
            return true;
    return false;
}

// The entry with one of `codes`, or null.
const StatusEntry* find(const QList<StatusEntry>& status, std::initializer_list<long> codes)
{
    // Returns the first matching entry in status order, so an earlier code wins over a later one.
    for (const StatusEntry& entry : status)
        if (isOneOf(entry.code, codes))
            return &entry;
    return nullptr;
}

// The name an entry is about: its own string, or that of the entry right
// after it, where the engine puts the unknown name ("Table unknown", "NOME").
QString nameOf(const QList<StatusEntry>& status, const StatusEntry* entry, int index = 0)
{
    // An entry with strings {"T"} gives "T"; one with no strings, followed by an isc_random entry
    // holding "NOME", gives "NOME"; otherwise the result is empty.
    if (entry->strings.size() > index)
        return entry->strings[index].trimmed();
    // The entry's position is found by pointer difference, so entry must point into this very
    // list.
    const qsizetype at = entry - status.constData();
    if (at + 1 < status.size() && status[at + 1].code == isc_random && !status[at + 1].strings.isEmpty())
        return status[at + 1].strings.constFirst().trimmed();
    return QString();
}

QString named(const QString& what, const QString& name)
{
    // named("La tabella", "") gives just "La tabella", so the sentence still reads when no name
    // was found.
    return name.isEmpty() ? what : what + QLatin1Char(' ') + name;
}

QString tooLong(const QList<StatusEntry>& status)
{
    QString reason = QStringLiteral("Il testo è troppo lungo per il campo");
    // With numbers {10, 14} the reason ends "(al massimo 10 caratteri, ne sono stati scritti
    // 14)."; with fewer than two numbers only the base sentence and a period remain.
    if (const StatusEntry* limits = find(status, {isc_trunc_limits}); limits && limits->numbers.size() >= 2)
        reason += QStringLiteral(" (al massimo %1 caratteri, ne sono stati scritti %2)")
                      .arg(limits->numbers[0])
                      .arg(limits->numbers[1]);
    return reason + QLatin1Char('.');
}

QString missing(const QList<StatusEntry>& status)
{
    // Tables are checked before fields, procedures and generators, so a status naming both a table
    // and a field reports the table.
    if (const StatusEntry* e = find(status, {isc_dsql_relation_err, isc_dsql_table_not_found, isc_dsql_view_not_found}))
        return named(QStringLiteral("La tabella"), nameOf(status, e)) + QStringLiteral(" non esiste nell'archivio.");
    if (const StatusEntry* e = find(status, {isc_dsql_field_err, isc_dyn_column_does_not_exist}))
        return named(QStringLiteral("Il campo"), nameOf(status, e)) + QStringLiteral(" non esiste nell'archivio.");
    if (const StatusEntry* e = find(status, {isc_dsql_procedure_err}))
        return named(QStringLiteral("La procedura"), nameOf(status, e)) + QStringLiteral(" non esiste nell'archivio.");
    if (const StatusEntry* e = find(status, {isc_gennotdef}))
        return named(QStringLiteral("Il generatore"), nameOf(status, e)) + QStringLiteral(" non esiste nell'archivio.");
    return QString();
}

QString existing(const QList<StatusEntry>& status)
{
    if (const StatusEntry* e = find(status, {isc_dyn_dup_table}))
        return named(QStringLiteral("La tabella"), nameOf(status, e)) + QStringLiteral(" esiste già nell'archivio.");
    if (const StatusEntry* e = find(status, {isc_dyn_dup_index}))
        return named(QStringLiteral("L'indice"), nameOf(status, e)) + QStringLiteral(" esiste già nell'archivio.");
    // These objects get one generic sentence, with no name read from the entry.
    if (find(status, {isc_dyn_field_name_exists, isc_dyn_domain_name_exists, isc_dyn_dup_sql_role,
                      isc_dyn_package_body_exists, isc_db_or_file_exists, isc_map_already_exists,
                      isc_primary_key_exists}))
        return QStringLiteral("L'oggetto da creare esiste già nell'archivio.");
    return QString();
}

bool connectionLost(const QList<StatusEntry>& status, long gdsCode)
{
    const std::initializer_list<long> codes = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                                               isc_lost_db_connection, isc_att_shutdown, isc_shutdown,
                                               isc_bad_db_handle};
    // Matches either the main gds code or any entry in the status.
    return isOneOf(gdsCode, codes) || find(status, codes);
}

bool diskFull(const QList<StatusEntry>& status)
{
    // systemError comes from isc_arg_unix or isc_arg_win32 arguments and is compared with the
    // errno values for a full disk or an exceeded quota.
    for (const StatusEntry& entry : status)
        if (entry.systemError == ENOSPC || entry.systemError == EDQUOT)
            return true;
    return false;
}

// The text the archive's own designer gave an exception raised by a
// trigger or a procedure (the entries after the code: its name, then its
// text); empty when there is none.
QString archiveException(const QList<StatusEntry>& status)
{
    const StatusEntry* e = find(status, {isc_except, isc_except2});
    if (!e)
        return QString();
    QStringList texts;
    // Strings of the isc_random entries that follow are gathered in order: for a name "E_X" and
    // text "bad", the result is "bad"; with a single string it is empty.
    for (qsizetype at = (e - status.constData()) + 1; at < status.size() && status[at].code == isc_random; ++at)
        texts << status[at].strings;
    return texts.size() >= 2 ? texts[1].trimmed() : QString();
}

} // namespace

QString userReason(const Error& error)
{
    // This layer's own errors are already written for the user and are returned unchanged.
    if (!error.fromEngine())
        return error.message();
    const QList<StatusEntry>& status = error.status();
    // The first matching check wins, so a disk-full status is reported as such even if it also
    // carries a lost connection.
    if (diskFull(status))
        return QStringLiteral("Il disco dell'archivio è pieno: liberare spazio e riprovare.");
    if (connectionLost(status, error.gdsCode()))
        return QStringLiteral("La connessione all'archivio si è interrotta.");
    if (error.isLockConflict())
        return QStringLiteral("I dati sono in uso da parte di un altro utente o di un'altra sessione di lavoro.");
    if (find(status, {isc_string_truncation}))
        return tooLong(status);
    if (find(status, {isc_exception_integer_divide_by_zero, isc_exception_float_divide_by_zero}))
        return QStringLiteral("Il calcolo divide per zero.");
    if (find(status, {isc_numeric_out_of_range, isc_exception_integer_overflow, isc_exception_float_overflow,
                      isc_arith_except}))
        return QStringLiteral("Il numero è fuori dall'intervallo ammesso dal campo.");
    if (const StatusEntry* e = find(status, {isc_unique_key_violation})) {
        // The second string of the entry is taken as the table; with fewer strings the sentence
        // names no table.
        const QString table = e->strings.size() > 1 ? e->strings[1].trimmed() : QString();
        return table.isEmpty() ? QStringLiteral("Esiste già una riga con la stessa chiave.")
                               : QStringLiteral("Esiste già una riga con la stessa chiave nella tabella %1.").arg(table);
    }
    if (find(status, {isc_no_dup}))
        return QStringLiteral("Esiste già una riga con la stessa chiave.");
    if (const QString reason = missing(status); !reason.isEmpty())
        return reason;
    if (const QString reason = existing(status); !reason.isEmpty())
        return reason;
    if (const StatusEntry* e = find(status, {isc_no_priv})) {
        // The third string is taken as the object; with fewer strings the generic sentence is
        // used.
        const QString object = e->strings.size() > 2 ? e->strings[2].trimmed() : QString();
        return object.isEmpty() ? QStringLiteral("L'utente non ha il permesso per questa operazione.")
                                : QStringLiteral("L'utente non ha il permesso di accedere a %1.").arg(object);
    }
    if (const QString text = archiveException(status); !text.isEmpty())
        return QStringLiteral("L'archivio ha rifiutato l'operazione: %1.").arg(text);
    if (const StatusEntry* e = find(status, {isc_convert_error})) {
        // The value is null only when the entry has no strings, which gives the generic sentence.
        const QString value = e->strings.isEmpty() ? QString() : e->strings.constFirst();
        return value.isNull() ? QStringLiteral("Un valore non è del tipo del campo a cui è destinato.")
                              : QStringLiteral("Il valore \"%1\" non è del tipo del campo a cui è destinato (numero, data o testo).").arg(value);
    }
    // SQLCODEs act as a fallback when no gds code above has matched.
    if (error.sqlCode() == -104)
        return QStringLiteral("L'istruzione inviata all'archivio non è scritta correttamente.");
    if (error.sqlCode() == -204)
        return QStringLiteral("Un oggetto richiesto non esiste nell'archivio.");
    if (error.sqlCode() == -551)
        return QStringLiteral("L'utente non ha il permesso per questa operazione.");
    // Last resort: shows the main gds code, which is 0 when the vector did not start with one.
    return QStringLiteral("Il database ha rifiutato l'operazione (codice %1).").arg(error.gdsCode());
}

QString userText(const Error& error)
{
    // Only engine errors are logged, since only their text differs from what the user reads.
    if (error.fromEngine())
        qWarning().noquote() << QStringLiteral("Errore del database:") << error.message();
    return userReason(error);
}

} // namespace db
