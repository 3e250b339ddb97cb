#include "entry/show_procedures.h"

#include "cashbook/iniz_form.h"
#include "cashbook/vrunpnota_form.h"
#include "environment/tabx_form.h"
#include "os/format_settings.h"
#include "output/export_flow.h"
#include "query/query_tool.h"
#include "os/host_folder.h"
#include "os/native_path.h"
#include "ui/guard.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <atomic>
#include <memory>
#include <utility>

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
    // One owner for the environment and its cell until the window takes
    // them: any step that fails before frees both, connections included.
    auto ambiente = std::make_unique<environment::TTabXForm>(qApp, 0);
    auto cellaAmbiente = std::make_unique<cashbook::CellaAmbiente>(ambiente.get());
    environment::TTabXForm& env = *ambiente;
    env.SetUserPerNum(utente);
    const QString archivio = env.CaricaParametro(QStringLiteral("Archivio"));
    env.Inserisci(QStringLiteral("TRK"), QStringLiteral("Archivio"), QString(), archivio, QString(), QString(),
                  QString(), QString(), QString::number(utente));
    // The program folder, where the report templates are, is the host's:
    // the grids hand it to the query tool.
    env.Inserisci(QStringLiteral("TRK"), QStringLiteral("BinDir"), QString(), cartellaHost, QString(), QString(),
                  QString(), QString(), QString::number(utente));
    env.IBDatabase1.close();
    env.ConnettiDatabase1(QStringLiteral("Archivio"));

    std::unique_ptr<Form> form;
    try {
        form = std::make_unique<Form>(nullptr, cellaAmbiente.get());
    } catch (const std::exception& error) {
        // An archive that does not open leaves the window empty, not missing;
        // a window that cannot be built at all goes with its environment.
        ui::showException(error);
        return;
    }
    auto cellaForm = std::make_unique<ui::Form*>(form.get());
    form->setAttribute(Qt::WA_QuitOnClose, true);
    env.ScritturaHandleDiApertura(idFinestra, handleFinestra(*form));
    const QString icona = os::NativePath(cartellaHost + QStringLiteral("Grafica\\BEXILOD.ICO"));
    if (QFileInfo::exists(icona))
        form->setWindowIcon(QIcon(icona));
    // From here the window owns its environment and frees it on close.
    form->PrendiAmbiente(std::move(ambiente), std::move(cellaAmbiente), std::move(cellaForm));
    form.release()->Show();
}

template <typename Form>
void mostraProtetto(int32_t utente, int32_t idFinestra)
{
    ui::guarded([&] { mostra<Form>(utente, idFinestra); });
}

} // namespace

void impostaFormati()
{
    os::setModuleFormats();
    // The grids reach the query tool through the entry installed here.
    query::InstallaQueryNelleGriglie();
    // The query windows reach their export, charts and print the same way.
    output::InstallaUscite();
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
