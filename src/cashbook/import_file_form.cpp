#include "cashbook/import_file_form.h"

#include "cashbook/journal_writes.h"
#include "cashbook/statement_reader.h"
#include "db/error.h"
#include "db/transaction.h"
#include "os/format_settings.h"
#include "ui/file_dialog.h"
#include "ui/guard.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <cmath>
#include <optional>

namespace cashbook {

namespace {

// An amount of the statement ("15.00", or empty for NULL) as a parameter.
QVariant valoreImporto(const QString& importo)
{
    return importo.isEmpty() ? QVariant() : QVariant(importo.toDouble());
}

// Keeps the dialog's commands disabled while an import runs, so the events
// processed between rows cannot start a second one or close the dialog.
class ComandiBloccati {
public:
    explicit ComandiBloccati(std::initializer_list<QWidget*> comandi)
        : comandi_(comandi)
    {
        for (QWidget* comando : comandi_)
            comando->setEnabled(false);
    }
    ~ComandiBloccati()
    {
        for (QWidget* comando : comandi_)
            comando->setEnabled(true);
    }
    ComandiBloccati(const ComandiBloccati&) = delete;
    ComandiBloccati& operator=(const ComandiBloccati&) = delete;

private:
    QList<QWidget*> comandi_;
};

} // namespace

TVrunPNotaImportFileForm::TVrunPNotaImportFileForm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("VrunPNotaImportFileForm"));
    setCaption(QStringLiteral("Importa file"));
    setBorderStyle(ui::BorderStyle::Single);
    setMinMaxButtons(false); // only the system menu
    setPosition(ui::Position::ScreenCenter);
    setClientSize(286, 247);
    QueryAux1.setObjectName(QStringLiteral("QueryAux1"));

    ButtonFile = new QPushButton(QStringLiteral("File"), this);
    ButtonFile->setObjectName(QStringLiteral("ButtonFile"));
    ButtonFile->setGeometry(8, 8, 65, 25);
    EditFile = new QLineEdit(this);
    EditFile->setObjectName(QStringLiteral("EditFile"));
    EditFile->setGeometry(80, 8, 198, 25);
    ButtonConto = new QPushButton(QStringLiteral("Conto"), this);
    ButtonConto->setObjectName(QStringLiteral("ButtonConto"));
    ButtonConto->setGeometry(8, 40, 65, 25);
    ComboBoxConto = new QComboBox(this);
    ComboBoxConto->setObjectName(QStringLiteral("ComboBoxConto"));
    ComboBoxConto->setEditable(false);
    ComboBoxConto->setGeometry(80, 40, 198, 25);
    MemoImport = new QPlainTextEdit(this);
    MemoImport->setObjectName(QStringLiteral("MemoImport"));
    MemoImport->setReadOnly(true);
    MemoImport->setGeometry(8, 72, 270, 105);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setGeometry(8, 184, 270, 17);
    BitBtnImporta = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Importa"), this);
    BitBtnImporta->setObjectName(QStringLiteral("BitBtnImporta"));
    BitBtnImporta->setGeometry(56, 212, 83, 27);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Chiudi"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(148, 212, 83, 27);

    setDefaultButton(BitBtnImporta);
    setCancelButton(BitBtn2);
    setButtonResult(BitBtn2, ui::mrCancel);
    ui::connect(ButtonFile, &QPushButton::clicked, this, &TVrunPNotaImportFileForm::ButtonFileClick);
    ui::connect(BitBtnImporta, &QPushButton::clicked, this, &TVrunPNotaImportFileForm::BitBtnImportaClick);
}

TVrunPNotaImportFileForm::~TVrunPNotaImportFileForm() = default;

void TVrunPNotaImportFileForm::ButtonFileClick()
{
    const QString file = ui::openFileName(this, QString(), OpenDialogFileFilter);
    if (!file.isEmpty())
        EditFile->setText(file);
}

