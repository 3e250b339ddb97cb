/*
 * Reads and writes per-field column codes: bounds-checked storage of one code per answer field,
 * plus reading or replacing single digits of a code's five-digit zero-padded form.
 */
#include "query/column_codes.h"

#include <QString>

namespace query {

bool CampoNumerico(db::FieldType tipo)
{
    switch (tipo) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc:
    case db::FieldType::Float:
        return true;
    default:
        return false;
    }
}

namespace {

QString cinqueCifre(int codice)
{
    // Zeros in front, then the rightmost five kept: 12 gives "0000012", then "00012".
    return (QStringLiteral("00000") + QString::number(codice)).right(5);
}

} // namespace

int CodiciColonna::Codice(int campo) const
{
    return campo >= 0 && campo < Dimensione ? codici_[static_cast<size_t>(campo)] : 0;
}

void CodiciColonna::SettaCodice(int campo, int codice)
{
    if (campo >= 0 && campo < Dimensione)
        codici_[static_cast<size_t>(campo)] = codice;
}

int CodiciColonna::Cifra(int codice, int posizione)
{
    const QChar cifra = cinqueCifre(codice).at(posizione - 1);
    // A non-digit, such as the minus of a negative code, reads as 0.
    return cifra.isDigit() ? cifra.digitValue() : 0;
}

void CodiciColonna::SettaRaggruppamento(int campo, int raggruppamento)
{
    QString testo = cinqueCifre(Codice(campo));
    // Only the last digit changes: code 10100 with grouping 2 becomes 10102.
    testo[4] = QChar(u'0' + raggruppamento % 10);
    SettaCodice(campo, testo.toInt());
}

} // namespace query
