// In-memory settings and the TABX settings table of the archive.
#include "environment/tabx_form.h"

#include "db/error.h"
#include "db/sql_text.h"
#include "environment/sql_values.h"
#include "environment/tabx_access.h"
#include "ui/message_box.h"

namespace environment {

namespace {

// "'value'," or "NULL," for one value of an INSERT or SET list.
QString valoreOppureNull(const QString& value, const QString& prefix, const QString& suffix)
{
    // An empty value becomes an unquoted NULL. For example, with prefix "NUMERO=" and suffix ",",
    // an empty value gives NUMERO=NULL, and abc gives NUMERO='abc',.
    if (value.isEmpty())
        return prefix + QStringLiteral("NULL") + suffix;
    return prefix + QLatin1Char('\'') + db::sqlEscape(value) + QLatin1Char('\'') + suffix;
}

} // namespace

// --- in-memory settings ---------------------------------------------------------

int TTabXForm::rigaMemTabX(const QString& nome) const
{
    // Scans every row by the Nome field only, whatever the Tipo. Returns the 0-based row of the
    // first match, or -1 when there is none. When a name occurs twice, only the first is ever
    // found.
    const int nomeField = MemTabX.fieldByName(QStringLiteral("Nome"))->fieldNo();
    for (int row = 0; row < MemTabX.recordCount(); ++row)
        if (MemTabX.valueAt(row, nomeField).toString() == nome)
            return row;
    return -1;
}

void TTabXForm::Inserisci(const QString& tipo, const QString& nome, const QString& numero,
                          const QString& testo, const QString& data, const QString& memo,
                          const QString& livello1, const QString& livello2, const QString& utente)
{
    MemTabX.append();
    // On any failure the appended record is cancelled, so MemTabX is not left in insert state. The
    // exception is then passed on.
    try {
        const std::pair<const char*, const QString*> values[] = {
            {"Tipo", &tipo}, {"Nome", &nome}, {"Numero", &numero}, {"Testo", &testo},
            {"Data", &data}, {"Memo", &memo}, {"Livello1", &livello1}, {"Livello2", &livello2},
            {"Utente", &utente}};
        for (const auto& [field, value] : values)
            MemTabX.fieldByName(QLatin1String(field))->setAsString(*value);
        MemTabX.post();
    } catch (...) {
        MemTabX.cancel();
        throw;
    }
}

QString TTabXForm::GetV(const QString& nome)
{
    const int row = rigaMemTabX(nome);
    // Returns empty when the name is missing, which looks the same as a setting whose Testo is
    // empty.
    return row < 0 ? QString() : MemTabX.valueAt(row, MemTabX.fieldByName(QStringLiteral("Testo"))->fieldNo()).toString();
}

QString TTabXForm::GetM(const QString& nome)
{
    const int row = rigaMemTabX(nome);
    return row < 0 ? QString() : MemTabX.valueAt(row, MemTabX.fieldByName(QStringLiteral("Memo"))->fieldNo()).toString();
}

bool TTabXForm::SetV(const QString& nome, const QString& valore)
{
    const int row = rigaMemTabX(nome);
    if (row < 0)
        return false;
    // setRecNo counts from 1 while rigaMemTabX counts from 0, so row 0 is record 1. This also
    // moves MemTabX's current record.
    MemTabX.setRecNo(row + 1);
    MemTabX.edit();
    MemTabX.fieldByName(QStringLiteral("Testo"))->setAsString(valore);
    MemTabX.post();
    return true;
}

bool TTabXForm::SetM(const QString& nome, const QString& valore)
{
    const int row = rigaMemTabX(nome);
    if (row < 0)
        return false;
    // Same positioning as SetV; only the Memo field is written.
    MemTabX.setRecNo(row + 1);
    MemTabX.edit();
    MemTabX.fieldByName(QStringLiteral("Memo"))->setAsString(valore);
    MemTabX.post();
    return true;
}

void TTabXForm::AggiornaParametriTabX()
{
    db::Query query;
    prepareArchiveQuery(query);
    // Reads only this user's TBX rows, and only into memory; nothing is written back to TABX.
    query.sql() = {QStringLiteral("SELECT * FROM TABX WHERE"),
                   QStringLiteral("(UTENTE='") + QString::number(NumUser) + QStringLiteral("')AND"),
                   QStringLiteral("(TIPO='TBX')")};
    query.open();
    query.fetchAll();
    static const char* const kValori[] = {"NUMERO", "TESTO", "DATA", "MEMO"};
    static const char* const kCampi[] = {"Numero", "Testo", "Data", "Memo"};
    for (query.first(); !query.eof(); query.next()) {
        const QString nome = query.fieldByName(QStringLiteral("NOME"))->asString();
        // locate makes the matching in-memory record current, which is the one edit then changes.
        if (MemTabX.locate(QStringLiteral("Tipo;Nome"), {QStringLiteral("TBX"), nome})) {
            MemTabX.edit();
            bool tuttiVuoti = true;
            // Non-empty columns overwrite the in-memory fields; empty ones leave them as they are.
            // Only when all four are empty are all four fields cleared. For example, TESTO 'x'
            // with the rest NULL sets only Testo.
            for (int i = 0; i < 4; ++i) {
                const QString valore = query.fieldByName(QLatin1String(kValori[i]))->asString();
                if (!valore.isEmpty()) {
                    tuttiVuoti = false;
                    MemTabX.fieldByName(QLatin1String(kCampi[i]))->setAsString(valore);
                }
            }
            if (tuttiVuoti)
                for (const char* campo : kCampi)
                    MemTabX.fieldByName(QLatin1String(campo))->clear();
            MemTabX.post();
        } else {
            auto testo = [&](const char* name) { return query.fieldByName(QLatin1String(name))->asString(); };
            // Rows not yet in memory are added with every column, including Livello1, Livello2 and
            // Utente.
            Inserisci(QStringLiteral("TBX"), nome, testo("NUMERO"), testo("TESTO"), testo("DATA"),
                      testo("MEMO"), testo("LIVELLO1"), testo("LIVELLO2"), testo("UTENTE"));
        }
    }
}

// --- TABX by name -------------------------------------------------------------------

void TTabXForm::prepareArchiveQuery(db::Query& query)
{
    // Every TABX read and write of this environment goes through the first archive database and
    // its transaction.
    query.setDatabase(&IBDatabase1);
    query.setTransaction(&IBTransaction1);
}

namespace {

// Checks whether the name exists, then runs an INSERT or an UPDATE of one column. Any exception
// gives false, with no message.
bool scriviTabX(TTabXForm& env, const QString& colonna, const QString& nome, const QString& valore,
                bool perUtente, const std::function<void(db::Query&)>& prepare)
{
    try {
        const QString utenteLine = QStringLiteral("AND(UTENTE='") + QString::number(env.NumUser) + QStringLiteral("')");
        db::Query query;
        prepare(query);
        query.sql() = {QStringLiteral("SELECT * FROM TABX"),
                       QStringLiteral("WHERE (NOME='") + db::sqlEscape(nome) + QStringLiteral("')")};
        // Without perUtente, the check and the UPDATE match every row of that name for any user,
        // and a new row gets UTENTE NULL.
        if (perUtente)
            query.sql() << utenteLine;
        query.open();
        const bool exists = !query.isEmpty();
        query.close();
        const QString scritto = withAcuteAccent(valore);
        if (!exists) {
            // The new key comes from the CODICETABXCOUNTER generator. An empty value is inserted
            // as NULL, while the UPDATE below always quotes it, storing '' instead.
            query.sql() = {QStringLiteral("INSERT INTO TABX (CODICE,NOME,%1,UTENTE) VALUES(").arg(colonna),
                           QStringLiteral("GEN_ID(CODICETABXCOUNTER,1),"),
                           QStringLiteral("'") + db::sqlEscape(nome) + QStringLiteral("',"),
                           valoreOppureNull(scritto, QString(), QStringLiteral(",")),
                           perUtente ? QStringLiteral("'") + QString::number(env.NumUser) + QStringLiteral("')")
                                     : QStringLiteral("NULL)")};
        } else {
            query.sql() = {QStringLiteral("UPDATE TABX SET %1='").arg(colonna) + db::sqlEscape(scritto) + QStringLiteral("'"),
                           QStringLiteral("WHERE (NOME='") + db::sqlEscape(nome) + QStringLiteral("')")};
            if (perUtente)
                query.sql() << utenteLine;
        }
        query.execSQL();
        // Commits while keeping the transaction active, so other data sets open on IBTransaction1
        // are not closed.
        query.transaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// When several rows match, for example one per user without perUtente, which row's value is
// returned depends on the database, since there is no ORDER BY. Returns empty when no row matches.
QString leggiTabX(db::Query& query, const QString& colonna, const QString& nome, bool perUtente, qint32 utente)
{
    // Closing first lets the caller pass a query that is still open.
    query.close();
    query.sql() = {QStringLiteral("SELECT %1 FROM TABX").arg(colonna),
                   QStringLiteral("WHERE (NOME='") + db::sqlEscape(nome) + QStringLiteral("')")};
    if (perUtente)
        query.sql() << QStringLiteral("AND(UTENTE='") + QString::number(utente) + QStringLiteral("')");
    query.open();
    query.first();
    const QString value = query.eof() ? QString() : query.field(0)->asString();
    query.close();
    return value;
}

QString TTabXForm::ValoreTabX(const QString& nome, bool perUtente)
{
    db::Query query;
    prepareArchiveQuery(query);
    return leggiTabX(query, QStringLiteral("TESTO"), nome, perUtente, NumUser);
}

bool TTabXForm::SettaValoreTabX(const QString& nome, const QString& valore, bool perUtente)
{
    return scriviTabX(*this, QStringLiteral("TESTO"), nome, valore, perUtente, [this](db::Query& query) { prepareArchiveQuery(query); });
}

QString TTabXForm::ValoreMTabX(const QString& nome, bool perUtente)
{
    db::Query query;
    prepareArchiveQuery(query);
    return leggiTabX(query, QStringLiteral("MEMO"), nome, perUtente, NumUser);
}

bool TTabXForm::SettaValoreMTabX(const QString& nome, const QString& valore, bool perUtente)
{
    return scriviTabX(*this, QStringLiteral("MEMO"), nome, valore, perUtente, [this](db::Query& query) { prepareArchiveQuery(query); });
}

// --- TABX by project, situation and name ---------------------------------------------

QStringList TTabXForm::tabxKeyLines(const QString& codProgetto, const QString& codSituazione,
                                    const QString& nome) const
{
    // Every line but the last ends in AND, so the list joins into one condition after a WHERE. The
    // caller adds that WHERE.
    return {QStringLiteral("(CODPROGETTO='") + db::sqlEscape(codProgetto) + QStringLiteral("')AND"),
            QStringLiteral("(CODSITUAZIONE='") + db::sqlEscape(codSituazione) + QStringLiteral("')AND"),
            QStringLiteral("(NOME='") + db::sqlEscape(nome) + QStringLiteral("')AND"),
            QStringLiteral("(UTENTE='") + QString::number(NumUser) + QStringLiteral("')")};
}

bool TTabXForm::VerificaEsistenzaInTabX(const QString& codProgetto, const QString& codSituazione,
                                        const QString& nome)
{
    // Any empty key part gives false without a query.
    if (codProgetto.isEmpty() || codSituazione.isEmpty() || nome.isEmpty())
        return false;
    db::Query query;
    prepareArchiveQuery(query);
    query.sql() = QStringList{QStringLiteral("SELECT * FROM TABX WHERE ")} + tabxKeyLines(codProgetto, codSituazione, nome);
    query.open();
    return !query.isEmpty();
}

bool TTabXForm::ScriviParametroInTabX(const QString& codProgetto, const QString& codSituazione,
                                      const QString& nome, const QString& numero, const QString& testo,
                                      const QString& data, const QString& memo)
{
    // Only an existing row of this user is updated; otherwise the result is false, with no
    // message.
    if (!VerificaEsistenzaInTabX(codProgetto, codSituazione, nome))
        return false;
    try {
        // A non-empty date that dateTextToSql cannot convert throws, which ends in the error box
        // below. An empty date is written as NULL.
        const QString dataSql = dateTextToSql(data);
        if (!data.isEmpty() && dataSql.isEmpty())
            throw db::Error(QStringLiteral("'%1' non è una data valida").arg(data));
        db::Query query;
        prepareArchiveQuery(query);
        QStringList keys = tabxKeyLines(codProgetto, codSituazione, nome);
        keys[0] = QStringLiteral("WHERE ") + keys[0];
        // All four columns are set, with empties as NULL, so a value passed empty clears what was
        // stored.
        query.sql() = QStringList{QStringLiteral("UPDATE TABX SET"),
                                  valoreOppureNull(numberTextToSql(numero), QStringLiteral("NUMERO="), QStringLiteral(",")),
                                  valoreOppureNull(withAcuteAccent(testo), QStringLiteral("TESTO="), QStringLiteral(",")),
                                  valoreOppureNull(dataSql, QStringLiteral("DATA="), QStringLiteral(",")),
                                  valoreOppureNull(withAcuteAccent(memo), QStringLiteral("MEMO="), QString())}
                      + keys;
        query.execSQL();
        query.transaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        ui::showError(QStringLiteral("Errore interno di UPDATE: impossibile settare il parametro ") + nome);
        return false;
    }
}

bool TTabXForm::AggiungiParametroInTabX(const QString& codProgetto, const QString& codSituazione,
                                        const QString& nome, const QString& numero, const QString& testo,
                                        const QString& data, const QString& memo,
                                        const QString& livello1, const QString& livello2)
{
    if (codProgetto.isEmpty() || codSituazione.isEmpty() || nome.isEmpty())
        return false;
    // An existing row counts as success and is left unchanged.
    if (VerificaEsistenzaInTabX(codProgetto, codSituazione, nome))
        return true;
    try {
        const QString dataSql = dateTextToSql(data);
        if (!data.isEmpty() && dataSql.isEmpty())
            throw db::Error(QStringLiteral("'%1' non è una data valida").arg(data));
        const QString comma = QStringLiteral(",");
        db::Query query;
        prepareArchiveQuery(query);
        // The twelve values follow the table's column order without a column list: key, project,
        // situation, TBX, name, the four values, the two levels, user.
        query.sql() = {QStringLiteral("INSERT INTO TABX VALUES("),
                       QStringLiteral("GEN_ID(CODICETABXCOUNTER,1),"),
                       QStringLiteral("'") + db::sqlEscape(codProgetto) + QStringLiteral("',"),
                       QStringLiteral("'") + db::sqlEscape(codSituazione) + QStringLiteral("',"),
                       QStringLiteral("'TBX',"),
                       QStringLiteral("'") + db::sqlEscape(nome) + QStringLiteral("',"),
                       valoreOppureNull(numberTextToSql(numero), QString(), comma),
                       valoreOppureNull(withAcuteAccent(testo), QString(), comma),
                       valoreOppureNull(dataSql, QString(), comma),
                       valoreOppureNull(withAcuteAccent(memo), QString(), comma),
                       valoreOppureNull(livello1, QString(), comma),
                       valoreOppureNull(livello2, QString(), comma),
                       QStringLiteral("'") + QString::number(NumUser) + QStringLiteral("')")};
        query.execSQL();
        query.transaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        ui::showError(QStringLiteral("Errore interno di INSERT: impossibile aggiungere il parametro ") + nome);
        return false;
    }
}

bool TTabXForm::CaricaParametroDaTabX(const QString& codProgetto, const QString& codSituazione,
                                      const QString& nome)
{
    // Requires both the TABX row of this user and the in-memory setting; a missing setting is not
    // created.
    if (!VerificaEsistenzaInTabX(codProgetto, codSituazione, nome) || rigaMemTabX(nome) < 0)
        return false;
    db::Query query;
    prepareArchiveQuery(query);
    query.sql() = QStringList{QStringLiteral("SELECT * FROM TABX WHERE")} + tabxKeyLines(codProgetto, codSituazione, nome);
    query.open();
    query.first();
    // Only Testo and Memo are copied into memory; Numero and Data stay as they were.
    SetV(nome, query.fieldByName(QStringLiteral("TESTO"))->asString());
    SetM(nome, query.fieldByName(QStringLiteral("MEMO"))->asString());
    return true;
}

} // namespace environment
