// The per-user, per-company parameter store of the user database, its
// text image in UTENTI.TREVKAN, and the per-form scripts.
#include "environment/tabx_form.h"

#include "db/sql_text.h"
#include "environment/sql_values.h"
#include "os/ini_file.h"
#include "ui/message_box.h"

#include <QDate>

namespace environment {

QString TTabXForm::CaricaParametro(const QString& nome)
{
    // Mode 1 reads key nome in section Ditta of the user's INI file. Modes other than 0 and 1,
    // such as 3, give empty.
    if (Modalita == 1)
        return os::IniFile(FileIniUtente()).readString(Ditta, nome);
    if (Modalita != 0)
        return QString();
    // Returns empty when no row matches this user, company and parameter.
    return primoValoreUtenti({QStringLiteral("SELECT VALORE FROM TABTREVKAN WHERE"),
                              QStringLiteral("(UTENTE='") + QString::number(NumUser) + QStringLiteral("')AND"),
                              QStringLiteral("(INTESTAZIONE='") + db::sqlEscape(Ditta) + QStringLiteral("')AND"),
                              QStringLiteral("(PARAMETRO='") + db::sqlEscape(nome) + QStringLiteral("')")});
}

void TTabXForm::SettaParametro(const QString& nome, const QString& valore)
{
    if (Modalita == 1)
        SettaFileIni(Ditta, nome, valore);
    else if (Modalita == 0)
        ScriviParametroTrevkan(Ditta, nome, valore);
    // Runs in every mode. In mode 0 the image is then rebuilt twice, since ScriviParametroTrevkan
    // already rebuilt it.
    ScriviTrevkan(NumUser);
}

void TTabXForm::SettaFileIni(const QString& sezione, const QString& chiave, const QString& valore)
{
    os::IniFile(FileIniUtente()).writeString(sezione, chiave, valore);
}

void TTabXForm::ScriviParametroTrevkan(const QString& intestazione, const QString& nome,
                                       const QString& valore)
{
    const QString utente = QStringLiteral("'") + QString::number(NumUser) + QStringLiteral("'");
    const QStringList chiave = {QStringLiteral("(UTENTE=") + utente + QStringLiteral(")AND"),
                                QStringLiteral("(INTESTAZIONE='") + db::sqlEscape(intestazione) + QStringLiteral("')AND"),
                                QStringLiteral("(PARAMETRO='") + db::sqlEscape(nome) + QStringLiteral("')")};
    {
        db::Query query;
        query.setDatabase(&IBDatabaseUser);
        query.setTransaction(&TransazioneUser);
        restartUserTransaction();
        query.sql() = QStringList{QStringLiteral("SELECT * FROM TABTREVKAN WHERE")} + chiave;
        query.open();
        const bool exists = !query.isEmpty();
        query.close();
        if (!exists) {
            try {
                query.sql() = {QStringLiteral("SELECT MAX(PROGRESSIVO) FROM TABTREVKAN"),
                               QStringLiteral("WHERE (UTENTE=") + utente + QStringLiteral(")")};
                query.open();
                // MAX over no rows yields one NULL row, hence 1 for a user with no parameters.
                // Otherwise it is the user's maximum plus one, e.g. 7 gives 8.
                const qint64 prossimo = query.isEmpty() || query.field(0)->isNull() ? 1 : query.field(0)->asLargeInt() + 1;
                query.close();
                query.sql() = {QStringLiteral("INSERT INTO TABTREVKAN (UTENTE,INTESTAZIONE,PARAMETRO,VALORE,"),
                               QStringLiteral("PROGRESSIVO) VALUES("),
                               utente + QStringLiteral(","),
                               QStringLiteral("'") + db::sqlEscape(intestazione) + QStringLiteral("',"),
                               QStringLiteral("'") + db::sqlEscape(nome) + QStringLiteral("',"),
                               valore.isEmpty() ? QStringLiteral("NULL,") : QStringLiteral("'") + db::sqlEscape(valore) + QStringLiteral("',"),
                               QStringLiteral("'") + QString::number(prossimo) + QStringLiteral("')")};
                query.execSQL();
                // On failure an error box is shown, and the UTENTI image is still rebuilt below.
                TransazioneUser.commit();
            } catch (const std::exception&) {
                ui::showError(QStringLiteral("Errore interno di INSERT: impossibile aggiornare la tabella dei parametri"));
            }
        } else {
            try {
                // The first key line gets the WHERE, and the others follow it. An empty value is
                // stored as NULL.
                query.sql() = QStringList{QStringLiteral("UPDATE TABTREVKAN SET"),
                                          valore.isEmpty() ? QStringLiteral("VALORE=NULL")
                                                           : QStringLiteral("VALORE='") + db::sqlEscape(valore) + QStringLiteral("'"),
                                          QStringLiteral("WHERE ") + chiave[0]}
                              + chiave.mid(1);
                query.execSQL();
                TransazioneUser.commit();
            } catch (const std::exception&) {
                ui::showError(QStringLiteral("Errore interno di UPDATE: impossibile aggiornare la tabella dei parametri"));
            }
        }
    }
    ScriviTrevkan(NumUser);
}

void TTabXForm::ScriviTrevkan(qint32 utente)
{
    const QString codice = QString::number(utente);
    QueryTrevKan.close();
    // Rows with a NULL heading are left out. The order keeps each heading's rows together, in
    // PROGRESSIVO order.
    QueryTrevKan.sql() = {QStringLiteral("SELECT * FROM TABTREVKAN WHERE"),
                          QStringLiteral("(UTENTE='") + codice + QStringLiteral("')AND"),
                          QStringLiteral("(INTESTAZIONE IS NOT NULL)"),
                          QStringLiteral("ORDER BY INTESTAZIONE,PROGRESSIVO,UTENTE")};
    QueryTrevKan.open();
    QueryTrevKan.fetchAll();
    QString immagine;
    QString sezione;
    for (QueryTrevKan.first(); !QueryTrevKan.eof(); QueryTrevKan.next()) {
        const QString intestazione = QueryTrevKan.fieldByName(QStringLiteral("INTESTAZIONE"))->asString();
        QString riga;
        // Empty headings sort first and match the initial empty section, so such rows are written
        // before any header. Only after a section has started does the continue drop them.
        if (intestazione != sezione) {
            if (intestazione.isEmpty())
                continue;
            // The image is read as an INI file: no text of it may start a line.
            riga = QLatin1Char('[') + os::iniLineValue(intestazione) + QStringLiteral("]\n");
            sezione = intestazione;
        }
        const QString parametro = QueryTrevKan.fieldByName(QStringLiteral("PARAMETRO"))->asString();
        if (!parametro.isEmpty())
            riga += os::iniLineValue(parametro) + QLatin1Char('=')
                    + os::iniLineValue(QueryTrevKan.fieldByName(QStringLiteral("VALORE"))->asString());
        // Each row ends its line; a row without a parameter gives a blank line. For example, rows
        // (A,p,1), (A,q,2), (B,r,empty) give "[A]", "p=1", "q=2", "[B]", "r=".
        immagine += riga + QLatin1Char('\n');
    }
    QueryTrevKan.close();
    try {
        // An empty image clears TREVKAN to NULL.
        QueryTrevKan.sql() = {immagine.isEmpty()
                                  ? QStringLiteral("UPDATE UTENTI SET TREVKAN=NULL WHERE")
                                  : QStringLiteral("UPDATE UTENTI SET TREVKAN='") + db::sqlEscape(immagine) + QStringLiteral("' WHERE"),
                              QStringLiteral("CODICE='") + codice + QStringLiteral("'")};
        QueryTrevKan.execSQL();
        TransazioneUser.commit();
    } catch (const std::exception&) {
        ui::showError(QStringLiteral("Errore interno di UPDATE: impossibile aggiornare i parametri trevkan dell'utente"));
    }
}

void TTabXForm::IniScriptForm(const QString& progetto, const QString& scriptForm, const QString& contesto,
                              const QString& utente, const QString& script, const QString& forza)
{
    db::Query query;
    query.setDatabase(&IBDatabaseUser);
    query.setTransaction(&TransazioneUser);
    // The user here is the text passed in, not NumUser.
    const QStringList chiave = {QStringLiteral("WHERE (PROGETTO='") + db::sqlEscape(progetto) + QStringLiteral("')AND"),
                                QStringLiteral("(SCRIPTFORM='") + db::sqlEscape(scriptForm) + QStringLiteral("')AND"),
                                QStringLiteral("(CONTESTO='") + db::sqlEscape(contesto) + QStringLiteral("')AND"),
                                QStringLiteral("(UTENTE='") + db::sqlEscape(utente) + QStringLiteral("')")};
    query.sql() = QStringList{QStringLiteral("SELECT * FROM TABSCRIPT")} + chiave;
    query.sql().last() += QLatin1Char(';');
    query.open();
    query.first();
    const bool exists = !query.eof();
    // True only when the row exists and its SCRIPT is empty.
    const bool scriptVuoto = exists && query.fieldByName(QStringLiteral("SCRIPT"))->asString().isEmpty();
    query.close();

    const QString oggi = DataSQL(QDate::currentDate());
    // The nine positional values are project, form, context, user, NULL, script, NULL, today and
    // NULL.
    if (!exists) {
        query.sql() = {QStringLiteral("INSERT INTO TABSCRIPT"),
                       QStringLiteral("VALUES ('") + db::sqlEscape(progetto) + QStringLiteral("',") + QStringLiteral("'") + db::sqlEscape(scriptForm)
                           + QStringLiteral("',") + QStringLiteral("'") + db::sqlEscape(contesto) + QStringLiteral("',")
                           + QStringLiteral("'") + db::sqlEscape(utente) + QStringLiteral("',") + QStringLiteral("NULL,")
                           + QStringLiteral("'") + db::sqlEscape(script) + QStringLiteral("',") + QStringLiteral("NULL,")
                           + oggi + QStringLiteral(",") + QStringLiteral("NULL);")};
    } else if (scriptVuoto || forza == QLatin1String("1")) {
        // The row read above, and only that row, gets the new script.
        query.sql() = QStringList{QStringLiteral("UPDATE TABSCRIPT"),
                                  QStringLiteral("SET SCRIPT='") + db::sqlEscape(script) + QStringLiteral("',"),
                                  QStringLiteral("DATAULTIMAMODIFICA=") + oggi}
                      + chiave;
        query.sql().last() += QLatin1Char(';');
    } else {
        return;
    }
    query.execSQL();
    TransazioneUser.commit();
}

} // namespace environment
