#include "cashbook/journal_sql.h"

#include "db/sql_text.h"
#include "environment/sql_values.h"

namespace cashbook {

namespace {

QString quotato(const QString& valore)
{
    return QLatin1Char('\'') + db::sqlEscape(valore) + QLatin1Char('\'');
}

QString rigaUtenteTabX(int utente)
{
    return QStringLiteral("AND(UTENTE='") + QString::number(utente) + QStringLiteral("')");
}

} // namespace

QStringList sqlConti()
{
    return {QStringLiteral("SELECT * FROM VRUNCONTI")};
}

QStringList sqlCodiciConti()
{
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
    return {{QStringLiteral("UPDATE STOASP1 SET ORDINAMENTO=NULL ") + identita},
            {QStringLiteral("UPDATE STOASP1 SET ORDINAMENTO=10 ") + identita + QStringLiteral(" AND NOMECOLONNA='DATA'")},
            {QStringLiteral("UPDATE STOASP1 SET ORDINAMENTO=20 ") + identita + QStringLiteral(" AND NOMECOLONNA='ID'")}};
}

QStringList sqlNuovoMovimento(const QString& id, const QString& conto)
{
    return {QStringLiteral("INSERT INTO VRUNPNOTA(ID,CONTO) VALUES("), id + QLatin1Char(',') + quotato(conto) + QLatin1Char(')')};
}

QStringList sqlMemorizzaMovimento(const MovimentoDaMemorizzare& movimento)
{
    const QString data = movimento.data.toString(QStringLiteral("MM/dd/yyyy"));
    auto importo = [](const QString& nome, const QString& valore) {
        return valore.isEmpty() ? nome + QStringLiteral("=NULL,") : nome + QLatin1Char('=') + quotato(valore) + QLatin1Char(',');
    };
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
    return {QStringLiteral("DELETE FROM VRUNPNOTA WHERE ID=") + quotato(id)};
}

QStringList sqlImportaMovimento()
{
    return {QStringLiteral("INSERT INTO VRUNPNOTA VALUES("),
            QStringLiteral("GEN_ID(IDVRUNPNOTACOUNTER,1),:CONTO,:DATA,:DESCRIZIONE,:ENTRATA,:USCITA,NULL)")};
}

QStringList sqlDataBlocco()
{
    return {QStringLiteral("SELECT DATABLOCCO FROM VRUNCONTI WHERE CODICE = :CONTO")};
}

QStringList sqlBloccoConto()
{
    return {QStringLiteral("SELECT CODICE FROM VRUNCONTI WHERE CODICE = :CONTO WITH LOCK")};
}

QStringList sqlRicalcoloProgressivi()
{
    // The division by 100 leaves the value the two-decimal text reads back
    // as, which the NUMERIC column stores exactly.
    return {
        QStringLiteral("EXECUTE BLOCK (CONTO VARCHAR(255) = :CONTO)"),
        QStringLiteral("AS"),
        QStringLiteral("DECLARE VARIABLE ID_MOVIMENTO BIGINT;"),
        QStringLiteral("DECLARE VARIABLE DIFFERENZA DOUBLE PRECISION;"),
        QStringLiteral("DECLARE VARIABLE VECCHIO DOUBLE PRECISION;"),
        QStringLiteral("DECLARE VARIABLE SOMMA DOUBLE PRECISION = 0;"),
        QStringLiteral("DECLARE VARIABLE NUOVO DOUBLE PRECISION;"),
        QStringLiteral("DECLARE VARIABLE BLOCCO DATE;"),
        QStringLiteral("BEGIN"),
        // The block date read once: as a subquery of each row it was looked
        // up again for every movement, and kept the index from starting at it.
        QStringLiteral("  SELECT DATABLOCCO FROM VRUNCONTI WHERE CODICE = :CONTO INTO :BLOCCO;"),
        QStringLiteral("  FOR SELECT a.ID, COALESCE(a.ENTRATA,0)-COALESCE(a.USCITA,0), a.PROGRESSIVO FROM VRUNPNOTA a"),
        QStringLiteral("      WHERE a.CONTO = :CONTO AND a.DATA > :BLOCCO ORDER BY a.DATA ASC, a.ID ASC"),
        QStringLiteral("      INTO :ID_MOVIMENTO, :DIFFERENZA, :VECCHIO"),
        QStringLiteral("  DO BEGIN"),
        QStringLiteral("    SOMMA = SOMMA + DIFFERENZA;"),
        QStringLiteral("    NUOVO = TRUNC(SOMMA * 100 + IIF(SOMMA >= 0, 0.5000001e0, -0.5000001e0)) / 100e0;"),
        QStringLiteral("    IF (VECCHIO IS DISTINCT FROM CAST(NUOVO AS NUMERIC(18,2))) THEN"),
        QStringLiteral("      UPDATE VRUNPNOTA SET PROGRESSIVO = :NUOVO WHERE ID = :ID_MOVIMENTO;"),
        QStringLiteral("  END"),
        QStringLiteral("END"),
    };
}

QStringList sqlCercaTabX(const QString& nome, std::optional<int> utente)
{
    QStringList sql = {QStringLiteral("SELECT * FROM TABX"), QStringLiteral("WHERE (NOME=") + quotato(nome) + QLatin1Char(')')};
    if (utente)
        sql << rigaUtenteTabX(*utente);
    return sql;
}

QStringList sqlInserisciTabX(const QString& nome, const QString& valore, std::optional<int> utente)
{
    return {QStringLiteral("INSERT INTO TABX (CODICE,NOME,TESTO,UTENTE) VALUES("),
            QStringLiteral("GEN_ID(CODICETABXCOUNTER,1),"),
            quotato(nome) + QLatin1Char(','),
            valore.isEmpty() ? QStringLiteral("NULL,") : quotato(valore) + QLatin1Char(','),
            utente ? QLatin1Char('\'') + QString::number(*utente) + QStringLiteral("')") : QStringLiteral("NULL)")};
}

QStringList sqlAggiornaTabX(const QString& nome, const QString& valore, std::optional<int> utente)
{
    QStringList sql = {QStringLiteral("UPDATE TABX SET"),
                       valore.isEmpty() ? QStringLiteral("TESTO=NULL") : QStringLiteral("TESTO=") + quotato(valore),
                       QStringLiteral("WHERE (NOME=") + quotato(nome) + QLatin1Char(')')};
    if (utente)
        sql << rigaUtenteTabX(*utente);
    return sql;
}

} // namespace cashbook
