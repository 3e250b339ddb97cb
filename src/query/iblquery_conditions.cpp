// The condition grid's handlers of the query tool window.
#include "query/iblquery_form.h"

#include "db/field.h"
#include "environment/edit_data.h"
#include "query/condition_builders.h"
#include "query/condition_write.h"
#include "query/edit_cond_form.h"
#include "query/ibfquer_form.h"
#include "query/orvdata_form.h"
#include "query/orvin1_form.h"
#include "query/range_form.h"
#include "ui/db_grid.h"
#include "ui/message_box.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace query {

namespace {

const QString kQueryBloccata = QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!");

} // namespace

// --- condition grid ------------------------------------------------------------------------

void TIBLQueryForm::postaModifiche()
{
    DBGrid1->commitEditor();
    if (TabIntTmp.state() == db::DataSet::State::Edit || TabIntTmp.state() == db::DataSet::State::Insert)
        TabIntTmp.post();
}

void TIBLQueryForm::SelezionaRigaInt()
{
    // What the user typed in the cell counts before the key acts on it.
    DBGrid1->commitEditor();
    if (Bloccata || TabIntTmp.isEmpty())
        return;
    const int mostra = TabIntTmp.Mostra()->asInteger();
    if (mostra != CampoNascosto && mostra != CampoMostrato)
        return;
    TTabIntTmp::Scrittura scrittura(TabIntTmp);
    TabIntTmp.edit();
    TabIntTmp.Mostra()->setAsInteger(mostra == CampoMostrato ? CampoNascosto : CampoMostrato);
    TabIntTmp.post();
}

void TIBLQueryForm::SelezionaTutto(bool seleziona)
{
    if (Bloccata) {
        ui::messageBox(kQueryBloccata, ui::MessageKind::Warning);
        return;
    }
    postaModifiche();
    const int da = seleziona ? CampoNascosto : CampoMostrato;
    const int a = seleziona ? CampoMostrato : CampoNascosto;
    const db::Bookmark segno = TabIntTmp.bookmark();
    {
        TTabIntTmp::Scrittura scrittura(TabIntTmp);
        TabIntTmp.disableControls();
        const auto riabilita = qScopeGuard([this] { TabIntTmp.enableControls(); });
        for (TabIntTmp.first(); !TabIntTmp.eof(); TabIntTmp.next()) {
            if (TabIntTmp.Mostra()->asInteger() != da)
                continue;
            TabIntTmp.edit();
            TabIntTmp.Mostra()->setAsInteger(a);
            TabIntTmp.post();
        }
    }
    if (seleziona && TabIntTmp.bookmarkValid(segno))
        TabIntTmp.gotoBookmark(segno);
    else
        TabIntTmp.first();
}

void TIBLQueryForm::MettiParentesi()
{
    // What the user typed in the cell counts before the key acts on it.
    DBGrid1->commitEditor();
    if (TabIntTmp.isEmpty() || !RigaCampo(TabIntTmp.Mostra()->asInteger()))
        return;
    const EsitoParentesi esito = parentesi(TabIntTmp.Condizione()->asString());
    if (!TabIntTmp.edit())
        return;
    TabIntTmp.Condizione()->setAsString(esito.condizione);
    if (esito.editaCella)
        editaCondizione();
}

void TIBLQueryForm::editaCondizione()
{
    // The user goes on typing in the condition cell of the current row.
    const int colonna = TabIntTmp.Condizione()->index();
    const QModelIndex cella = DBGrid1->model()->index(DBGrid1->currentIndex().row(), colonna);
    if (!cella.isValid())
        return;
    DBGrid1->setCurrentIndex(cella);
    DBGrid1->edit(cella);
}

void TIBLQueryForm::InserisciNomeCampo()
{
    // What the user typed in the cell counts before the key acts on it.
    DBGrid1->commitEditor();
    if (TabIntTmp.isEmpty() || !RigaCampo(TabIntTmp.Mostra()->asInteger()))
        return;
    const QString nome = TabIntTmp.Nome()->asString();
    const QString condizione = TabIntTmp.Condizione()->asString();
    if (TabIntTmp.edit())
        TabIntTmp.Condizione()->setAsString(condizione + nome);
}

void TIBLQueryForm::InserisciRange()
{
    // What the user typed in the cell counts before the key acts on it.
    DBGrid1->commitEditor();
    if (TabIntTmp.isEmpty() || !RigaCampo(TabIntTmp.Mostra()->asInteger()))
        return;
    const QString nome = TabIntTmp.Nome()->asString();
    const db::FieldType tipo = Generatore->DeterminaTipoCampo(nome);
    TRangeForm dialogo(this);
    dialogo.Modo = modoRange(tipo);
    dialogo.TipoCampo = tipo;
    dialogo.ShowModal();
    if (dialogo.Scelta != 1)
        return;
    const std::optional<QString> condizione =
        condizioneRange(nome, tipo, {dialogo.EditData1->text(), dialogo.EditData2->text(), dialogo.Edit1->text(),
                                     dialogo.Edit2->text()});
    if (condizione)
        ScriviCondizione(TabIntTmp, *condizione);
}

void TIBLQueryForm::InserisciValore()
{
    // What the user typed in the cell counts before the key acts on it.
    DBGrid1->commitEditor();
    if (TabIntTmp.isEmpty() || !RigaCampo(TabIntTmp.Mostra()->asInteger()))
        return;
    const QString nome = TabIntTmp.Nome()->asString();
    const db::FieldType tipo = Generatore->DeterminaTipoCampo(nome);
    QString valore;
    if (tipoData(tipo)) {
        TOrvDataForm dialogo(this);
        dialogo.EditData1->clear();
        dialogo.ShowModal();
        if (dialogo.Scelta != 1)
            return;
        valore = dialogo.EditData1->text();
    } else {
        TOrvIn1Form dialogo(this);
        dialogo.TipoCampo = tipo;
        dialogo.Edit1->clear();
        dialogo.ShowModal();
        if (dialogo.Scelta != 1)
            return;
        valore = dialogo.Edit1->text();
    }
    if (const std::optional<QString> condizione = condizioneValore(nome, tipo, valore))
        ScriviCondizione(TabIntTmp, *condizione);
}

void TIBLQueryForm::EditorCondizione()
{
    // What the user typed in the cell counts before the key acts on it.
    DBGrid1->commitEditor();
    if (Bloccata || TabIntTmp.isEmpty())
        return;
    TEditCondForm dialogo(this);
    dialogo.Memo1->setPlainText(TabIntTmp.Condizione()->asString());
    dialogo.ShowModal();
    if (dialogo.Scelta != 1)
        return;
    // A structure row refuses the edit on its own, without a word.
    if (ScriviCondizione(TabIntTmp, togliACapo(dialogo.Memo1->toPlainText())))
        TabIntTmp.post();
}

} // namespace query
