#include "cashbook/module_window.h"

#include "environment/form_position.h"

#include <QScopedValueRollback>

namespace cashbook {

namespace {

const QString kSalvataggioChiusuraFallito = QStringLiteral(
    "Impossibile salvare la posizione e l'aspetto della finestra: la connessione all'archivio non risponde. "
    "La finestra viene chiusa.");

} // namespace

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

void ModuleWindow::salvaInChiusura(const std::function<void()>& salva)
{
    if (!chiusura_)
        return salva();
    try {
        salva();
    } catch (...) {
        salvataggioFallito_ = true;
    }
}

void ModuleWindow::formClose(ui::CloseAction& action)
{
    if (!Ambiente)
        return;
    // Closing always succeeds: a connection that no longer answers costs
    // the saved look of the window, not the user's way out.
    const QScopedValueRollback<bool> chiusura(chiusura_, true);
    salvataggioFallito_ = false;
    salvaInChiusura([this] {
        if (env().IBDatabase1.connected())
            environment::SalvaPosizioneForm(*this, env().GetNumUser(), situazione_, env().IBDatabase1, 508);
    });
    if (PossiedeAmbiente && action != ui::CloseAction::None) {
        chiudiDati();
        delete *Ambiente;
        delete Ambiente;
        Ambiente = nullptr;
        PossiedeAmbiente = false;
        action = ui::CloseAction::Free;
    }
    if (salvataggioFallito_)
        ui::messageBox(kSalvataggioChiusuraFallito, ui::MessageKind::Warning);
}

} // namespace cashbook
