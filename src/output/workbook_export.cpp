/*
 * Exports the answer to an xls or xlsx workbook by loading a dynamic library for a single call.
 * EsportaCartella first converts the five request texts to Windows-1252 and stops with a reason if
 * any text cannot be converted. It then loads the library, looks up the export function for the
 * format, calls it, reads the library's error text on a negative result, and unloads the library.
 * Failures to load, look up, call or unload are shown in an error box here.
 */
#include "output/workbook_export.h"

#include "os/library.h"
#include "os/windows_1252.h"
#include "ui/message_box.h"

#include <QByteArray>
#include <array>
#include <exception>

namespace output {

namespace {

using FunzioneEsporta = int (*)(const char*, const char*, const char*, const char*, const char*);
using FunzioneErrore = const char* (*)();

const QString kLibreria = QStringLiteral("Zerkel.dll");

QString estensione(FormatoCartella formato)
{
    return formato == FormatoCartella::Xls ? QStringLiteral("xls") : QStringLiteral("xlsx");
}

void errore(const QString& testo)
{
    ui::messageBox(testo, ui::MessageKind::Error, ui::ButtonOk);
}

// The library reads ANSI texts; an empty text goes as a null pointer.
const char* argomento(const QByteArray& testo)
{
    return testo.isEmpty() ? nullptr : testo.constData();
}

} // namespace

EsitoCartella EsportaCartella(FormatoCartella formato, const RichiestaCartella& richiesta)
{
    // The function name depends on the format; both functions take the same five texts.
    const QString funzione = formato == FormatoCartella::Xls ? QStringLiteral("ExportXlsAnsi")
                                                             : QStringLiteral("ExportXlsXAnsi");
    EsitoCartella esito;
    std::array<QByteArray, 5> testi;
    const std::array<const QString*, 5> sorgenti = {&richiesta.sql, &richiesta.database, &richiesta.cartella,
                                                    &richiesta.nomeFile, &richiesta.preimpostato};
    for (std::size_t i = 0; i < testi.size(); ++i) {
        // Conversion comes before loading, so a text that cannot be converted never loads the
        // library; the reason quotes up to 60 characters of that text.
        if (!os::toWindows1252(*sorgenti[i], testi[i])) {
            esito.motivo = QStringLiteral("Il testo \"%1\" contiene caratteri che il file Excel non può ricevere")
                               .arg(sorgenti[i]->left(60));
            return esito;
        }
    }

    os::Library libreria;
    if (!libreria.load(kLibreria)) {
        errore(QStringLiteral("Non trovato il file Zerkel.dll"));
        // The result stays unsuccessful with an empty reason, because the failure has already been
        // shown.
        return esito;
    }
    const auto esporta = libreria.function<FunzioneEsporta>(funzione.toLatin1().constData());
    if (!esporta) {
        errore(QStringLiteral("Non trovata funzione %1 nel file Zerkel.dll").arg(funzione));
        return esito;
    }
    try {
        const int risultato = esporta(argomento(testi[0]), argomento(testi[1]), argomento(testi[2]),
                                      argomento(testi[3]), argomento(testi[4]));
        // Zero or more means success; any negative result is a failure.
        esito.riuscita = risultato >= 0;
        if (!esito.riuscita) {
            // The library may say why; older ones do not.
            if (const auto ultimoErrore = libreria.function<FunzioneErrore>("ZerkelUltimoErrore")) {
                // A null reason leaves motivo empty.
                if (const char* motivo = ultimoErrore())
                    esito.motivo = os::fromWindows1252(QByteArray(motivo));
            }
        }
    } catch (const std::exception& eccezione) {
        QString testo = QStringLiteral("Errore nell'accesso alla DLL esterna per la creazione del file ") +
                        estensione(formato);
        const QString dettaglio = QString::fromLocal8Bit(eccezione.what());
        if (!dettaglio.isEmpty())
            testo += QStringLiteral("\r\r") + dettaglio;
        errore(testo);
        esito.riuscita = false;
    } catch (...) {
        errore(QStringLiteral("Errore nell'accesso alla DLL esterna per la creazione del file ") + estensione(formato));
        esito.riuscita = false;
    }
    // Unloading is checked even after a successful call, and a failure there turns the result into
    // a failure.
    if (!libreria.unload()) {
        errore(QStringLiteral("Errore interno nella DLL esterna per la creazione del file ") + estensione(formato));
        esito.riuscita = false;
    }
    return esito;
}

} // namespace output
