#include "query/condition_builders.h"

#include "db/sql_text.h"
#include "environment/sql_values.h"

namespace query {

namespace {

// The one or two comparisons of a range; a bound left empty is not written.
// Each bound is already in the form it takes in SQL.
QString confronti(const QString& nome, const QString& da, const QString& a)
{
    QString testo;
    if (!da.isEmpty())
        testo = QLatin1Char('(') + nome + QStringLiteral(">=") + da + QLatin1Char(')');
    if (!a.isEmpty()) {
        if (!testo.isEmpty())
            testo += QStringLiteral("AND");
        testo += QLatin1Char('(') + nome + QStringLiteral("<=") + a + QLatin1Char(')');
    }
    return testo;
}

QString traApici(const QString& valore)
{
    return valore.isEmpty() ? QString() : db::sqlQuoted(valore);
}

bool tipoTesto(db::FieldType tipo)
{
    return tipo == db::FieldType::String || tipo == db::FieldType::Memo;
}

// The generator writes a typed condition in capitals, quoted values too:
// a text field is compared in capitals as well, so a value finds its rows
// in whatever letter case they were stored ("O'Neil", "Cassa").
QString lato(const QString& testo, db::FieldType tipo)
{
    return tipoTesto(tipo) && !testo.isEmpty() ? QStringLiteral("UPPER(") + testo + QLatin1Char(')') : testo;
}

// A number as SQL reads it: the decimal comma the user types becomes a
// point.
QString numero(const QString& valore)
{
    return environment::numberTextToSql(valore);
}

bool tipoDataOra(db::FieldType tipo)
{
    return tipo == db::FieldType::Date || tipo == db::FieldType::Time || tipo == db::FieldType::DateTime;
}

} // namespace

bool tipoData(db::FieldType tipo)
{
    return tipo == db::FieldType::Date || tipo == db::FieldType::DateTime;
}

bool tipoNumerico(db::FieldType tipo)
{
    return tipo == db::FieldType::Smallint || tipo == db::FieldType::Integer || tipo == db::FieldType::Float;
}

QString modoRange(db::FieldType tipo)
{
    return tipoData(tipo) ? QStringLiteral("Data") : QStringLiteral("Valore");
}

std::optional<QString> condizioneRange(const QString& nome, db::FieldType tipo, const ValoriRange& valori)
{
    std::optional<QString> condizione;
    if (!valori.dataDa.isEmpty() || !valori.dataA.isEmpty()) {
        condizione = tipoDataOra(tipo) ? confronti(nome, traApici(valori.dataDa), traApici(valori.dataA))
                                       : QString();
    }
    if (!valori.valoreDa.isEmpty() || !valori.valoreA.isEmpty()) {
        condizione = tipoNumerico(tipo)
                         ? confronti(nome, numero(valori.valoreDa), numero(valori.valoreA))
                         : confronti(lato(nome, tipo), lato(traApici(valori.valoreDa), tipo),
                                     lato(traApici(valori.valoreA), tipo));
    }
    return condizione;
}

QString condizioneValore(const QString& nome, db::FieldType tipo, const QString& valore)
{
    const QString scritto = tipoNumerico(tipo) ? numero(valore) : lato(db::sqlQuoted(valore), tipo);
    return QLatin1Char('(') + lato(nome, tipo) + QLatin1Char('=') + scritto + QLatin1Char(')');
}

QString condizioneFormula(const QString& formula, const QString& nomeRisposta)
{
    QString testo = QStringLiteral("(CALC (") + formula + QLatin1Char(')');
    if (!nomeRisposta.isEmpty())
        testo += QStringLiteral(" AS ") + nomeRisposta;
    return testo + QLatin1Char(')');
}

EsitoParentesi parentesi(const QString& condizione)
{
    if (condizione.isEmpty())
        return {QStringLiteral("("), true};
    if (condizione.startsWith(QLatin1Char('(')))
        return {condizione + QLatin1Char(')'), false};
    return {QLatin1Char('(') + condizione, true};
}

QString togliACapo(const QString& testo)
{
    QString unaRiga = testo;
    unaRiga.remove(QLatin1Char('\r'));
    unaRiga.remove(QLatin1Char('\n'));
    return unaRiga;
}

} // namespace query
