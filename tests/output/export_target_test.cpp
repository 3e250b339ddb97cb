// Where "&Esporta" may write: an existing file is replaced only after "Sì",
// a missing folder or a blank name is refused, and no export ever writes
// over an archive, the INI files or the host program's own files.
#include "export_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// One case of the table below: what is typed into the dialog, the messages expected, and what the
// target file must contain afterwards.
struct CasoDestinazione {
    const char* nome;
    QString cartella;  // as typed into the dialog
    QString file;      // as typed into the dialog
    QString percorso;  // the file that must stay as it was, or be written
    // A null array means the file must be absent afterwards when nothing is written, which the
    // last check of the loop tests.
    QByteArray prima;  // its contents before the export (null: missing)
    std::function<void(ui::testing::Script&)> attese;
    bool scritto;      // the export wrote percorso
};

TEST_F(ExportTest, TheTargetIsCheckedAndAnExistingFileReplacedOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(esegui());
    QTemporaryDir cartella;
    // Ends with '/', so folder and name typed into the dialog join into a path.
    const QString uscita = cartella.path() + QLatin1Char('/');
    const QString archivio = host.filePath(QStringLiteral("dati/archivio.fdb"));
    const QString datiIni = host.filePath(QStringLiteral("dati/dati.ini"));
    // Files placed among the host program's own files, which the export must refuse to overwrite.
    const QString modulo = host.writeFile(QStringLiteral("libvrunda.so"), "ELF");
    const QString progetto = host.writeFile(QStringLiteral("Report/Query.lst"), "[Progetto]");
    // Unlike leggi, a missing file reads as an empty array, so it compares equal to an empty or
    // null prima.
    const auto leggiSePresente = [](const QString& percorso) {
        QFile file(percorso);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Builds a step that expects exactly one error message with the given text.
    const auto errore = [](const QString& testo) {
        return [testo](ui::testing::Script& s) { s.expectMessage(testo, ui::MessageKind::Error); };
    };
    // Expects the replace question with the given answer, and expects the success message only
    // after "Yes".
    const auto chiedi = [](const QString& percorso, ui::ModalResult risposta) {
        return [percorso, risposta](ui::testing::Script& s) {
            s.expectMessage(QStringLiteral("Il file %1 esiste già. Sostituirlo?").arg(percorso),
                            ui::MessageKind::Confirmation, risposta);
            if (risposta == ui::mrYes)
                s.expectMessage(QStringLiteral("EXPORT SU FILE TERMINATO !!!"), ui::MessageKind::Information);
        };
    };
    const QString esistente = uscita + QStringLiteral("VECCHIO.TXT");
    // The "emptied folder" case checks that PICCOLA.TXT does not appear in the current directory;
    // "DATI.INI" is typed in upper case, and the error reports the path as typed.
    const CasoDestinazione casi[] = {
        {"existing file, No", uscita, QStringLiteral("VECCHIO.TXT"), esistente, "dati di ieri",
         chiedi(esistente, ui::mrNo), false},
        {"existing file, Yes", uscita, QStringLiteral("VECCHIO.TXT"), esistente, "dati di ieri",
         chiedi(esistente, ui::mrYes), true},
        {"new file", uscita, QStringLiteral("NUOVO.TXT"), uscita + QStringLiteral("NUOVO.TXT"), QByteArray(),
         [](ui::testing::Script& s) {
             s.expectMessage(QStringLiteral("EXPORT SU FILE TERMINATO !!!"), ui::MessageKind::Information);
         },
         true},
        {"emptied folder", QString(), QStringLiteral("PICCOLA.TXT"), QDir::current().filePath(QStringLiteral("PICCOLA.TXT")),
         QByteArray(), errore(QStringLiteral("Indicare la cartella in cui esportare il file")), false},
        {"blank name", uscita, QStringLiteral("   "), uscita + QStringLiteral("   "), QByteArray(),
         errore(QStringLiteral("Indicare il nome del file da esportare: non può essere vuoto o di soli spazi")), false},
        {"the open archive", host.filePath(QStringLiteral("dati/")), QStringLiteral("archivio.fdb"), archivio,
         leggiSePresente(archivio),
         errore(QStringLiteral("Il file %1 è un archivio aperto dal programma e non può essere sostituito").arg(archivio)),
         false},
        {"dati.ini", host.filePath(QStringLiteral("dati/")), QStringLiteral("DATI.INI"), datiIni,
         leggiSePresente(datiIni),
         errore(QStringLiteral("Il file %1 è un file di configurazione del programma: un'esportazione non può scriverlo")
                    .arg(host.filePath(QStringLiteral("dati/DATI.INI")))),
         false},
        {"the module", host.path(), QStringLiteral("libvrunda.so"), modulo, "ELF",
         errore(QStringLiteral("Il file %1 appartiene al programma: un'esportazione non può scriverlo").arg(modulo)),
         false},
        {"a report project", host.filePath(QStringLiteral("Report/")), QStringLiteral("Query.lst"), progetto,
         "[Progetto]",
         errore(QStringLiteral("Il file %1 appartiene al programma: un'esportazione non può scriverlo").arg(progetto)),
         false},
    };
    // Every case reuses the same window and query answer.
    for (const CasoDestinazione& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The old file is rewritten before each case that uses it, because the "Yes" case replaces
        // it.
        if (caso.percorso == esistente) {
            QFile file(esistente);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(caso.prima);
        }
        esporta(
            [&](output::TQIBEspForm& f) {
                f.EditPercorso->setText(caso.cartella);
                f.EditNomeFile->setText(caso.file);
                f.OKBtn->click();
            },
            [&] { caso.attese(script); });
        // Every expected message must have been shown and answered.
        EXPECT_EQ(script.pending(), 0);
        const QByteArray dopo = leggiSePresente(caso.percorso);
        // A written file starts with the header row: each field name followed by ';', then CRLF.
        if (caso.scritto)
            EXPECT_TRUE(dopo.startsWith("COD;NOME;IMPORTO;DATA;NOTE;\r\n")) << dopo.toStdString();
        else
            EXPECT_EQ(dopo, caso.prima.isNull() ? QByteArray() : caso.prima);
        // A refused case must not create a file that did not exist.
        if (caso.prima.isNull() && !caso.scritto)
            EXPECT_FALSE(QFileInfo::exists(caso.percorso));
    }
}

} // namespace
