#pragma once
// What the two windows of the module share: the environment they receive
// through a one-reference cell, whether they own it, the cell that holds the
// window itself, and the saved position and size.
#include "environment/tabx_form.h"
#include "ui/form.h"

#include <functional>
#include <memory>

namespace cashbook {

using CellaAmbiente = environment::TTabXForm*;

class ModuleWindow : public ui::Form {
    Q_OBJECT
public:
    // situazione: the window's identity in the saved positions (project 508).
    ModuleWindow(QWidget* owner, CellaAmbiente* ambiente, int situazione);
    ~ModuleWindow() override;

    // The cell the environment is reached through; the window owns it (and
    // the environment) only once PrendiAmbiente hands them over.
    CellaAmbiente* Ambiente;
    // True only when the show procedure hands the environment over.
    bool PossiedeAmbiente = false;
    // The cell that holds the window for the host, owned by the window.
    std::unique_ptr<ui::Form*> CellaForm;

    // The show procedure's hand-over: from here the window frees the
    // environment (its connections included), its cell and the window's own
    // cell, when it closes or, failing that, when it is destroyed.
    void PrendiAmbiente(std::unique_ptr<environment::TTabXForm> ambiente, std::unique_ptr<CellaAmbiente> cella,
                        std::unique_ptr<ui::Form*> cellaForm);

    environment::TTabXForm& env() const { return **Ambiente; }

protected:
    void formClose(ui::CloseAction& action) override;
    // Closes the window's data sets: they read through the environment's
    // connections, which may be freed right after.
    virtual void chiudiDati() {}
    void CaricaPosizione();
    // Runs a save that closing does on the user's behalf (position, grid
    // layouts, pending balances). Outside closing a failure goes to the
    // caller; while closing it is noted, so the window still closes and
    // the user is told once.
    void salvaInChiusura(const std::function<void()>& salva);
    bool inChiusura() const { return chiusura_; }

private:
    void liberaAmbiente();

    std::unique_ptr<environment::TTabXForm> ambientePosseduto_;
    std::unique_ptr<CellaAmbiente> cellaPosseduta_;
    int situazione_;
    bool chiusura_ = false;
    // Why a save on closing failed; empty while none has.
    QString motivoSalvataggioFallito_;
};

} // namespace cashbook
