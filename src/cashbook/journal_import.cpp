// The browse frame's "Importa file": the import dialog on the archive, then
// the running balance and the journal refreshed whatever happened in it.
#include "cashbook/import_file_form.h"
#include "cashbook/journal_sql.h"
#include "cashbook/vrunpnota_form.h"
#include "db/field.h"
#include "ui/guard.h"

#include <QComboBox>
#include <memory>

namespace cashbook {

void TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonImportFileClick()
{
    QString importato;
    try {
        auto dialogo = std::make_unique<TVrunPNotaImportFileForm>(this);
        dialogo->QueryAux1.setDatabase(&env().IBDatabase1);
        dialogo->QueryAux1.setTransaction(&env().IBTransaction1);
        db::Query& conti = dialogo->QueryAux1;
        conti.close();
        conti.sql() = sqlCodiciConti();
        conti.open();
        for (conti.first(); !conti.eof(); conti.next())
            dialogo->ComboBoxConto->addItem(conti.fieldByName(QStringLiteral("CODICE"))->asString());
        conti.close();
        dialogo->ComboBoxConto->setCurrentIndex(dialogo->ComboBoxConto->findText(ContoCorrente, Qt::MatchExactly));
        dialogo->ShowModal();
        importato = dialogo->ContoImportato;
    } catch (const std::exception& error) {
        ui::showException(error);
    }
    // The import recalculated the account it filled in its own transaction;
    // the account shown is recalculated here only when the import did not.
    ui::guarded([&] {
        if (importato != ContoCorrente)
            CalcolaProressivi(ContoCorrente);
        SettaggioInterfaccia(kConsultazione);
    });
}

} // namespace cashbook
