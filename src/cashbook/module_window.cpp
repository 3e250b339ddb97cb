#include "cashbook/module_window.h"

#include "environment/form_position.h"

namespace cashbook {

ModuleWindow::ModuleWindow(QWidget* owner, CellaAmbiente* ambiente, int situazione)
    : ui::Form(owner)
    , Ambiente(ambiente)
    , situazione_(situazione)
{
}

ModuleWindow::~ModuleWindow()
{
    delete CellaForm;
}

void ModuleWindow::CaricaPosizione()
{
    environment::CaricaPosizioneForm(*this, env().GetNumUser(), situazione_, env().IBDatabase1, 508);
}

void ModuleWindow::formClose(ui::CloseAction& action)
{
    if (!Ambiente)
        return;
    try {
        if (env().IBDatabase1.connected())
            environment::SalvaPosizioneForm(*this, env().GetNumUser(), situazione_, env().IBDatabase1, 508);
    } catch (const std::exception& error) {
        // Losing the position must not keep the user from closing the window.
        ui::showException(error);
    }
    if (PossiedeAmbiente && action != ui::CloseAction::None) {
        chiudiDati();
        delete *Ambiente;
        delete Ambiente;
        Ambiente = nullptr;
        PossiedeAmbiente = false;
        action = ui::CloseAction::Free;
    }
}

} // namespace cashbook
