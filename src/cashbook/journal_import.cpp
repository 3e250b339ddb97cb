// The browse frame's "Importa file": the import dialog on the archive, then
// the running balance and the journal refreshed whatever happened in it.
#include "cashbook/import_file_form.h"
#include "cashbook/vrunpnota_form.h"
#include "db/field.h"

#include <QComboBox>
#include <memory>

namespace cashbook {

void TVrunPNotaForm::VrunPNotaEdit1Frame1ButtonImportFileClick()
{
    try {
        auto dialogo = std::make_unique<TVrunPNotaImportFileForm>(this);
        dialogo->QueryAux1.setDatabase(&env().IBDatabase1);
        dialogo->QueryAux1.setTransaction(&env().IBTransaction1);
        db::Query& conti = dialogo->QueryAux1;
        conti.close();
        conti.sql() = {QStringLiteral("SELECT CODICE FROM VRUNCONTI ORDER BY CODICE")};
        conti.open();
        for (conti.first(); !conti.eof(); conti.next())
            dialogo->ComboBoxConto->addItem(conti.fieldByName(QStringLiteral("CODICE"))->asString());
        conti.close();
        dialogo->ComboBoxConto->setCurrentIndex(dialogo->ComboBoxConto->findText(ContoCorrente, Qt::MatchExactly));
        dialogo->ShowModal();
    } catch (const std::exception& error) {
        ui::showException(error);
    }
    try {
        CalcolaProressivi(ContoCorrente);
        SettaggioInterfaccia(0);
    } catch (const std::exception& error) {
        ui::showException(error);
    }
}

} // namespace cashbook
