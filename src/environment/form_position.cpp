/*
 * Saves and restores a window's left, top, width and height. They are kept as one row of STOPOS1
 * per user, situation and project, through the shared row helpers.
 */
#include "environment/form_position.h"

#include "environment/position_row.h"
#include "ui/form.h"

namespace environment {

namespace {

const QString kTabella = QStringLiteral("STOPOS1");

} // namespace

void SalvaPosizioneForm(ui::Form& form, int utente, int situazione, db::Database& database, int progetto)
{
    ScriviRigaPosizione(database, kTabella, {utente, situazione, progetto},
                        {{QStringLiteral("PosX"), form.left()},
                         {QStringLiteral("PosY"), form.top()},
                         {QStringLiteral("DimX"), form.formWidth()},
                         {QStringLiteral("DimY"), form.formHeight()}});
}

void CaricaPosizioneForm(ui::Form& form, int utente, int situazione, db::Database& database, int progetto)
{
    const auto valori = LeggiRigaPosizione(database, kTabella, {utente, situazione, progetto},
                                           {QStringLiteral("PosX"), QStringLiteral("PosY"), QStringLiteral("DimX"),
                                            QStringLiteral("DimY")});
    if (!valori)
        return;
    // The values come back in the order they were asked for: PosX, PosY, DimX, then DimY.
    form.setLeft(valori->at(0).second);
    form.setTop(valori->at(1).second);
    form.setFormWidth(valori->at(2).second);
    form.setFormHeight(valori->at(3).second);
}

} // namespace environment
