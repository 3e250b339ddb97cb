#include "query/sql_generator.h"

#include "db/sql_text.h"
#include "query/answer_steps.h"
#include "query/condition_builders.h"
#include "query/condition_text.h"
#include "query/query_tables.h"

#include <QRegularExpression>

namespace query {

namespace {

// A row's field as the generator names it: with its table's letter, or
// the main table's alias.
QString campoConTabella(const QString& nome)
{
    return CampoDiTabellaCollegata(nome) ? nome : QStringLiteral("XX.") + nome;
}

// How a row's field is named in SQL: with its table, quoted where its
// name needs it.
QString riferimentoCampo(const QString& nome)
{
    return NomeSql(campoConTabella(nome));
}

bool richiedeRaggruppamento(const QString& testo)
{
    const QString fuori = FuoriApici(testo);
    for (const char* funzione : {"SUM", "COUNT", "MIN", "MAX", "AVG"}) {
        if (fuori.contains(QLatin1String(funzione), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool haExtract(const QString& condizione)
{
    return ContieneFuoriApici(condizione, QStringLiteral("EXTRACT"));
}

bool haFormulaOExtract(const QString& condizione)
{
    QString formula;
    return EstraiFormula(condizione, formula) || haExtract(condizione);
}

// A condition typed as a comparison operator and a value ("> 1000",
// "<=01/02/2026", "<> ABC"): the operator and the value, trimmed.
bool leggiOperatore(const QString& condizione, QString& operatore, QString& valore)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(<>|!=|<=|>=|<|>|=)\\s*(\\S.*?)\\s*$"));
    const QRegularExpressionMatch trovata = forma.match(condizione);
    if (!trovata.hasMatch())
        return false;
    operatore = trovata.captured(1) == QLatin1String("!=") ? QStringLiteral("<>") : trovata.captured(1);
    valore = trovata.captured(2);
    return true;
}

struct ListaSelect {
    QStringList righe;
    bool raggruppa = false;
    int colonne = 0;
    // What a GROUP BY names, in row order: the shown fields and the EXTRACT
    // expressions without an aggregate, every column that is not one.
    QStringList gruppo;
};

// The ORDER BY lines of a running sum's order list: each field as the
// SELECT names it (a bare name with the main table's alias).
QStringList ordineDi(const QString& elenco)
{
    QStringList campi;
    for (QString nome : elenco.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        nome = nome.trimmed();
        // Written with its table's letter or alias (A.DATA, XX.DATA), a
        // field is named as written.
        campi << (nome.contains(QLatin1Char('.')) ? NomeSql(nome) : riferimentoCampo(nome));
    }
    if (campi.isEmpty())
        return {};
    return {QStringLiteral("ORDER BY"), campi.join(QStringLiteral(", "))};
}

ListaSelect costruisciSelect(const std::vector<RigaDefinizione>& righe, SelectGenerata& generata)
{
    ListaSelect lista;
    QString sospeso;
    const auto aggiungi = [&](const QString& voce) {
        if (!sospeso.isEmpty())
            lista.righe << sospeso + QLatin1Char(',');
        sospeso = voce;
    };
    for (const RigaDefinizione& riga : righe) {
        if (CampoInRisposta(riga.mostra)) {
            ++lista.colonne;
            aggiungi(riferimentoCampo(riga.nome));
            lista.gruppo << riferimentoCampo(riga.nome);
        }
        QString formula;
        bool conFormula = EstraiFormula(riga.condizione, formula);
        if (conFormula) {
            const QString maiuscola = formula.toUpper();
            if (maiuscola.contains(QLatin1String("SOMMAPROG"))) {
                generata.formuleSommaProg << formula;
                generata.ordineSommaProg = ordineDi(LeggiFormulaColonna(formula, QStringLiteral("SOMMAPROG")).ordine);
                conFormula = false;
            } else if (maiuscola.contains(QLatin1String("INTEROKVX"))) {
                generata.formuleIntero << formula;
                conFormula = false;
            }
        }
        QString voce;
        if (conFormula) {
            voce = formula;
        } else if (haExtract(riga.condizione)) {
            voce = MaiuscoloFuoriNomi(riga.condizione);
            ++lista.colonne;
            if (!richiedeRaggruppamento(voce))
                lista.gruppo << voce;
        } else {
            continue;
        }
        if (richiedeRaggruppamento(voce))
            lista.raggruppa = true;
        aggiungi(SostituisciSet(voce));
    }
    lista.righe << sospeso;
    return lista;
}

QStringList costruisciFrom(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale)
{
    QStringList lista{QStringLiteral("\"%1\" XX ").arg(tabellaPrincipale)};
    int join = 0;
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaDefinizione& testata = righe[i];
        if (!TestataJoin(testata.mostra))
            continue;
        ++join;
        // Nome is "TABELLA = A": the table, then a blank and the letter, so
        // two blanks stand before the alias.
        const QString riga = QStringLiteral("%1 JOIN \"%2%3\" %4")
                                 .arg(testata.mostra == TestataRight ? QStringLiteral("RIGHT") : QStringLiteral("LEFT"),
                                      testata.condizione, testata.nome.left(testata.nome.size() - 4),
                                      testata.nome.right(2));
        QString on = QStringLiteral("(");
        bool primo = true;
        for (size_t k = i + 1; k < righe.size() && RigaCollegamento(righe[k].mostra); ++k) {
            if (!primo)
                on += QStringLiteral(") AND (");
            primo = false;
            const QString& verso = righe[k].condizione;
            on += NomeSql(righe[k].nome) + QLatin1Char('=')
                + NomeSql(verso.contains(QLatin1Char('.')) ? verso : QStringLiteral("XX.") + verso);
        }
        on += QLatin1Char(')');
        lista << riga << QStringLiteral("ON ") + on;
        if (join > 1) {
            lista[0].prepend(QLatin1Char('('));
            lista[lista.size() - 3] += QLatin1Char(')');
        }
    }
    return lista;
}

QStringList costruisciWhere(const std::vector<RigaDefinizione>& righe, const TipoCampoFn& tipoCampo,
                            QString& errore)
{
    QStringList lista;
    QString sospesa;
    for (const RigaDefinizione& riga : righe) {
        if (!RigaCampo(riga.mostra) || riga.condizione.isEmpty() || haFormulaOExtract(riga.condizione))
            continue;
        QString c = riga.condizione;
        const bool letterale = c.startsWith(QLatin1Char('('));
        // A condition with a full stop keeps its letter case: a value such
        // as 'Sig. Rossi' is compared as typed.
        if (!c.contains(QLatin1Char('.')))
            c = MaiuscoloFuoriNomi(c);
        // The field is qualified unless the condition names a table itself;
        // a full stop in a value or a decimal number names none.
        if (letterale && !NominaTabella(c))
            c = PrefissaCampo(c, riga.nome);
        if (!sospesa.isEmpty())
            lista << QLatin1Char('(') + sospesa + QStringLiteral(") and");
        const db::FieldType tipo = tipoCampo ? tipoCampo(riga.nome) : db::FieldType::Unknown;
        // Only a date is typed day first: a date-like text on a text field
        // ('01/02/2026' in a description) is looked for as typed.
        const bool dateGiornoPrima = tipo == db::FieldType::Unknown || tipoDataOra(tipo);
        if (letterale) {
            sospesa = dateGiornoPrima ? ConvertiDate(c) : c;
            continue;
        }
        QString operatore;
        QString valoreTipizzato;
        if (leggiOperatore(riga.condizione, operatore, valoreTipizzato)) {
            const std::optional<QString> confrontata
                = confronto(campoConTabella(riga.nome), tipo, operatore, valoreTipizzato, &errore);
            if (!confrontata) {
                errore = QStringLiteral("Campo %1: %2").arg(riga.nome, errore);
                return {};
            }
            sospesa = dateGiornoPrima ? ConvertiDate(*confrontata) : *confrontata;
            continue;
        }
        const QString campo = riferimentoCampo(riga.nome);
        const QString valore = db::sqlEscape(c);
        if (tipo == db::FieldType::Memo || tipo == db::FieldType::Blob)
            sospesa = QStringLiteral("(%1 LIKE ('%%2%'))").arg(campo, valore);
        else
            sospesa = QStringLiteral("(UPPER (CAST(%1 AS CHARACTER(256)) ) LIKE UPPER('%%2%'))").arg(campo, valore);
    }
    if (!sospesa.isEmpty())
        lista << QLatin1Char('(') + sospesa + QLatin1Char(')');
    return lista;
}

} // namespace

std::vector<RigaDefinizione> LeggiDefinizione(TTabIntTmp& definizione)
{
    definizione.fetchAll();
    const int numero = definizione.Numero()->fieldNo();
    const int nome = definizione.Nome()->fieldNo();
    const int mostra = definizione.Mostra()->fieldNo();
    const int condizione = definizione.Condizione()->fieldNo();
    std::vector<RigaDefinizione> righe;
    righe.reserve(static_cast<size_t>(definizione.recordCount()));
    for (int r = 0; r < definizione.recordCount(); ++r) {
        righe.push_back({definizione.valueAt(r, numero).toInt(), definizione.valueAt(r, nome).toString(),
                         definizione.valueAt(r, mostra).toInt(), definizione.valueAt(r, condizione).toString()});
    }
    return righe;
}

SelectGenerata GeneraSelect(const std::vector<RigaDefinizione>& righe, const QString& tabellaPrincipale,
                            const TipoCampoFn& tipoCampo)
{
    SelectGenerata generata;
    const ListaSelect select = costruisciSelect(righe, generata);
    generata.sql << QStringLiteral("SELECT") << select.righe;
    generata.sql << QStringLiteral("FROM ") << costruisciFrom(righe, tabellaPrincipale);

    const QStringList where = costruisciWhere(righe, tipoCampo, generata.errore);
    if (!where.isEmpty())
        generata.sql << QStringLiteral("WHERE") << where;

    if (select.raggruppa && !select.gruppo.isEmpty()) {
        const QStringList& campi = select.gruppo;
        generata.sql << QStringLiteral("GROUP BY");
        for (int i = 0; i < campi.size(); ++i)
            generata.sql << campi[i] + (i + 1 < campi.size() ? QStringLiteral(",") : QString());
    }
    return generata;
}

QStringList UnisciParti(const std::vector<QStringList>& parti)
{
    QStringList sql;
    for (size_t i = 0; i < parti.size(); ++i) {
        if (i > 0)
            sql << QStringLiteral("UNION");
        sql << parti[i];
    }
    return sql;
}

QStringList TestoPerClipboard(const QStringList& sql)
{
    QStringList righe;
    for (const QString& riga : sql)
        righe << QString(riga).replace(QLatin1Char('\''), QStringLiteral("''"));
    return righe;
}

} // namespace query
