#include "output/text_export.h"

#include "db/dataset.h"
#include "db/field.h"
#include "os/error_reason.h"
#include "os/windows_1252.h"
#include "output/field_kinds.h"
#include "output/export_error.h"
#include "query/column_codes.h"
#include "query/grouped_format.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <algorithm>
#include <vector>

namespace output {

namespace {

constexpr qsizetype kBlocco = 1 << 16;

QString senzaBlanchiFinali(const QString& testo)
{
    qsizetype fine = testo.size();
    while (fine > 0 && testo[fine - 1] == QLatin1Char(' '))
        --fine;
    return testo.left(fine);
}

QString senzaACapo(QString testo)
{
    testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

struct Colonna {
    const db::Field* campo;
    int larghezza;
    int raggruppamento;
    bool numero;
};

// A reader splits the record at every separator: inside a text value it
// becomes a comma (a semicolon when the comma is the separator), as a
// whole memo's semicolons do. A blank separator is left alone: it cannot
// be told from the blanks of the text.
QString senzaSeparatore(QString testo, const QString& separatore)
{
    if (separatore.isEmpty() || separatore.trimmed().isEmpty() || !testo.contains(separatore))
        return testo;
    return testo.replace(separatore, separatore == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(","));
}

class FileTesto {
public:
    explicit FileTesto(const QString& percorso) : file_(percorso)
    {
        // Unbuffered: the blocks below are large already, and a write the
        // disk cuts short fails here, not unseen in a buffer flushed at the
        // end.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw ErroreEsportazione(messaggio(errno));
        buffer_.reserve(kBlocco + 4096);
    }

    void campo(const QString& testo, const QString& separatore)
    {
        sostituiti_ += os::appendWindows1252(testo, buffer_);
        sostituiti_ += os::appendWindows1252(separatore, buffer_);
    }
    void fineRiga()
    {
        buffer_ += "\r\n";
        if (buffer_.size() >= kBlocco)
            svuota();
    }
    void chiudi()
    {
        svuota();
        if (!file_.commit())
            throw ErroreEsportazione(messaggio(errno));
    }
    qint64 sostituiti() const { return sostituiti_; }

private:
    void svuota()
    {
        if (!buffer_.isEmpty() && file_.write(buffer_) != buffer_.size())
            throw ErroreEsportazione(messaggio(errno));
        buffer_.clear();
    }
    // errno as the failing call left it: Qt's own text is English.
    QString messaggio(int errore) const
    {
        return QStringLiteral("Impossibile scrivere il file %1: %2")
            .arg(QDir::toNativeSeparators(file_.fileName()), os::fileErrorReason(file_.error(), errore));
    }

    QSaveFile file_;
    QByteArray buffer_;
    qint64 sostituiti_ = 0;
};

} // namespace

int LarghezzaEsportazione(const db::Field& campo)
{
    return std::max(campo.displayWidth(), static_cast<int>(campo.displayLabel().size()));
}

QString TestoCampoEsportato(const db::Field& campo, int larghezza, int raggruppamento, bool memoEstesi)
{
    const db::FieldType tipo = campo.dataType();
    if (tipo == db::FieldType::Float && (raggruppamento == 1 || raggruppamento == 2))
        return query::TestoRaggruppato(campo.asFloat(), raggruppamento).rightJustified(larghezza);
    if (CampoNumerico(tipo))
        return campo.editText();
    if (CampoTestoLungo(tipo) && memoEstesi) {
        // The whole text on one line: a line break would split the record.
        QString testo = senzaACapo(campo.asString());
        testo.replace(QLatin1Char(';'), QLatin1Char(','));
        return testo;
    }
    return senzaACapo(campo.editText().left(larghezza));
}

EsitoTesto EsportaTesto(db::DataSet& risposta, const query::CodiciColonna& codici, const OpzioniTesto& opzioni,
                        const QString& percorso, const Avanzamento& avanzamento)
{
    db::ControlsFrozen bloccati(risposta);
    risposta.first();
    FileTesto file(percorso);

    std::vector<Colonna> colonne;
    for (int i = 0; i < risposta.fieldCount(); ++i) {
        const db::Field* campo = risposta.field(i);
        if (campo->visible())
            colonne.push_back({campo, LarghezzaEsportazione(*campo), codici.Raggruppamento(campo->fieldNo()),
                               CampoNumerico(campo->dataType())});
    }
    // A number is never cut: its column is as wide as its widest value. That
    // width shows in the file only where a column is padded (fixed widths, a
    // grouped number's right alignment) or cuts the field's name in the
    // header; only then does a first walk forward measure the number columns
    // before any row is written. Either way every row is fetched first, so
    // the progress of the walk that formats and writes each row knows the
    // total.
    const bool misura = std::any_of(colonne.begin(), colonne.end(), [&](const Colonna& c) {
        return c.numero && (opzioni.lunghezzaFissa || c.raggruppamento == 1 || c.raggruppamento == 2
                            || c.campo->fieldName().size() > c.larghezza);
    });
    if (misura) {
        for (risposta.first(); !risposta.eof(); risposta.next()) {
            for (Colonna& colonna : colonne) {
                if (colonna.numero)
                    colonna.larghezza = std::max(
                        colonna.larghezza,
                        static_cast<int>(TestoCampoEsportato(*colonna.campo, 0, colonna.raggruppamento, false).size()));
            }
        }
    } else {
        risposta.fetchAll();
    }
    const auto scrivi = [&](const Colonna& colonna, QString testo) {
        if (!colonna.numero)
            testo = senzaSeparatore(std::move(testo), opzioni.separatore);
        file.campo(opzioni.lunghezzaFissa ? testo.leftJustified(colonna.larghezza) : senzaBlanchiFinali(testo),
                   opzioni.separatore);
    };

    for (const Colonna& colonna : colonne) {
        const QString nome = colonna.campo->fieldName().left(colonna.larghezza);
        const QString testo = opzioni.lunghezzaFissa ? nome.leftJustified(colonna.larghezza) : senzaBlanchiFinali(nome);
        if (!testo.isEmpty())
            file.campo(testo, opzioni.separatore);
    }
    file.fineRiga();

    const qint64 totale = risposta.recordCount();
    EsitoTesto esito;
    int ultimo = -1;
    for (risposta.first(); !risposta.eof(); risposta.next()) {
        for (const Colonna& colonna : colonne)
            scrivi(colonna,
                   TestoCampoEsportato(*colonna.campo, colonna.larghezza, colonna.raggruppamento, opzioni.memoEstesi));
        file.fineRiga();
        ++esito.record;
        const int percento = totale > 0 ? static_cast<int>(esito.record * 100 / totale) : 100;
        if (avanzamento && percento != ultimo) {
            ultimo = percento;
            avanzamento(percento);
        }
    }
    file.chiudi();
    risposta.first();
    esito.caratteriSostituiti = file.sostituiti();
    return esito;
}

} // namespace output
