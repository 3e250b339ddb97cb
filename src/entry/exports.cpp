// The module's only two entry points for the host.
#include "entry/show_procedures.h"
#include "ui/translation.h"

#include <QApplication>
#include <cstdint>

namespace {

// The module needs a running Qt application; a host without one gets one,
// created once and kept for the life of the process.
void assicuraApplicazione()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vrunda";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

template <typename Show>
int32_t esporta(Show show, int32_t utente, int32_t idFinestra) noexcept
{
    try {
        assicuraApplicazione();
        ui::installaTraduzioneItaliana();
        entry::impostaFormati();
        show(utente, idFinestra);
    } catch (...) {
        // Nothing may reach the host: failures were shown to the user.
    }
    return 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t ShowVrunPNotaFormX(int32_t utente, int32_t idFinestra)
{
    return esporta(entry::ShowVrunPNotaForm, utente, idFinestra);
}

extern "C" __attribute__((visibility("default"))) int32_t ShowImpInizFormX(int32_t utente, int32_t idFinestra)
{
    return esporta(entry::ShowImpInizForm, utente, idFinestra);
}
