#include "entry/show_procedures.h"

#include "cashbook/iniz_form.h"
#include "cashbook/vrunpnota_form.h"
#include "environment/tabx_form.h"
#include "os/format_settings.h"
#include "os/host_folder.h"
#include "os/native_path.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <atomic>

namespace entry {

namespace {

// The window's handle for the host's log: its native id, or under a
// platform without native windows a number that stays the window's own.
qint64 handleFinestra(QWidget& form)
{
    const qint64 id = static_cast<qint64>(form.winId());
    if (id != 0)
        return id;
    static std::atomic<qint64> next{1};
    return next++;
}

template <typename Form>
void mostra(int32_t utente, int32_t idFinestra)
{
    const QString cartellaHost = os::hostFolder();
    auto* ambiente = new cashbook::CellaAmbiente(nullptr);
    *ambiente = new environment::TTabXForm(qApp, 0);
    environment::TTabXForm& env = **ambiente;
    env.SetUserPerNum(utente);
    const QString archivio = env.CaricaParametro(QStringLiteral("Archivio"));
    env.Inserisci(QStringLiteral("TRK"), QStringLiteral("Archivio"), QString(), archivio, QString(), QString(),
                  QString(), QString(), QString::number(utente));
    env.IBDatabase1.close();
    env.ConnettiDatabase1(QStringLiteral("Archivio"));

    auto* cella = new ui::Form*(nullptr);
    Form* form = nullptr;
    try {
        form = new Form(nullptr, ambiente);
    } catch (const std::exception& error) {
        // An archive that does not open leaves the window empty, not missing:
        // the environment must still be freed with it.
        ui::showException(error);
    }
    if (!form) {
        delete *ambiente;
        delete ambiente;
        delete cella;
        return;
    }
    *cella = form;
    form->setAttribute(Qt::WA_QuitOnClose, true);
    env.ScritturaHandleDiApertura(idFinestra, handleFinestra(*form));
    const QString icona = os::NativePath(cartellaHost + QStringLiteral("Grafica\\BEXILOD.ICO"));
    if (QFileInfo::exists(icona))
        form->setWindowIcon(QIcon(icona));
    form->CellaForm = cella;
    form->PossiedeAmbiente = true;
    form->Show();
}

template <typename Form>
void mostraProtetto(int32_t utente, int32_t idFinestra)
{
    try {
        mostra<Form>(utente, idFinestra);
    } catch (const std::exception& error) {
        ui::showException(error);
    } catch (...) {
        ui::showError(QStringLiteral("Errore interno"));
    }
}

} // namespace

void impostaFormati()
{
    os::setModuleFormats();
}

void ShowVrunPNotaForm(int32_t utente, int32_t idFinestra)
{
    mostraProtetto<cashbook::TVrunPNotaForm>(utente, idFinestra);
}

void ShowImpInizForm(int32_t utente, int32_t idFinestra)
{
    mostraProtetto<cashbook::TInizForm>(utente, idFinestra);
}

} // namespace entry
