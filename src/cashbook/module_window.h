#pragma once
// What the two windows of the module share: the environment they receive
// through a one-reference cell, whether they own it, the cell that holds the
// window itself, and the saved position and size.
#include "environment/tabx_form.h"
#include "ui/form.h"

#include <functional>

namespace cashbook {

using CellaAmbiente = environment::TTabXForm*;

class ModuleWindow : public ui::Form {
    Q_OBJECT
public:
    // situazione: the window's identity in the saved positions (project 508).
    ModuleWindow(QWidget* owner, CellaAmbiente* ambiente, int situazione);
    ~ModuleWindow() override;

    CellaAmbiente* Ambiente;
    // True only when the show procedure hands the environment over.
    bool PossiedeAmbiente = false;
    ui::Form** CellaForm = nullptr;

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
    int situazione_;
    bool chiusura_ = false;
    bool salvataggioFallito_ = false;
};

} // namespace cashbook
