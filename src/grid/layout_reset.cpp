#include "grid/layout_reset.h"

#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "grid/avkvxgr_form.h"
#include "grid/layout_store.h"
#include "grid/pzevazaz_form.h"
#include "grid/zevazaz.h"

#include <QScopedValueRollback>

namespace grid {

namespace {

// Shows the source's data again without the stored layout.
void mostraDiNuovo(TZEVAzaz& grid)
{
    db::DataSet* dataSet = grid.SorgenteDati();
    if (!dataSet)
        return;
    if (grid.TipoTabella == kDatiQuery) {
        if (auto* query = qobject_cast<db::Query*>(dataSet)) {
            // The search goes too, before the reopen: a host that rebuilds
            // the SQL while the query opens appends the condition it finds.
            grid.CondizioneRicerca.clear();
            query->close();
            query->sql() = grid.SQLIniziale;
            query->open();
        }
    } else if (grid.TipoTabella == kDatiTabella) {
        dataSet->close();
        dataSet->open();
    }
    // Memory data has nothing to go back to: closing it would lose the
    // rows, so it keeps showing what it shows.
}

} // namespace

void AzzeraAspetto(TZEVAzaz& grid, TPZEVAzazForm& form)
{
    {
        TAvKVXGrForm avviso(&form);
        avviso.ShowModal();
        if (avviso.Scelta != 1)
            return;
    }
    QScopedValueRollback<bool> azzeramento(grid.AzzeramentoAspetto, true);

    form.IBQuery1.close();
    if (form.IBTransaction1.inTransaction())
        form.IBTransaction1.rollback();

    if (db::Database* database = grid.databaseImpostazioni())
        cancellaAspetto(*database, grid.TabellaAspettoGriglia, grid.identita());
    mostraDiNuovo(grid);
    grid.SalvaAspettoGriglia();
    form.CaricaGriglia();
}

} // namespace grid
