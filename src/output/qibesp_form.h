#pragma once
// TQIBEspForm ("Esporta - Ditta: ..."), the export dialog of the query
// answer: the target (text file, table in the archive, .xls or .xlsx
// workbook), the file or table name, the folder, the separator and the
// switches, and the spreadsheet program and preset workbook. It remembers
// its folders and switches in the parameter store; Cancel stores nothing.
// Result: 1 after "OK", 2 after Cancel, 8 after "Apri Excel", 0 when closed
// any other way.
#include "output/export_parameters.h"
#include "ui/form.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace environment { class TTabXForm; }
namespace ui { class RadioGroup; }

namespace output {

inline constexpr ui::ModalResult kRisultatoApriExcel = static_cast<ui::ModalResult>(8);

class TQIBEspForm : public ui::Form {
    Q_OBJECT
public:
    // ambiente may be null (then the INI file keeps the parameters);
    // separatore and nomeFile are read now and written back at "OK" and
    // "Apri Excel" (the name as the full path: folder followed by name).
    TQIBEspForm(QWidget* owner, environment::TTabXForm* ambiente, const QString& ditta, QString& separatore,
                QString& nomeFile);
    ~TQIBEspForm() override;

    QString Ditta;
    // "Testo", "IB", "Excel" or "ExcelX", set at "OK" and "Apri Excel".
    QString TipoExport;
    bool StampaMemoEstesi = false;

    QPushButton* ButtonNomeFile = nullptr;
    QLineEdit* EditNomeFile = nullptr;
    QPushButton* ButtonPercorso = nullptr;
    QLineEdit* EditPercorso = nullptr;
    QPushButton* ButtonEsegExcel = nullptr;
    QLineEdit* EditEseguibileExcel = nullptr;
    QPushButton* ButtonExcelPreimpostato = nullptr;
    QLineEdit* EditExcelPreimpostato = nullptr;
    QPushButton* ButtonSeparatore = nullptr;
    QLineEdit* EditSeparatore = nullptr;
    QCheckBox* ButtonLunghezzaFissa = nullptr;
    QCheckBox* CheckStampaMemoEstesi = nullptr;
    ui::RadioGroup* EditTipoExport = nullptr;
    QPushButton* BitBtnApriExcel = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void EditTipoExportClick();
    void ButtonLunghezzaFissaClick();
    void ButtonPercorsoClick();
    void ButtonEsegExcelClick();
    void ButtonExcelPreimpostatoClick();
    void OKBtnClick();
    void BitBtnApriExcelClick();

protected:
    void formActivate() override;

private:
    void creaControlli();
    void mettiNome(const QString& nome);
    void caricaParametri();
    void restituisci(ui::ModalResult risultato);

    ParametriEsportazione parametri_;
    QString& separatore_;
    QString& nomeFile_;
    // The name as it stood when the dialog was last activated: the text and
    // workbook targets start again from it.
    QString nomeRicordato_;
};

} // namespace output
