// The answer's handlers of the query tool window: its keys, the record
// view, the record count, the font and the copied SQL.
#include "query/iblquery_form.h"

#include "db/field.h"
#include "db/number_format.h"
#include "query/ibfquer_form.h"
#include "query/record_view.h"
#include "ui/db_grid.h"
#include "ui/font_dialog.h"
#include "ui/message_box.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>

namespace query {

// --- answer ------------------------------------------------------------------------------

void TIBLQueryForm::NascondiColonna()
{
    StampaAggiornata = false;
    db::DataSet* risposta = Risposta();
    if (VistaRecord || !risposta->active())
        return;
    int visibili = 0;
    for (int i = 0; i < DBGrid2->columnCount(); ++i)
        visibili += DBGrid2->column(i)->visible() ? 1 : 0;
    db::Field* campo = DBGrid2->selectedField();
    if (visibili <= 1 || !campo)
        return;
    const int nascosta = DBGrid2->selectedIndex();
    campo->setVisible(false);
    if (ui::GridColumn* colonna = DBGrid2->column(nascosta))
        colonna->setVisible(false);
    // The cursor leaves the hidden column for the next visible one (the
    // previous one at the right end): from a hidden column the arrow keys
    // would not move and F3 and F5 would act on what is no longer shown.
    const auto visibile = [this](int i) { return DBGrid2->column(i) && DBGrid2->column(i)->visible(); };
    int vicina = -1;
    for (int i = nascosta + 1; i < DBGrid2->columnCount() && vicina < 0; ++i)
        vicina = visibile(i) ? i : -1;
    for (int i = nascosta - 1; i >= 0 && vicina < 0; --i)
        vicina = visibile(i) ? i : -1;
    if (vicina >= 0)
        DBGrid2->setSelectedIndex(vicina);
}

void TIBLQueryForm::AspettoBase()
{
    StampaAggiornata = false;
    db::DataSet* risposta = Risposta();
    if (VistaRecord || !risposta->active())
        return;
    risposta->close();
    aspettoBaseCampi(*risposta);
    risposta->open();
    titoliRisposta();
}

void TIBLQueryForm::aspettoBaseCampi(db::DataSet& risposta)
{
    // Reopening on the same columns keeps the fields and what was done to
    // them: the base look is every field visible, in its stored order, with
    // its own label and width.
    for (int numero = 0; numero < risposta.fieldCount(); ++numero) {
        db::Field* campo = risposta.fieldByNumber(numero);
        campo->setVisible(true);
        campo->setDisplayLabel(QString());
        campo->setDisplayWidth(-1);
        risposta.moveField(campo, numero);
    }
}

void TIBLQueryForm::RaggruppaCifre()
{
    StampaAggiornata = false;
    db::Field* campo = VistaRecord ? nullptr : DBGrid2->selectedField();
    if (!campo)
        return;
    const int attuale = Generatore->Codici.Raggruppamento(campo->fieldNo());
    Generatore->Codici.SettaRaggruppamento(campo->fieldNo(), (attuale + 1) % 3);
    DBGrid2->viewport()->update();
}

void TIBLQueryForm::spostaPulsantiVista(bool vista)
{
    ButtonStampa->move(vista ? 419 : 278, 4);
    ButtonCappotta->move(vista ? 393 : 31, 4);
    ButtonFont->move(vista ? 368 : 6, 4);
}

void TIBLQueryForm::MostraUnRecord(bool mostra)
{
    db::DataSet* risposta = Risposta();
    if (mostra) {
        if (!risposta->active() || risposta->isEmpty())
            return;
        int larghezza = 0;
        const QList<RigaRecord> righe = RigheVistaRecord(*risposta, Generatore->Codici, larghezza);
        TabRecTmp.close();
        TabRecTmp.open();
        for (const RigaRecord& riga : righe) {
            TabRecTmp.append();
            TabRecTmp.fieldByName(QStringLiteral("NomeCampo"))->setAsString(riga.nomeCampo.left(27));
            TabRecTmp.fieldByName(QStringLiteral("Dato"))->setAsString(riga.dato);
            TabRecTmp.post();
        }
        TabRecTmp.first();
        LarghezzaDato = larghezza;
        VistaRecord = true;
        mostraRisposta(&TabRecTmp);
    } else {
        VistaRecord = false;
        mostraRisposta(risposta);
    }
    for (QPushButton* button : {ButtonSomma, ButtonOrdina, ButtonEsporta, ButtonGrafico, ButtonRitornaQuery}) {
        button->setVisible(!mostra);
        button->setEnabled(!mostra && !Panel2->isHidden());
    }
    mostraSuggerimentiRisposta(!mostra && !Panel2->isHidden());
    ButtonChiudi1->setVisible(mostra);
    ButtonChiudi1->setEnabled(mostra);
    spostaPulsantiVista(mostra);
    larghezzaDato();
}

void TIBLQueryForm::ScegliFont()
{
    bool scelto = false;
    const QFont carattere = ui::chooseFont(this, DBGrid2->font(), &scelto);
    if (!scelto)
        return;
    StampaAggiornata = false;
    DBGrid2->setFont(carattere);
    DBGrid2->horizontalHeader()->setFont(carattere);
}

void TIBLQueryForm::NumeroRecord()
{
    db::DataSet* risposta = Risposta();
    if (!risposta->active())
        return;
    risposta->fetchAll();
    const QString numero = db::formatNumber(QStringLiteral("#,##0"), static_cast<double>(risposta->recordCount()));
    ui::messageBox(QStringLiteral("Numero record presenti: ") + numero, ui::MessageKind::Information);
}

void TIBLQueryForm::CopiaSqlNelClipboard()
{
    if (inRisposta())
        return;
    postaModifiche();
    Generatore->ModoClipboard = true;
    // Closing the tool frees the generator; the copy may end by that close.
    const auto fine = qScopeGuard([this] {
        if (Generatore)
            Generatore->ModoClipboard = false;
    });
    if (!Generatore->EseguiInterrogazione(TabIntTmp, nomeTabellaPrincipale(),
                                          TabRispTmp, Affiancata))
        return;
    if (Generatore->ShowModal() == ui::mrOk)
        ui::messageBox(QStringLiteral("Script SQL copiato!"), ui::MessageKind::Information);
}

} // namespace query
