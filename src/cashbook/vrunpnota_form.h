#pragma once
// The cash journal: the company's cash accounts and, for the chosen
// account, its journal of movements with the running balance.
#include "cashbook/module_window.h"
#include "db/query.h"
#include "ui/data_source.h"
#include "ui/page_control.h"

#include <QDate>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace grid { class TZEVAzaz; }

namespace cashbook {

class TVrunPNotaEdit1Frame;
class TVrunPNotaEdit2Frame;

class TVrunPNotaForm : public ModuleWindow {
    Q_OBJECT
public:
    TVrunPNotaForm(QWidget* owner, CellaAmbiente* ambiente);
    ~TVrunPNotaForm() override;

    // What the journal page is doing: browsing, or editing a new or an
    // existing movement in the edit frame.
    enum ModoMovimento : int { kConsultazione = 0, kNuovoMovimento = 1, kModificaMovimento = 2 };
    ModoMovimento ModoEdit = kConsultazione;
    QString ContoCorrente;

    ui::PageControl* PageControlmain = nullptr;
    QWidget* TabSheetConti = nullptr;
    QWidget* TabSheetPNota = nullptr;
    grid::TZEVAzaz* GridConti = nullptr;
    QPushButton* ButtonGestisciConto = nullptr;
    QPushButton* ButtonClose = nullptr;
    QLabel* LabelCurrConto = nullptr;
    grid::TZEVAzaz* GridPNota = nullptr;
    QStackedWidget* NotebookPNota = nullptr;
    TVrunPNotaEdit1Frame* VrunPNotaEdit1Frame1;
    TVrunPNotaEdit2Frame* VrunPNotaEdit2Frame1;
    ui::DataSource* DataSourceConti = nullptr;
    ui::DataSource* DataSourcePNota = nullptr;
    db::Query QueryAux1;
    db::Query QueryAux2;
    db::Query QueryConti;
    db::Query QueryPNota;

    void SettaggioInterfaccia(ModoMovimento modo);
    QString ValoreTabX(const QString& nome, bool perUtente);
    // Day/month/year as year-month-day; empty with fewer than three parts.
    static QString ReturnSQLDate(const QString& data);

    // Handlers, public so automation and tests can drive them as a user would.
    void ButtonGestisciContoClick();
    void GridContiDblClick();
    void ButtonCloseClick();
    void VrunPNotaEdit1Frame1ButtonChiudiClick();
    void VrunPNotaEdit1Frame1ButtonNuovoClick() { SettaggioInterfaccia(kNuovoMovimento); }
    void VrunPNotaEdit1Frame1ButtonEditXClick() { SettaggioInterfaccia(kModificaMovimento); }
    void VrunPNotaEdit1Frame1ButtonEliminaClick();
    void VrunPNotaEdit1Frame1ButtonImportFileClick();
    void VrunPNotaEdit2Frame1ButtonMemorizzaClick();
    void VrunPNotaEdit2Frame1ButtonAnnulaClick();
    // Recomputes the running balance of an account's open movements, in a
    // write transaction of its own.
    void CalcolaProressivi(const QString& conto);
    // The user may not change page through the tabs or the keyboard.
    bool PageControlmainChanging() const { return false; }

protected:
    void formKeyUp(int& key, Qt::KeyboardModifiers modifiers) override;
    void chiudiDati() override;

private:
    void Inizializzazione();
    void creaComponenti();
    void QueryContiBeforeOpen();
    void QueryContiBeforeClose();
    void QueryPNotaBeforeOpen();
    void QueryPNotaBeforeClose();
    void QueryPNotaAfterOpen();
    void mostraPagina(QWidget* page);
    void collegaModifica();
    void modoNuovo();
    void modoModifica();
    // A movement is an income or an expense: typing into one amount clears
    // and disables the other, emptying it enables the other again.
    void regolaImporti(QLineEdit* importo, QLineEdit* altro);
    // The amounts as loaded: a filled one disables an empty other; both
    // filled stay as they are.
    void abilitaImporti();

    // Both amounts of a movement loaded with an income and an expense,
    // until the user changes one.
    std::optional<std::pair<QString, QString>> importiCaricati_;
    // The date of the movement being edited, as it is in the archive.
    std::optional<QDate> dataCaricata_;
    // Focuses a field the store refused, its text selected for retyping.
    void riprendiCampo(QLineEdit* campo);
    // True to store a movement dated `data`: at once after its account's
    // block date, otherwise when the user confirms a movement entering the
    // closed period, where it has no running balance.
    bool confermaPeriodoChiuso(const QDate& data);
};

} // namespace cashbook
