#include "cashbook/module_window.h"

#include "environment/form_position.h"
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <utility>

namespace cashbook {

namespace {

// The reason reads on from the message's colon.
QString messaggioSalvataggioFallito(QString motivo)
{
    if (!motivo.isEmpty())
        motivo[0] = motivo[0].toLower();
    return QStringLiteral("Impossibile salvare la posizione e l'aspetto della finestra: ") + motivo
           + QStringLiteral(" La finestra viene chiusa.");
}

} // namespace

ModuleWindow::ModuleWindow(QWidget* owner, CellaAmbiente* ambiente, int situazione)
    : ui::Form(owner)
    , Ambiente(ambiente)
    , situazione_(situazione)
{
}

ModuleWindow::~ModuleWindow()
{
    // The environment's parent is the application: after the application
    // has gone, so has the environment.
    if (!QCoreApplication::instance())
        (void)ambientePosseduto_.release();
}

void ModuleWindow::PrendiAmbiente(std::unique_ptr<environment::TTabXForm> ambiente,
                                  std::unique_ptr<CellaAmbiente> cella, std::unique_ptr<ui::Form*> cellaForm)
{
    ambientePosseduto_ = std::move(ambiente);
    cellaPosseduta_ = std::move(cella);
    Ambiente = cellaPosseduta_.get();
    *Ambiente = ambientePosseduto_.get();
    CellaForm = std::move(cellaForm);
    PossiedeAmbiente = true;
}

void ModuleWindow::liberaAmbiente()
{
    chiudiDati();
    ambientePosseduto_.reset();
    cellaPosseduta_.reset();
    Ambiente = nullptr;
    PossiedeAmbiente = false;
}

void ModuleWindow::CaricaPosizione()
{
    environment::CaricaPosizioneForm(*this, env().GetNumUser(), situazione_, env().IBDatabase1, 508);
}

void ModuleWindow::salvaInChiusura(const std::function<void()>& salva)
{
    if (!chiusura_)
        return salva();
    // The first failure is the one the user is told; a failure without
    // words still counts as one.
    const auto annota = [this](const QString& motivo) {
        if (motivoSalvataggioFallito_.isEmpty())
            motivoSalvataggioFallito_ = motivo.isEmpty() ? QStringLiteral("errore imprevisto.") : motivo;
    };
    try {
        salva();
    } catch (const std::exception& errore) {
        annota(ui::exceptionText(errore));
    } catch (...) {
        annota(QString());
    }
}

void ModuleWindow::formClose(ui::CloseAction& action)
{
    if (!Ambiente)
        return;
    // Closing always succeeds: a connection that no longer answers costs
    // the saved look of the window, not the user's way out.
    const QScopedValueRollback<bool> chiusura(chiusura_, true);
    motivoSalvataggioFallito_.clear();
    salvaInChiusura([this] {
        if (env().IBDatabase1.connected())
            environment::SalvaPosizioneForm(*this, env().GetNumUser(), situazione_, env().IBDatabase1, 508);
    });
    if (PossiedeAmbiente && action != ui::CloseAction::None) {
        liberaAmbiente();
        action = ui::CloseAction::Free;
    }
    if (!motivoSalvataggioFallito_.isEmpty())
        ui::messageBox(messaggioSalvataggioFallito(motivoSalvataggioFallito_), ui::MessageKind::Warning);
}

} // namespace cashbook
