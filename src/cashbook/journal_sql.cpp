/*
 * Builds the SQL text, as lists of lines, for the cash journal's accounts, movements, per-user
 * TABX settings and the recalculation of running balances. Each function only returns text;
 * callers load it into a query, bind the named parameters (:CONTO, :ID, :DAL_DATA and others) and
 * run it. Text values written into a statement go through quotato. Movement IDs are written
 * unquoted in the insert and store statements and quoted in the delete.
 */
#include "cashbook/journal_sql.h"

#include "db/sql_text.h"
#include "environment/sql_values.h"

namespace cashbook {

namespace {

QString quotato(const QString& valore)
{
    // Example: the value x becomes 'x', with db::sqlEscape applied to the inside first.
    return QLatin1Char('\'') + db::sqlEscape(valore) + QLatin1Char('\'');
}

QString rigaUtenteTabX(int utente)
{
    // Example: user 7 gives AND(UTENTE='7'), so the user is compared as text.
    return QStringLiteral("AND(UTENTE='") + QString::number(utente) + QStringLiteral("')");
}

} // namespace

QStringList sqlConti()
{
    return {QStringLiteral("SELECT * FROM VRUNCONTI")};
}

QStringList sqlCodiciConti()
{
    // Ordered by code, so the import dialog's list of accounts follows that order.
    return {QStringLiteral("SELECT CODICE FROM VRUNCONTI ORDER BY CODICE")};
}

QStringList sqlMovimentiConto(const QString& conto)
{
    // The account code is a value: quoted, so a code with an apostrophe
    // still reads its own journal.
    return {QStringLiteral("SELECT ID, CONTO, DATA, DESCRIZIONE, cast(ENTRATA as decimal(15,2)) ENTRATA, USCITA, "
                           "PROGRESSIVO FROM VRUNPNOTA WHERE CONTO=")
            + quotato(conto)};
}

QList<QStringList> sqlOrdinamentoIniziale(int utente)
{
    const QString identita = QStringLiteral("WHERE CODICEPROGETTO='508' AND CODICESITUAZIONE='4' AND CODICEUTENTE='")
                             + QString::number(utente) + QLatin1Char('\'');
    // The reset comes first, so that after the two updates only DATA (10) and ID (20) carry an
    // order for this user.
    return {{QStringLiteral("UPDATE STOASP1 SET ORDINAMENTO=NULL ") + identita},
            {QStringLiteral("UPDATE STOASP1 SET ORDINAMENTO=10 ") + identita + QStringLiteral(" AND NOMECOLONNA='DATA'")},
            {QStringLiteral("UPDATE STOASP1 SET ORDINAMENTO=20 ") + identita + QStringLiteral(" AND NOMECOLONNA='ID'")}};
}

QStringList sqlNuovoMovimento(const QString& id, const QString& conto)
{
    // The ID is written unquoted, as a number; the account is quoted.
    return {QStringLiteral("INSERT INTO VRUNPNOTA(ID,CONTO) VALUES("), id + QLatin1Char(',') + quotato(conto) + QLatin1Char(')')};
}

QStringList sqlMemorizzaMovimento(const MovimentoDaMemorizzare& movimento)
{
    // The same literal serves both as the stored DATA and in the comparison with the block date
    // below.
    const QString data = movimento.data.toString(QStringLiteral("MM/dd/yyyy"));
    auto importo = [](const QString& nome, const QString& valore) {
        // An empty amount becomes NULL, not zero; any other amount is written as the quoted text
        // the movement carries.
        return valore.isEmpty() ? nome + QStringLiteral("=NULL,") : nome + QLatin1Char('=') + quotato(valore) + QLatin1Char(',');
    };
    // Each use is a subquery on the row's own account; when that account has no block date, the
    // comparisons are never true and the CASE clears the balance.
    const QString blocco = QStringLiteral("(SELECT DATABLOCCO FROM VRUNCONTI b WHERE b.CODICE=VRUNPNOTA.CONTO)");
    return {QStringLiteral("UPDATE VRUNPNOTA SET"),
            QStringLiteral("DATA='") + data + QStringLiteral("',"),
            QStringLiteral("DESCRIZIONE=") + quotato(environment::withAcuteAccent(movimento.descrizione)) + QLatin1Char(','),
            importo(QStringLiteral("ENTRATA"), movimento.entrata),
            importo(QStringLiteral("USCITA"), movimento.uscita),
            // The SET clause reads the row as it was: only a movement that
            // was closed and stays closed keeps its balance.
            QStringLiteral("PROGRESSIVO=CASE WHEN '") + data + QStringLiteral("' <= ") + blocco
                + QStringLiteral(" AND DATA <= ") + blocco + QStringLiteral(" THEN PROGRESSIVO ELSE NULL END"),
            QStringLiteral(" WHERE ID=") + movimento.id};
}

QStringList sqlEliminaMovimento(const QString& id)
{
    // The ID is quoted here and left for the database to compare with the key.
    return {QStringLiteral("DELETE FROM VRUNPNOTA WHERE ID=") + quotato(id)};
}

QStringList sqlImportaMovimento()
{
    // With no column list, the values must follow the table's column order: ID from the generator,
    // the five bound values, and PROGRESSIVO left NULL until a recalculation fills it.
    return {QStringLiteral("INSERT INTO VRUNPNOTA VALUES("),
            QStringLiteral("GEN_ID(IDVRUNPNOTACOUNTER,1),:CONTO,:DATA,:DESCRIZIONE,:ENTRATA,:USCITA,NULL)")};
}

QStringList sqlDataBlocco()
{
    return {QStringLiteral("SELECT DATABLOCCO FROM VRUNCONTI WHERE CODICE = :CONTO")};
}

QStringList sqlBloccoConto()
{
    // WITH LOCK locks the account's row for the running transaction, so another transaction that
    // locks or updates the same row conflicts with it until this one ends.
    return {QStringLiteral("SELECT CODICE FROM VRUNCONTI WHERE CODICE = :CONTO WITH LOCK")};
}

QStringList sqlDataMovimento()
{
    return {QStringLiteral("SELECT DATA FROM VRUNPNOTA WHERE ID = :ID")};
}

// Example: open movements of +100, -30 and +50 get balances 100, 70 and 120; restarting at the
// third with 70 stored before it gives 120 again. Only rows whose stored balance differs are
// written. Movements on or before the block date are never touched, and an account with no block
// date is left as it is. The TABX mark is updated, or inserted when absent, only when it differed
// from the block date.
QStringList sqlRicalcoloProgressivi()
{
    // Amounts and sums are NUMERIC(18,2): scaled integers, exact to the cent
    // however long the account. A start after the block date begins from
    // the stored balance of the open movement before it, found through the
    // descending index in one step; anything that leaves that balance in
    // doubt starts from zero at the block date instead: no start given, a
    // missing balance before it, or a block date other than the one the
    // balances were last computed from (kept in TABX, per account).
    return {
        QStringLiteral("EXECUTE BLOCK (CONTO VARCHAR(255) = :CONTO, DAL_DATA DATE = :DAL_DATA, DAL_ID BIGINT = :DAL_ID)"),
        QStringLiteral("AS"),
        QStringLiteral("DECLARE VARIABLE ID_MOVIMENTO BIGINT;"),
        QStringLiteral("DECLARE VARIABLE DIFFERENZA NUMERIC(18,2);"),
        QStringLiteral("DECLARE VARIABLE VECCHIO NUMERIC(18,2);"),
        QStringLiteral("DECLARE VARIABLE SOMMA NUMERIC(18,2) = 0;"),
        QStringLiteral("DECLARE VARIABLE BLOCCO DATE;"),
        QStringLiteral("DECLARE VARIABLE CALCOLATO DATE;"),
        QStringLiteral("DECLARE VARIABLE SEGNATO SMALLINT = 0;"),
        QStringLiteral("DECLARE VARIABLE PRECEDENTE SMALLINT = 0;"),
        QStringLiteral("BEGIN"),
        QStringLiteral("  SELECT DATABLOCCO FROM VRUNCONTI WHERE CODICE = :CONTO INTO :BLOCCO;"),
        QStringLiteral("  IF (BLOCCO IS NULL) THEN EXIT;"),
        QStringLiteral("  FOR SELECT DATA FROM TABX WHERE NOME = '") + kSegnoBloccoProgressivi
            + QStringLiteral("' AND CODSITUAZIONE = :CONTO INTO :CALCOLATO DO SEGNATO = 1;"),
        QStringLiteral("  IF (CALCOLATO IS DISTINCT FROM BLOCCO OR DAL_DATA IS NULL OR DAL_ID IS NULL OR DAL_DATA <= BLOCCO) THEN"),
        QStringLiteral("    DAL_ID = NULL;"),
        QStringLiteral("  ELSE BEGIN"),
        QStringLiteral("    FOR SELECT FIRST 1 PROGRESSIVO FROM VRUNPNOTA"),
        QStringLiteral("        WHERE CONTO = :CONTO AND DATA > :BLOCCO AND DATA <= :DAL_DATA AND (DATA < :DAL_DATA OR ID < :DAL_ID)"),
        QStringLiteral("        ORDER BY DATA DESC, ID DESC INTO :VECCHIO DO PRECEDENTE = 1;"),
        QStringLiteral("    IF (PRECEDENTE = 1 AND VECCHIO IS NULL) THEN DAL_ID = NULL;"),
        QStringLiteral("    ELSE SOMMA = COALESCE(VECCHIO, 0);"),
        QStringLiteral("  END"),
        QStringLiteral("  IF (DAL_ID IS NULL) THEN DAL_DATA = BLOCCO + 1;"),
        QStringLiteral("  FOR SELECT ID, COALESCE(ENTRATA,0)-COALESCE(USCITA,0), PROGRESSIVO FROM VRUNPNOTA"),
        QStringLiteral("      WHERE CONTO = :CONTO AND DATA >= :DAL_DATA AND (DATA > :DAL_DATA OR ID >= :DAL_ID OR :DAL_ID IS NULL)"),
        QStringLiteral("      ORDER BY DATA ASC, ID ASC"),
        QStringLiteral("      INTO :ID_MOVIMENTO, :DIFFERENZA, :VECCHIO"),
        QStringLiteral("  DO BEGIN"),
        QStringLiteral("    SOMMA = SOMMA + DIFFERENZA;"),
        QStringLiteral("    IF (VECCHIO IS DISTINCT FROM SOMMA) THEN"),
        QStringLiteral("      UPDATE VRUNPNOTA SET PROGRESSIVO = :SOMMA WHERE ID = :ID_MOVIMENTO;"),
        QStringLiteral("  END"),
        QStringLiteral("  IF (CALCOLATO IS DISTINCT FROM BLOCCO) THEN"),
        QStringLiteral("    IF (SEGNATO = 1) THEN"),
        QStringLiteral("      UPDATE TABX SET DATA = :BLOCCO WHERE NOME = '") + kSegnoBloccoProgressivi
            + QStringLiteral("' AND CODSITUAZIONE = :CONTO;"),
        QStringLiteral("    ELSE"),
        QStringLiteral("      INSERT INTO TABX (CODICE, CODPROGETTO, NOME, CODSITUAZIONE, DATA)"),
        QStringLiteral("        VALUES (GEN_ID(CODICETABXCOUNTER,1), '508', '") + kSegnoBloccoProgressivi
            + QStringLiteral("', :CONTO, :BLOCCO);"),
        QStringLiteral("END"),
    };
}

QStringList sqlCercaTabX(const QString& nome, std::optional<int> utente)
{
    // Without a user, the filter is on the name alone, so rows of that name are found whatever
    // their UTENTE.
    QStringList sql = {QStringLiteral("SELECT * FROM TABX"), QStringLiteral("WHERE (NOME=") + quotato(nome) + QLatin1Char(')')};
    if (utente)
        sql << rigaUtenteTabX(*utente);
    return sql;
}

QStringList sqlInserisciTabX(const QString& nome, const QString& valore, std::optional<int> utente)
{
    // An empty value and a missing user are both stored as NULL.
    return {QStringLiteral("INSERT INTO TABX (CODICE,NOME,TESTO,UTENTE) VALUES("),
            QStringLiteral("GEN_ID(CODICETABXCOUNTER,1),"),
            quotato(nome) + QLatin1Char(','),
            valore.isEmpty() ? QStringLiteral("NULL,") : quotato(valore) + QLatin1Char(','),
            utente ? QLatin1Char('\'') + QString::number(*utente) + QStringLiteral("')") : QStringLiteral("NULL)")};
}

QStringList sqlAggiornaTabX(const QString& nome, const QString& valore, std::optional<int> utente)
{
    // The same filter as sqlCercaTabX, so the update reaches the rows that search matched.
    QStringList sql = {QStringLiteral("UPDATE TABX SET"),
                       valore.isEmpty() ? QStringLiteral("TESTO=NULL") : QStringLiteral("TESTO=") + quotato(valore),
                       QStringLiteral("WHERE (NOME=") + quotato(nome) + QLatin1Char(')')};
    if (utente)
        sql << rigaUtenteTabX(*utente);
    return sql;
}

} // namespace cashbook
