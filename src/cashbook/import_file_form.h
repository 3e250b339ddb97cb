#pragma once
// The dialog that appends the movements of a statement file (comma-separated
// text) to the journal of a chosen account.
#include "db/query.h"
#include "ui/form.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace cashbook {

class TVrunPNotaImportFileForm : public ui::Form {
    Q_OBJECT
public:
    explicit TVrunPNotaImportFileForm(QWidget* owner);
    ~TVrunPNotaImportFileForm() override;

    QPushButton* ButtonFile = nullptr;
    QLineEdit* EditFile = nullptr;
    QPushButton* ButtonConto = nullptr;
    QComboBox* ComboBoxConto = nullptr;
    QPlainTextEdit* MemoImport = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BitBtnImporta = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // The filter of the open-file dialog.
    const QString OpenDialogFileFilter = QStringLiteral("File csv (*.csv)");
    // Bound by the caller to the archive and its shared transaction.
    db::Query QueryAux1;

    void ButtonFileClick();
    void BitBtnImportaClick();
    // Appends the file's movements to the account's journal and recomputes
    // its balances, all committed together at the end; returns true when the
    // whole file was read ("Importazione completata"). A failed insert or a
    // line that cannot be read stops the import, and so does "Chiudi" (shown
    // as "Interrompi" meanwhile); the rows before are kept and a warning
    // tells the line it stopped at and how many went in. Movements on or
    // before the account's block date get no balance, and are counted. A
    // file that cannot be opened, or a commit that fails, imports nothing.
    bool ImportaFile(const QString& file, const QString& conto);

    bool importazioneInCorso() const { return importando_; }
    // The account that received rows in this dialog (empty: none), whose
    // balances the caller recalculates.
    QString ContoImportato;

protected:
    void formClose(ui::CloseAction& action) override;

private:
    void registra(const QString& riga);
    void aggiornaSchermo();

    bool importando_ = false;
    bool interrompi_ = false; // the user asked a running import to stop
};

} // namespace cashbook
