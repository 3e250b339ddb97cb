#include "cashbook/import_file_form.h"

#include "cashbook/statement_reader.h"
#include "db/sql_text.h"
#include "db/transaction.h"
#include "ui/file_dialog.h"
#include "ui/guard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <cmath>

namespace cashbook {

namespace {

// An amount as the INSERT writes it: quoted, or NULL.
QString valoreSQL(const QString& importo)
{
    return importo.isEmpty() ? QStringLiteral("NULL") : db::sqlQuoted(importo);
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
    // Only the system menu: no minimise or maximise buttons.
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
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
    const ComandiBloccati bloccati{ButtonFile, EditFile, ButtonConto, ComboBoxConto, BitBtnImporta, BitBtn2};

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
    // Line 1 is the header, whatever it holds.
    for (qsizetype i = 1; i < totale && falliti == 0; ++i) {
        if (righe[i].trimmed().isEmpty())
            continue;
        const int numero = int(i + 1);
        const auto letto = leggiMovimento(righe[i], numero);
        if (const auto* errore = std::get_if<ErroreRiga>(&letto)) {
            registra(errore->messaggio());
            ui::messageBox(errore->messaggio(), ui::MessageKind::Error, ui::ButtonOk);
            ++falliti;
            break;
        }
        const auto& movimento = std::get<MovimentoEstratto>(letto);
        QueryAux1.close();
        QueryAux1.sql() = {QStringLiteral("INSERT INTO VRUNPNOTA VALUES("),
                           QStringLiteral("GEN_ID(IDVRUNPNOTACOUNTER,1),'") + db::sqlEscape(conto) + QStringLiteral("',")
                               + QLatin1Char('\'') + movimento.data.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("',")
                               + QLatin1Char('\'') + db::sqlEscape(movimento.descrizione) + QStringLiteral("',")
                               + valoreSQL(movimento.entrata) + QLatin1Char(',') + valoreSQL(movimento.uscita)
                               + QStringLiteral(",'0')")};
        try {
            QueryAux1.execSQL();
            ++importati;
            ContoImportato = conto;
        } catch (const std::exception& error) {
            // Told like a line the reader refused: where, and the engine's
            // reason (a description too long, an amount too large).
            const QString motivo = QString::fromUtf8(error.what()).simplified();
            const QString messaggio = ErroreRiga{numero, motivo, righe[i]}.messaggio();
            registra(messaggio);
            ui::messageBox(messaggio, ui::MessageKind::Error, ui::ButtonOk);
            ++falliti;
        }
        // Also after a failure: the rows before it stay.
        try {
            if (db::Transaction* transazione = QueryAux1.transaction())
                transazione->commitRetaining();
        } catch (const std::exception& error) {
            registra(QStringLiteral("Errore interno: ") + QString::fromStdString(error.what()));
            ++falliti;
        }
        ++elaborati;
        ProgressBar->setValue(int(std::lround(elaborati * 100.0 / double(totale))));
        aggiornaSchermo();
    }

    registra(QStringLiteral("Record importati: ") + QString::number(importati));
    registra(QStringLiteral("Record falliti: ") + QString::number(falliti));
    ui::messageBox(QStringLiteral("Importazione completata"), ui::MessageKind::Information, ui::ButtonOk);
    return falliti == 0;
}

void TVrunPNotaImportFileForm::formClose(ui::CloseAction& action)
{
    if (importando_)
        action = ui::CloseAction::None;
}

void TVrunPNotaImportFileForm::registra(const QString& riga)
{
    MemoImport->appendPlainText(riga);
}

void TVrunPNotaImportFileForm::aggiornaSchermo()
{
    // Paints the log and the progress; the user's input waits for the end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace cashbook