void TVrunPNotaImportFileForm::BitBtnImportaClick()
{
    if (importando_)
        return;
    if (EditFile->text().isEmpty()) {
        ui::messageBox(QStringLiteral("Specificare un file"), ui::MessageKind::Plain, ui::ButtonOk);
        return;
    }
    // The dialog closes with result 1 only once the import has gone through:
    // a result set while modal would close it before the rows are read.
    bool chiudi = false;
    ui::guarded([&] { chiudi = ImportaFile(EditFile->text(), ComboBoxConto->currentText()); });
    if (chiudi)
        setModalResult(ui::mrOk);
}

bool TVrunPNotaImportFileForm::ImportaFile(const QString& file, const QString& conto)
{
    QScopedValueRollback<bool> inCorso(importando_, true);
    interrompi_ = false;
    const ComandiBloccati bloccati{ButtonFile, EditFile, ButtonConto, ComboBoxConto, BitBtnImporta};
    // "Chiudi" stops a running import.
    BitBtn2->setText(QStringLiteral("Interrompi"));
    const auto chiudi = qScopeGuard([this] { BitBtn2->setText(QStringLiteral("Chiudi")); });

    registra(QStringLiteral("Analisi file in corso"));
    RigheEstratto estratto;
    try {
        estratto = leggiRigheEstratto(file);
    } catch (const ErroreFileEstratto& error) {
        const QString testo = QString::fromStdString(error.what());
        registra(testo);
        ui::messageBox(testo, ui::MessageKind::Error, ui::ButtonOk);
        return false;
    }
    const QStringList& righe = estratto.righe;
    const qsizetype totale = righe.size();
    for (const int numero : estratto.righeNonUtf8)
        registra(QStringLiteral("Attenzione: la riga %1 non è testo UTF-8 come le altre; letta come Windows-1252")
                     .arg(numero));

    registra(QStringLiteral("Inizio importazione file"));
    ProgressBar->setValue(0);
    aggiornaSchermo();

    int elaborati = 0;
    int importati = 0;
    int falliti = 0;
    int chiusi = 0;      // imported movements on or before the block date
    int rigaFermata = 0; // the line the import stopped at; 0: it read them all
    bool fermato = false;
    std::optional<QDate> blocco;
    QElapsedTimer schermo;
    schermo.start();
    // The rows and the account's balances go in together, in one commit at
    // the end: rows before a bad line or a stop are kept, a failure of the
    // commit keeps none, and a crash keeps none.
    db::Database& archivio = *QueryAux1.database();
    try {
        inScrittura(archivio, [&](db::Transaction& scrittura) {
            db::Query inserimento;
            inserimento.setDatabase(&archivio);
            inserimento.setTransaction(&scrittura);
            // The values by position, in the table's column order.
            inserimento.sql() = sqlImportaMovimento();
            inserimento.paramByName(QStringLiteral("CONTO")) = conto;
            blocco = leggiDataBlocco(archivio, scrittura, conto);
            // Line 1 is the header, whatever it holds.
            for (qsizetype i = 1; i < totale; ++i) {
                if (interrompi_) {
                    fermato = true;
                    rigaFermata = int(i + 1);
                    break;
                }
                if (righe[i].trimmed().isEmpty())
                    continue;
                const int numero = int(i + 1);
                const auto letto = leggiMovimento(righe[i], numero);
                if (const auto* errore = std::get_if<ErroreRiga>(&letto)) {
                    registra(errore->messaggio());
                    ui::messageBox(errore->messaggio(), ui::MessageKind::Error, ui::ButtonOk);
                    ++falliti;
                    rigaFermata = numero;
                    break;
                }
                const auto& movimento = std::get<MovimentoEstratto>(letto);
                inserimento.paramByName(QStringLiteral("DATA")) = movimento.data;
                inserimento.paramByName(QStringLiteral("DESCRIZIONE")) = movimento.descrizione;
                inserimento.paramByName(QStringLiteral("ENTRATA")) = valoreImporto(movimento.entrata);
                inserimento.paramByName(QStringLiteral("USCITA")) = valoreImporto(movimento.uscita);
                try {
                    inserimento.execSQL();
                    ++importati;
                    if (blocco && movimento.data <= *blocco)
                        ++chiusi;
                } catch (const db::Error& error) {
                    // Told like a line the reader refused: where, and the
                    // reason (a description too long, an amount too large).
                    // The rows before it stay.
                    const QString messaggio = ErroreRiga{numero, db::userText(error), righe[i]}.messaggio();
                    registra(messaggio);
                    ui::messageBox(messaggio, ui::MessageKind::Error, ui::ButtonOk);
                    ++falliti;
                    rigaFermata = numero;
                    break;
                }
                ++elaborati;
                if (schermo.elapsed() >= 50) {
                    ProgressBar->setValue(int(std::lround(elaborati * 100.0 / double(totale))));
                    aggiornaSchermo();
                    schermo.restart();
                }
            }
            // The account is locked only for its balances: new rows clash with
            // nobody, so another import into the same account waits for this
            // one's recalculation, not for all of its lines.
            bloccaConto(archivio, scrittura, conto);
            ricalcolaProgressivi(archivio, scrittura, conto);
        });
    } catch (const db::Error& error) {
        // Nothing went in: the rows and their balances were undone together.
        const QString messaggio = error.isLockConflict()
            ? ui::kMessaggioBlocco
            : QStringLiteral("Importazione non riuscita: %1").arg(db::userText(error));
        registra(messaggio);
        registra(QStringLiteral("Nessun record importato"));
        ui::messageBox(messaggio, ui::MessageKind::Error, ui::ButtonOk);
        return false;
    }
    ProgressBar->setValue(int(std::lround(elaborati * 100.0 / double(std::max<qsizetype>(totale, 1)))));
    if (importati > 0)
        ContoImportato = conto;
    if (fermato)
        registra(QStringLiteral("Importazione interrotta dall'utente"));
    registra(QStringLiteral("Record importati: ") + QString::number(importati));
    registra(QStringLiteral("Record falliti: ") + QString::number(falliti));
    // Closed movements get no running balance: the user learns how many
    // there are instead of finding them without one.
    QString periodoChiuso;
    if (chiusi > 0) {
        periodoChiuso = QStringLiteral("Record nel periodo chiuso (fino al %1), senza saldo progressivo: %2")
                            .arg(os::dateToText(*blocco))
                            .arg(chiusi);
        registra(periodoChiuso);
        periodoChiuso.prepend(QLatin1Char('\n'));
    }
    if (rigaFermata > 0) {
        const QString chi = fermato ? QStringLiteral(" dall'utente") : QString();
        ui::messageBox(QStringLiteral("Importazione interrotta%1 alla riga %2: record importati %3; le righe "
                                      "seguenti non sono state lette")
                               .arg(chi)
                               .arg(rigaFermata)
                               .arg(importati)
                           + periodoChiuso,
                       ui::MessageKind::Warning, ui::ButtonOk);
        return false;
    }
    ui::messageBox(QStringLiteral("Importazione completata") + periodoChiuso, ui::MessageKind::Information, ui::ButtonOk);
    return true;
}

void TVrunPNotaImportFileForm::formClose(ui::CloseAction& action)
{
    // While an import runs, closing asks it to stop; the dialog stays with
    // its log.
    if (importando_) {
        interrompi_ = true;
        action = ui::CloseAction::None;
    }
}

void TVrunPNotaImportFileForm::registra(const QString& riga)
{
    MemoImport->appendPlainText(riga);
}

void TVrunPNotaImportFileForm::aggiornaSchermo()
{
    // Paints the log and the progress, and lets the stop button through;
    // every other command is disabled while the import runs.
    QCoreApplication::processEvents();
}

} // namespace cashbook
