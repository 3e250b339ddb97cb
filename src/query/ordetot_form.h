#pragma once
// TOrdETotForm ("Ordinamento e Totali"), behind "&Ord./Tot." of the query
// answer: the sort keys of the answer in order, their direction, and the
// numeric columns totalled at the end of a printed report. "&Aggiorna"
// rewrites the D, PP and T digits of the column codes (G stays); applying
// the new sort to the answer is OrdinaETotali's work (answer_sort.h holds
// the logic).
#include "ui/form.h"

#include <QString>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace db { class DataSet; }

namespace query {

class CodiciColonna;
class TIBLQueryForm;

extern const QString kTroppiCampiInChiave;

class TOrdETotForm : public ui::Form {
    Q_OBJECT
public:
    // risposta (open) and codici must outlive the dialog. Only the first
    // campiOrdinabili fields (by field number) can be sort keys: a work
    // table's computed columns follow the answer's and have no place in its
    // ORDER BY; -1 = every field.
    TOrdETotForm(QWidget* owner, db::DataSet* risposta, CodiciColonna* codici, const QString& ditta,
                 int campiOrdinabili = -1);
    ~TOrdETotForm() override;

    QString Ditta;
    // "CRESCENTE" or "DECRESCENTE".
    QString Criterio;
    // 1 after "&Aggiorna" wrote the codes, 2 after "Ch&iudi".
    int Scelta = 2;

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr; // "Campi disponibili:"
    QGroupBox* GroupBox1 = nullptr;  // "Chiave di ordinamento:"
    QLabel* Label2 = nullptr;
    QListWidget* ListBox2 = nullptr; // "Chiave:"
    QGroupBox* RadioGroup1 = nullptr; // "Criterio di ordinamento:"
    QRadioButton* RadioCrescente = nullptr;
    QRadioButton* RadioDecrescente = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* ListBox3 = nullptr; // "Campi numerici:"
    QGroupBox* GroupBox2 = nullptr;  // "Campi con totali alla fine:"
    QLabel* Label4 = nullptr;
    QListWidget* ListBox4 = nullptr; // "Campi con totali:"
    QPushButton* ButtonAggiorna = nullptr;
    QPushButton* ButtonChiudi = nullptr;

    // A double click on a list moves its selected field to the end of the
    // list it pairs with; nothing without a selection. "Chiave:" takes at
    // most MassimoChiavi fields: one more is refused with
    // kTroppiCampiInChiave.
    void ListBox1DblClick();
    void ListBox2DblClick();
    void ListBox3DblClick();
    void ListBox4DblClick();
    void ButtonAggiornaClick();
    void ButtonChiudiClick();

    // The field numbers a list shows, top to bottom.
    static QList<int> CampiDi(const QListWidget& lista);

private:
    void creaControlli();
    void riempiListe(int campiOrdinabili);
    void aggiungi(QListWidget* lista, int campo);
    void sposta(QListWidget* da, QListWidget* a);

    db::DataSet* risposta_;
    CodiciColonna* codici_;
};

// "&Ord./Tot." of the query tool: keeps the answer's layout in TabAspRTmp,
// runs the dialog in the tool's font and, after "&Aggiorna", sorts the
// shown answer by the new keys (or removes the sort when none is left).
// In every case the answer's widths, labels, visibility and positions are
// given back from TabAspRTmp and the answer grid shows them. True when the
// dialog was closed with "&Aggiorna". tabellaPrincipale is the tool's main
// table, from which an answer shown through a work table is selected again. A database error while sorting is
// told in an error box; the answer stays as it was.
bool OrdinaETotali(TIBLQueryForm& form, const QString& tabellaPrincipale);

} // namespace query
