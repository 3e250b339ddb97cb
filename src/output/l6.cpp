/*
 * Wraps one report-engine job so the rest of the program can set options, register callbacks and
 * drive printing, preview and design through plain member calls. Construction opens the job with a
 * fallback language and writes a fixed set of defaults. Each property setter turns its value into
 * an engine option. The object's own address is stored in the job, so the static Notifica can
 * route each engine notification to that object's enabled handler. SetLanguage replaces the job
 * and carries every setting over to the new one.
 */
#include "output/l6.h"

#include "os/windows_1252.h"
#include "reportengine/ll_api.h"
#include "ui/message_box.h"

#include <QMetaObject>
#include <cstring>
#include <vector>

namespace output {

namespace {

// The notifications in the order of the events' slots.
constexpr NotificaL6 kNotifiche[] = {
    NotificaL6::TableField, NotificaL6::TableLine, NotificaL6::DrawUserobj, NotificaL6::EditUserobj,
    NotificaL6::Page, NotificaL6::Project, NotificaL6::Object, NotificaL6::GroupBegin, NotificaL6::GroupEnd,
    NotificaL6::GroupLine, NotificaL6::ExtFct, NotificaL6::FailsFilter, NotificaL6::HelpCallback,
    NotificaL6::EnableMenu, NotificaL6::ModifyMenu, NotificaL6::SelectMenu, NotificaL6::GetViewerButtonState,
    NotificaL6::ViewerButtonClicked, NotificaL6::VarHelpText, NotificaL6::NtfyProgress, NotificaL6::HostPrinter,
    NotificaL6::DlgExprVarBtn};

// Linear search over the 22 slots. A code that is not listed falls back to slot 0, the TableField
// slot, so callers that care must check the code against kNotifiche first.
std::size_t posto(NotificaL6 notifica)
{
    for (std::size_t i = 0; i < std::size(kNotifiche); ++i) {
        if (kNotifiche[i] == notifica)
            return i;
    }
    return 0;
}

// Bits of option 6, the mask of the notifications the engine sends.
unsigned bitMaschera(NotificaL6 notifica)
{
    // Any other notification gets 0, which tells SetAbilitato to leave the option-6 mask alone.
    switch (notifica) {
    case NotificaL6::Page: return 0x40000000u;
    case NotificaL6::Project: return 0x20000000u;
    case NotificaL6::Object: return 0x10000000u;
    case NotificaL6::HelpCallback: return 0x08000000u;
    default: return 0;
    }
}

// Converts to Windows-1252 bytes for the engine's narrow-character calls.
QByteArray ansi(const QString& testo)
{
    QByteArray byte;
    os::appendWindows1252(testo, byte);
    return byte;
}

// The engine knows its names by their first 256 characters; contents (a
// whole memo), file names and texts travel whole.
QByteArray ansiNome(const QString& nome)
{
    return ansi(nome.left(256));
}

// Shown with the Information kind, even though the title is "Error".
void errore(const QString& testo)
{
    ui::titledMessageBox(QStringLiteral("Error"), testo, ui::MessageKind::Information);
}

void avviso(const QString& testo)
{
    ui::titledMessageBox(QStringLiteral("Warning"), testo, ui::MessageKind::Warning);
}

} // namespace

// The field is stored even when the value is out of range but not below -1. For example,
// SetLeft(-1) records -1 without an engine call, and SetZoomPerc(0) records 0 without one.
// SetLeft(-2), or any call while job_ is -1, changes nothing.
void TPrvAppearance::set(int& field, int value, int option, bool inRange)
{
    if (job_ == -1 || value < -1)
        return;
    field = value;
    if (inRange)
        reportengine::LlSetOption(job_, option, value);
}

// hLlJob starts at -1 so that failure can be detected. The defaults are written only when a job
// could be opened, because every setter needs a live job.
TL6_::TL6_(QObject* owner, bool designTime)
    : QObject(owner)
    , designTime_(designTime)
{
    hLlJob = -1;
    apriJob(TLanguageType::DefaultLang, false);
    if (hLlJob < 0)
        return;
    impostaPredefiniti();
}

// Closes the job only if one was ever opened.
TL6_::~TL6_()
{
    if (hLlJob >= 0)
        reportengine::LlJobClose(hLlJob);
}

// Starting values of the properties, written to the fresh job. No notification is enabled yet, so
// SetTableColoringMode(Normal) shows no warning here. MaxRTFVersion is only stored in the member.
void TL6_::impostaPredefiniti()
{
    SetHelpAvailable(TPropYesNo::Yes);
    SetAutoMultipage(TPropYesNo::Yes);
    SetSpaceOptimization(TPropYesNo::Yes);
    SetVarsCaseSensitive(TPropYesNo::Yes);
    SetMaxRTFVersion(256);
    SetDialogBoxMode(TDialogboxMode::Win95);
    SetButtons3D(TPropYesNo::Yes);
    SetButtonsWithBitmaps(TPropYesNo::No);
    SetXlatVarNames(TPropYesNo::Yes);
    SetCreateInfo(TPropYesNo::Yes);
    SetAddVarsToFields(TPropYesNo::No);
    SetConvertCRLF(TPropYesNo::No);
    SetDelayTableHeader(TPropYesNo::No);
    SetEMFResolution(0);
    SetMultipleTableLines(TPropYesNo::No);
    SetNewExpressions(TExpressionMode::NewMode);
    SetNoNoTableCheck(TPropYesNo::No);
    SetNoParameterCheck(TPropYesNo::No);
    SetOfnDialogExplorer(TPropYesNo::Yes);
    SetOnlyOneTable(TPropYesNo::No);
    SetRealTime(TPropYesNo::No);
    SetRetRepresentationCode(182);
    SetShowPredefVars(TPropYesNo::Yes);
    SetSortVariables(TPropYesNo::Yes);
    SetStorageSystem(TPropStgSystem::Storage);
    SetSupportPageBreak(TPropYesNo::No);
    SetTableColoringMode(TPropTableColoring::Normal);
    SetTabRepresentationCode(247);
    SetTabStops(TTabMode::Replace);
    SetUseBarcodeSizes(TPropYesNo::No);
    SetUseHostprinter(TPropYesNo::No);
    SetWizFileNew(TPropYesNo::No);
}

// With cambio set (a language change), the current job is closed first and open failures are
// reported. At construction, cambio is false, so only the final "no language at all" failure is
// reported.
void TL6_::apriJob(TLanguageType language, bool cambio)
{
    if (cambio && hLlJob >= 0) {
        reportengine::LlJobClose(hLlJob);
        hLlJob = -1;
    }
    // The enum's value minus one is the engine's language number. For example, English (2) asks
    // for 1, and DefaultLang (0) asks for -1.
    const int richiesta = static_cast<int>(language) - 1;
    int job = reportengine::LlJobOpen(richiesta);
    language_ = language;
    // -101 is singled out as a missing language file.
    if (job < 0 && cambio)
        errore(job == -101 ? QStringLiteral("List & Label Language file not found.")
                           : QStringLiteral("Can't open the List & Label job."));
    if (job < 0) {
        // The first engine language whose file is there.
        for (int lingua = 0; lingua <= 41 && job < 0; ++lingua) {
            job = reportengine::LlJobOpen(lingua);
            if (job >= 0)
                language_ = static_cast<TLanguageType>(lingua + 1);
        }
    }
    hLlJob = job;
    // Passes the handle even on failure, so the preview setters ignore values while there is no
    // job.
    PreviewAppearance.SetJob(hLlJob);
    if (hLlJob < 0) {
        errore(QStringLiteral("Can't find the List & Label default language file."));
        return;
    }
    // Callbacks are registered only on a live job.
    registraNotifiche();
}

void TL6_::registraNotifiche()
{
    // Option 7 carries this object's address, and Notifica reads it back from the parameter
    // block's userParameter. Without it, no notification could find its component.
    reportengine::LlSetOption(hLlJob, 7, reinterpret_cast<std::intptr_t>(this));
    reportengine::LlSetNotificationCallback(hLlJob, &TL6_::Notifica);
}

// The options live in the engine job, and the old job is closed in apriJob. Every value must
// therefore be captured before that call and written to the new job afterwards.
void TL6_::SetLanguage(TLanguageType language)
{
    // Everything set so far goes on to the new job.
    const TExpressionMode espressioni = NewExpressions();
    const TPropTableColoring colori = TableColoringMode();
    const TPropUnitSystem unita = UnitSystem();
    const TPropStgSystem archivio = StorageSystem();
    const TPropYesNo compressione = CompressStorage();
    const TTabMode tab = TabStops();
    const unsigned char codiceTab = TabRepresentationCode();
    const unsigned char codiceRet = RetRepresentationCode();
    struct SiNo {
        TPropYesNo (TL6_::*leggi)() const;
        void (TL6_::*scrivi)(TPropYesNo);
        TPropYesNo valore;
    };
    std::vector<SiNo> siNo = {
        {&TL6_::OnlyOneTable, &TL6_::SetOnlyOneTable, {}}, {&TL6_::Supervisor, &TL6_::SetSupervisor, {}},
        {&TL6_::HelpAvailable, &TL6_::SetHelpAvailable, {}}, {&TL6_::SortVariables, &TL6_::SetSortVariables, {}},
        {&TL6_::SupportPageBreak, &TL6_::SetSupportPageBreak, {}},
        {&TL6_::ShowPredefVars, &TL6_::SetShowPredefVars, {}}, {&TL6_::UseHostprinter, &TL6_::SetUseHostprinter, {}},
        {&TL6_::AddVarsToFields, &TL6_::SetAddVarsToFields, {}},
        {&TL6_::MultipleTableLines, &TL6_::SetMultipleTableLines, {}}, {&TL6_::ConvertCRLF, &TL6_::SetConvertCRLF, {}},
        {&TL6_::WizFileNew, &TL6_::SetWizFileNew, {}}, {&TL6_::NoParameterCheck, &TL6_::SetNoParameterCheck, {}},
        {&TL6_::NoNoTableCheck, &TL6_::SetNoNoTableCheck, {}},
        {&TL6_::SpaceOptimization, &TL6_::SetSpaceOptimization, {}}, {&TL6_::RealTime, &TL6_::SetRealTime, {}},
        {&TL6_::AutoMultipage, &TL6_::SetAutoMultipage, {}}, {&TL6_::UseBarcodeSizes, &TL6_::SetUseBarcodeSizes, {}},
        {&TL6_::VarsCaseSensitive, &TL6_::SetVarsCaseSensitive, {}},
        {&TL6_::DelayTableHeader, &TL6_::SetDelayTableHeader, {}},
        {&TL6_::OfnDialogExplorer, &TL6_::SetOfnDialogExplorer, {}}, {&TL6_::CreateInfo, &TL6_::SetCreateInfo, {}},
        {&TL6_::XlatVarNames, &TL6_::SetXlatVarNames, {}}, {&TL6_::Buttons3D, &TL6_::SetButtons3D, {}},
        {&TL6_::ButtonsWithBitmaps, &TL6_::SetButtonsWithBitmaps, {}}};
    // Getters backed by members return the last value set; the others read the current engine
    // option.
    for (SiNo& voce : siNo)
        voce.valore = (this->*voce.leggi)();
    const int emf = emfResolution_;
    const TDialogboxMode dialoghi = dialogBoxMode_;
    const int debug = debugMode_;
    // Only the enabled flags are saved. The handlers stay in eventi_ and survive the job change
    // untouched.
    std::array<bool, std::size(kNotifiche)> abilitati{};
    for (std::size_t i = 0; i < abilitati.size(); ++i)
        abilitati[i] = eventi_[i].abilitato;
    const TPrvAppearance anteprima = PreviewAppearance;

    apriJob(language, true);
    // If no job opens, the captured settings are not written anywhere.
    if (hLlJob < 0)
        return;
    SetNewExpressions(espressioni);
    SetUnitSystem(unita);
    // Storage must come before compression, because SetCompressStorage turns compression on only
    // while StorageSystem() reads Storage.
    SetStorageSystem(archivio);
    SetCompressStorage(compressione);
    SetTabStops(tab);
    SetTabRepresentationCode(codiceTab);
    SetRetRepresentationCode(codiceRet);
    for (const SiNo& voce : siNo)
        (this->*voce.scrivi)(voce.valore);
    SetEMFResolution(emf);
    SetDialogBoxMode(dialoghi);
    SetDebugMode(debug);
    // Clearing each flag first makes SetAbilitato rewrite the mask bit and options 13 and 39 on
    // the new job.
    for (std::size_t i = 0; i < abilitati.size(); ++i) {
        eventi_[i].abilitato = false;
        SetAbilitato(kNotifiche[i], abilitati[i]);
    }
    // Restored after the events, because enabling TableField may have switched option 2 to
    // Userdefined. The saved mode is what wins.
    SetTableColoringMode(colori);
    // These setters now reach the engine, since apriJob has given PreviewAppearance the new
    // handle.
    PreviewAppearance.SetZoomPerc(anteprima.ZoomPerc());
    PreviewAppearance.SetLeft(anteprima.Left());
    PreviewAppearance.SetTop(anteprima.Top());
    PreviewAppearance.SetWidth(anteprima.Width());
    PreviewAppearance.SetHeight(anteprima.Height());
}

std::intptr_t TL6_::leggi(int opzione) const
{
    return reportengine::LlGetOption(hLlJob, opzione);
}

void TL6_::scrivi(int opzione, std::intptr_t valore)
{
    reportengine::LlSetOption(hLlJob, opzione, valore);
}

void TL6_::scriviSiNo(int opzione, TPropYesNo valore, TPropYesNo* copia)
{
    if (copia)
        *copia = valore;
    scrivi(opzione, valore == TPropYesNo::Yes ? 1 : 0);
}

// Option 0 set reads as NewMode whatever option 14 holds. Option 14 is consulted only when option
// 0 is clear.
TExpressionMode TL6_::NewExpressions() const
{
    if (leggi(0))
        return TExpressionMode::NewMode;
    return leggi(14) ? TExpressionMode::Enhanced : TExpressionMode::Old;
}

void TL6_::SetNewExpressions(TExpressionMode mode)
{
    // Old clears both options. NewMode and Enhanced each set only their own option and leave the
    // other as it was.
    switch (mode) {
    case TExpressionMode::Old:
        scrivi(0, 0);
        scrivi(14, 0);
        break;
    case TExpressionMode::NewMode: scrivi(0, 1); break;
    case TExpressionMode::Enhanced: scrivi(14, 1); break;
    }
}

TPropTableColoring TL6_::TableColoringMode() const
{
    return static_cast<TPropTableColoring>(leggi(2));
}

void TL6_::SetTableColoringMode(TPropTableColoring mode)
{
    // The warning and the disabling happen only at design time. Only the two flags are cleared;
    // these notifications have no mask bit, so no engine option changes for them.
    if (mode == TPropTableColoring::Normal && designTime_
        && (Abilitato(NotificaL6::TableField) || Abilitato(NotificaL6::TableLine))) {
        avviso(QStringLiteral("The \"EnableTableField\" and \"EnableTableLine\" Callback-Properties will be set to "
                              "\"False\""));
        evento(NotificaL6::TableField).abilitato = false;
        evento(NotificaL6::TableLine).abilitato = false;
    }
    scrivi(2, static_cast<int>(mode));
}

TPropUnitSystem TL6_::UnitSystem() const
{
    // The engine's value is the other way round.
    return leggi(4) ? TPropUnitSystem::Inch : TPropUnitSystem::Metric;
}

void TL6_::SetUnitSystem(TPropUnitSystem v)
{
    // Metric is written as 0 and Inch as 1.
    scrivi(4, v == TPropUnitSystem::Metric ? 0 : 1);
}

void TL6_::SetStorageSystem(TPropStgSystem v)
{
    scrivi(30, v == TPropStgSystem::Storage ? 1 : 0);
    // The older storage system cannot compress, so compression is switched off with it.
    if (v == TPropStgSystem::Compat4)
        SetCompressStorage(TPropYesNo::No);
}

void TL6_::SetCompressStorage(TPropYesNo v)
{
    // A request for compression is written as 0 unless the storage system is Storage.
    scrivi(31, v == TPropYesNo::Yes && StorageSystem() == TPropStgSystem::Storage ? 1 : 0);
}

void TL6_::SetEMFResolution(int v)
{
    scrivi(49, v);
    // The member keeps what the engine reports back, not necessarily the value requested.
    emfResolution_ = static_cast<int>(leggi(49));
}

void TL6_::aggiornaModoDialoghi()
{
    // Example: Win95 (index 8) with 3D buttons and no bitmaps gives (8 + 1) | 0x8000 | 0x2000 =
    // 0xA009. This call takes no job handle, and each of the three setters resends the whole
    // combination.
    unsigned flag = 0;
    if (buttons3D_ == TPropYesNo::Yes)
        flag |= 0x8000u;
    if (buttonsWithBitmaps_ == TPropYesNo::No)
        flag |= 0x2000u;
    reportengine::LlSetDlgboxMode((static_cast<unsigned>(dialogBoxMode_) + 1) | flag);
}

void TL6_::SetDialogBoxMode(TDialogboxMode v)
{
    dialogBoxMode_ = v;
    aggiornaModoDialoghi();
}

void TL6_::SetButtons3D(TPropYesNo v)
{
    buttons3D_ = v;
    aggiornaModoDialoghi();
}

void TL6_::SetButtonsWithBitmaps(TPropYesNo v)
{
    buttonsWithBitmaps_ = v;
    aggiornaModoDialoghi();
}

void TL6_::SetDebugMode(int v)
{
    debugMode_ = v;
    // LlSetDebug, like LlSetDlgboxMode, is called without a job handle.
    reportengine::LlSetDebug(v);
}

TL6_::Evento& TL6_::evento(NotificaL6 notifica)
{
    return eventi_[posto(notifica)];
}

const TL6_::Evento& TL6_::evento(NotificaL6 notifica) const
{
    return eventi_[posto(notifica)];
}

void TL6_::SetAbilitato(NotificaL6 notifica, bool abilitato)
{
    evento(notifica).abilitato = abilitato;
    // Read-modify-write of the mask in option 6, so the other notifications' bits are kept.
    if (const unsigned bit = bitMaschera(notifica)) {
        auto maschera = static_cast<unsigned>(leggi(6));
        maschera = abilitato ? (maschera | bit) : (maschera & ~bit);
        scrivi(6, static_cast<std::intptr_t>(maschera));
    }
    if (notifica == NotificaL6::HostPrinter)
        scrivi(13, abilitato ? 1 : 0);
    if (notifica == NotificaL6::DlgExprVarBtn)
        scrivi(39, abilitato ? 1 : 0);
    // Table events need the table colouring of their own.
    if (abilitato && TableColoringMode() == TPropTableColoring::Normal) {
        if (notifica == NotificaL6::TableField) {
            scrivi(2, static_cast<int>(TPropTableColoring::Userdefined));
        } else if (notifica == NotificaL6::TableLine && designTime_) {
            avviso(QStringLiteral("The \"TableColoringMode\"-Property will be set to \"UserDefined\""));
            scrivi(2, static_cast<int>(TPropTableColoring::Userdefined));
        }
    }
}

int TL6_::Notifica(unsigned codice, void* parametro)
{
    const auto* blocco = static_cast<const reportengine::LlCallbackParameter*>(parametro);
    // The address written to option 7 in registraNotifiche. A null block or a null address means
    // there is no component to serve, so the result is 0.
    auto* componente = blocco ? reinterpret_cast<TL6_*>(blocco->userParameter) : nullptr;
    if (!componente)
        return 0;
    const auto notifica = static_cast<NotificaL6>(codice);
    // Needed before evento, whose lookup would silently map an unknown code to slot 0.
    bool conosciuta = false;
    for (NotificaL6 n : kNotifiche)
        conosciuta = conosciuta || n == notifica;
    if (!conosciuta)
        return 0;
    // Preset result: 2 for GroupBegin and GroupLine, 0 for every other notification. It is
    // returned as is when nothing handles the notification.
    int risultato = notifica == NotificaL6::GroupBegin || notifica == NotificaL6::GroupLine ? 2 : 0;
    const Evento& e = componente->evento(notifica);
    if (!e.abilitato || !e.gestore)
        return risultato;
    // Emptied so that a handler that writes nothing leaves no text from an earlier call.
    if (notifica == NotificaL6::VarHelpText)
        componente->TestoAiutoVariabile.clear();
    try {
        e.gestore(*componente, parametro, risultato);
    } catch (...) {
        // A handler's failure must not unwind through the engine.
        return 0;
    }
    // Only these notifications pass the handler's result to the engine. For all others the engine
    // gets 0 whatever the handler set.
    const bool conRisultato = notifica == NotificaL6::GroupBegin || notifica == NotificaL6::GroupLine
                              || notifica == NotificaL6::FailsFilter || notifica == NotificaL6::TableField
                              || notifica == NotificaL6::TableLine || notifica == NotificaL6::GetViewerButtonState
                              || notifica == NotificaL6::EnableMenu || notifica == NotificaL6::Page
                              || notifica == NotificaL6::Project || notifica == NotificaL6::Object;
    return conRisultato ? risultato : 0;
}

int TL6_::DefineVariableStart()
{
    return reportengine::LlDefineVariableStart(hLlJob);
}

int TL6_::DefineVariableExt(const QString& name, const QString& contents, int type, const QString& parameter)
{
    // The temporary byte arrays live until the end of the full expression, so their constData
    // pointers stay valid for the whole call.
    return reportengine::LlDefineVariableExtA(hLlJob, ansiNome(name).constData(), ansi(contents).constData(), type,
                                              ansi(parameter).constData());
}

int TL6_::DefineFieldStart()
{
    return reportengine::LlDefineFieldStart(hLlJob);
}

int TL6_::DefineFieldExt(const QString& name, const QString& contents, int type, const QString& parameter)
{
    return reportengine::LlDefineFieldExtA(hLlJob, ansiNome(name).constData(), ansi(contents).constData(), type,
                                           ansi(parameter).constData());
}

int TL6_::PrintWithBoxStart(int projectType, const QString& fileName, int printOptions, int boxType, QWidget* parent,
                            const QString& title)
{
    return reportengine::LlPrintWithBoxStartA(hLlJob, projectType, ansi(fileName).constData(), printOptions, boxType,
                                              parent, ansi(title).constData());
}

int TL6_::PrintOptionsDialog(QWidget* parent, const QString& text)
{
    return reportengine::LlPrintOptionsDialogA(hLlJob, parent, ansi(text).constData());
}

int TL6_::PrintSetOption(int option, std::intptr_t value)
{
    return reportengine::LlPrintSetOption(hLlJob, option, value);
}

int TL6_::PrintSetBoxText(const QString& text, int percent)
{
    return reportengine::LlPrintSetBoxTextA(hLlJob, ansi(text).constData(), percent);
}

int TL6_::Print()
{
    return reportengine::LlPrint(hLlJob);
}

int TL6_::PrintFields()
{
    return reportengine::LlPrintFields(hLlJob);
}

int TL6_::PrintFieldsEnd()
{
    return reportengine::LlPrintFieldsEnd(hLlJob);
}

int TL6_::PrintEnd(int pages)
{
    return reportengine::LlPrintEnd(hLlJob, pages);
}

int TL6_::PreviewDisplay(const QString& fileName, const QString& previewFolder, QWidget* parent)
{
    return reportengine::LlPreviewDisplayA(hLlJob, ansi(fileName).constData(), ansi(previewFolder).constData(), parent);
}

int TL6_::PreviewDeleteFiles(const QString& fileName, const QString& previewFolder)
{
    return reportengine::LlPreviewDeleteFilesA(hLlJob, ansi(fileName).constData(), ansi(previewFolder).constData());
}

int TL6_::DesignLayout(int userData, QWidget* parent, bool askForFile, const QString& fileName, int projectType,
                       const QString& title)
{
    QString file = fileName;
    if (askForFile) {
        // Zero-filled, and strncpy copies at most 256 bytes, so the name always keeps a
        // terminating zero.
        char buffer[257] = {};
        const QByteArray nome = ansi(fileName);
        std::strncpy(buffer, nome.constData(), sizeof(buffer) - 1);
        const int scelta = reportengine::LlSelectFileDlgTitleExA(hLlJob, parent, nullptr, projectType & 0x800F, buffer,
                                                                 sizeof(buffer), nullptr);
        // A nonzero result from the file dialog is returned unchanged and no layout is opened.
        if (scelta != 0)
            return scelta;
        file = os::fromWindows1252(QByteArray(buffer));
    }
    int progresso = 0;
    bool ultimo = false;
    int esito = 0;
    // Both definition lists are started before the layout opens. The handlers then run once each,
    // with bDummy 1, progress 0 and last-record false; whatever they put in esito is not used.
    reportengine::LlDefineVariableStart(hLlJob);
    if (EnableDefineVariablesEvent && OnDefineVariables)
        OnDefineVariables(*this, userData, 1, &progresso, &ultimo, esito);
    reportengine::LlDefineFieldStart(hLlJob);
    if (EnableDefineFieldsEvent && OnDefineFields)
        OnDefineFields(*this, userData, 1, &progresso, &ultimo, esito);
    // The project type is masked differently here (0x7FFF) than for the file dialog (0x800F).
    return reportengine::LlDefineLayoutA(hLlJob, parent, ansi(title).constData(), projectType & 0x7FFF,
                                         ansi(file).constData());
}

} // namespace output
