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
    // Appends the file's movements to the account's journal, committing
    // (retaining) after each row; returns true when no row failed. A failed
    // insert, a line that cannot be read or a file that cannot be opened
    // stops the import; the rows committed before stay.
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
};

} // namespace cashbook
