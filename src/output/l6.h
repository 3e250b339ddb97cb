/*
 * Declares the enums that the property setters translate to engine option values, the
 * preview-window settings and the job wrapper. TPrvAppearance holds no job of its own: TL6_ hands
 * it the current handle each time a job is opened, and its setters stay inert until then. Handlers
 * are kept per notification in TL6_, keyed through the notification code, and are invoked from the
 * static Notifica. SetLanguage relies on every property having both a getter and a setter so that
 * it can copy the whole state onto a new job.
 */
#pragma once
// TL6_: one job of the list-report engine, opened with a language, its
// published properties turned into engine options, the engine's
// notifications raised as events, and one thin method per engine call of
// the report printing, each returning the engine's result unchanged. A
// print, preview or design run creates one, uses it and frees it; the
// destructor closes the job.
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace output {

// Order matters: the value minus one is the engine's language number. Deutsch to Ukrainian map to
// 0 to 41, the range the fallback in apriJob tries.
enum class TLanguageType {
    DefaultLang, Deutsch, English, Arab, Afrikaans, Albanian, Basque, Bulgarian, Belorussian, Catalan, Chinese,
    Croatian, Czech, Danish, Dutch, Estonian, Faeroese, Farsi, Finnish, French, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian,
    Slovak, Slovenian, Serbian, Spanish, Swedish, Thai, Turkish, Ukrainian
};
// No is 0 and Yes is 1; scriviSiNo writes them as 0 and 1.
enum class TPropYesNo { No, Yes };
enum class TExpressionMode { Old, NewMode, Enhanced };
enum class TTabMode { Replace, Expand };
// Cast straight to the value of option 2, so the order must match the engine's.
enum class TPropTableColoring { Normal, Userdefined, Mixed };
enum class TPropUnitSystem { Inch, Metric };
enum class TPropStgSystem { Compat4, Storage };
// The index plus one is what aggiornaModoDialoghi sends, with its button flags ORed in.
enum class TDialogboxMode { Win16, combit1, combit2, combit3, combit4, combit5, combit6, combit7, Win95, Office97 };

// The preview window's place and zoom, written to the job once it exists.
class TPrvAppearance {
public:
    int ZoomPerc() const { return zoomPerc_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Ignored while there is no job or below -1; an in-range value (zoom,
    // width, height above 0; left, top 0 or above) reaches the engine.
    void SetZoomPerc(int value) { set(zoomPerc_, value, 25, value > 0); }
    void SetLeft(int value) { set(left_, value, 26, value >= 0); }
    void SetTop(int value) { set(top_, value, 27, value >= 0); }
    void SetWidth(int value) { set(width_, value, 28, value > 0); }
    void SetHeight(int value) { set(height_, value, 29, value > 0); }
    void SetJob(int job) { job_ = job; }

private:
    void set(int& field, int value, int option, bool inRange);
    // -1 means not set: such a value is kept but never sent to the engine.
    int zoomPerc_ = 100;
    int left_ = -1;
    int top_ = -1;
    int width_ = -1;
    int height_ = -1;
    // -1 until apriJob passes a handle, and again -1 after a failed open.
    int job_ = -1;
};

// The engine's notifications, by their codes.
enum class NotificaL6 : unsigned {
    TableField = 11, TableLine = 10, DrawUserobj = 0, EditUserobj = 1, Page = 21, Project = 22, Object = 20,
    GroupBegin = 23, GroupEnd = 24, GroupLine = 25, ExtFct = 12, FailsFilter = 1000, HelpCallback = 30,
    EnableMenu = 31, ModifyMenu = 32, SelectMenu = 33, GetViewerButtonState = 34, ViewerButtonClicked = 38,
    VarHelpText = 35, NtfyProgress = 37, HostPrinter = 40, DlgExprVarBtn = 39
};

class TL6_;

// A notification handler: the parameter block as the engine passed it and
// the result, preset for the notification, which the handler may change.
using GestoreNotifica = std::function<void(TL6_& sender, void* parametro, int& risultato)>;
// OnDefineVariables / OnDefineFields.
using GestoreDefinizioni = std::function<void(TL6_& sender, int nUserData, int bDummy, int* pnProgressInPerc,
                                              bool* pbLastRecord, int& lResult)>;

class TL6_ : public QObject {
    Q_OBJECT
public:
    // designTime: the component is being set up in a designer (the table
    // colouring warnings are shown then).
    explicit TL6_(QObject* owner = nullptr, bool designTime = false);
    ~TL6_() override;

    // -1 while no job is open. Every engine call passes it as is, and the destructor closes it
    // only when it is 0 or above.
    int hLlJob = -1;
    TPrvAppearance PreviewAppearance;

    TLanguageType Language() const { return language_; }
    void SetLanguage(TLanguageType language);

    TExpressionMode NewExpressions() const;
    void SetNewExpressions(TExpressionMode mode);
    // Properties read through leggiSiNo report the engine's current option, so they reflect
    // whatever the engine holds.
    TPropYesNo OnlyOneTable() const { return leggiSiNo(1); }
    void SetOnlyOneTable(TPropYesNo v) { scriviSiNo(1, v); }
    TPropTableColoring TableColoringMode() const;
    void SetTableColoringMode(TPropTableColoring mode);
    TPropYesNo Supervisor() const { return leggiSiNo(3); }
    void SetSupervisor(TPropYesNo v) { scriviSiNo(3, v); }
    TPropUnitSystem UnitSystem() const;
    void SetUnitSystem(TPropUnitSystem v);
    TTabMode TabStops() const { return leggi(5) ? TTabMode::Expand : TTabMode::Replace; }
    void SetTabStops(TTabMode v) { scrivi(5, v == TTabMode::Expand ? 1 : 0); }
    // Properties with a member copy report the last value set through the setter, not the engine
    // option.
    TPropYesNo HelpAvailable() const { return helpAvailable_; }
    void SetHelpAvailable(TPropYesNo v) { scriviSiNo(8, v, &helpAvailable_); }
    TPropYesNo SortVariables() const { return leggiSiNo(9); }
    void SetSortVariables(TPropYesNo v) { scriviSiNo(9, v); }
    TPropYesNo SupportPageBreak() const { return leggiSiNo(10); }
    void SetSupportPageBreak(TPropYesNo v) { scriviSiNo(10, v); }
    TPropYesNo ShowPredefVars() const { return leggiSiNo(11); }
    void SetShowPredefVars(TPropYesNo v) { scriviSiNo(11, v); }
    TPropYesNo UseHostprinter() const { return useHostprinter_; }
    void SetUseHostprinter(TPropYesNo v) { scriviSiNo(13, v, &useHostprinter_); }
    // Only the low byte of the option is kept.
    unsigned char TabRepresentationCode() const { return static_cast<unsigned char>(leggi(15) & 0xFF); }
    void SetTabRepresentationCode(unsigned char v) { scrivi(15, v); }
    TPropYesNo AddVarsToFields() const { return leggiSiNo(19); }
    void SetAddVarsToFields(TPropYesNo v) { scriviSiNo(19, v); }
    TPropYesNo MultipleTableLines() const { return leggiSiNo(20); }
    void SetMultipleTableLines(TPropYesNo v) { scriviSiNo(20, v); }
    TPropYesNo ConvertCRLF() const { return leggiSiNo(21); }
    void SetConvertCRLF(TPropYesNo v) { scriviSiNo(21, v); }
    TPropYesNo WizFileNew() const { return wizFileNew_; }
    void SetWizFileNew(TPropYesNo v) { scriviSiNo(22, v, &wizFileNew_); }
    unsigned char RetRepresentationCode() const { return static_cast<unsigned char>(leggi(23) & 0xFF); }
    void SetRetRepresentationCode(unsigned char v) { scrivi(23, v); }
    TPropStgSystem StorageSystem() const { return leggi(30) ? TPropStgSystem::Storage : TPropStgSystem::Compat4; }
    void SetStorageSystem(TPropStgSystem v);
    TPropYesNo CompressStorage() const { return leggiSiNo(31); }
    void SetCompressStorage(TPropYesNo v);
    TPropYesNo NoParameterCheck() const { return leggiSiNo(32); }
    void SetNoParameterCheck(TPropYesNo v) { scriviSiNo(32, v); }
    TPropYesNo NoNoTableCheck() const { return leggiSiNo(33); }
    void SetNoNoTableCheck(TPropYesNo v) { scriviSiNo(33, v); }
    TPropYesNo SpaceOptimization() const { return spaceOptimization_; }
    void SetSpaceOptimization(TPropYesNo v) { scriviSiNo(40, v, &spaceOptimization_); }
    TPropYesNo RealTime() const { return realTime_; }
    void SetRealTime(TPropYesNo v) { scriviSiNo(41, v, &realTime_); }
    TPropYesNo AutoMultipage() const { return autoMultipage_; }
    void SetAutoMultipage(TPropYesNo v) { scriviSiNo(42, v, &autoMultipage_); }
    TPropYesNo UseBarcodeSizes() const { return useBarcodeSizes_; }
    void SetUseBarcodeSizes(TPropYesNo v) { scriviSiNo(43, v, &useBarcodeSizes_); }
    TPropYesNo VarsCaseSensitive() const { return varsCaseSensitive_; }
    void SetVarsCaseSensitive(TPropYesNo v) { scriviSiNo(46, v, &varsCaseSensitive_); }
    TPropYesNo DelayTableHeader() const { return delayTableHeader_; }
    void SetDelayTableHeader(TPropYesNo v) { scriviSiNo(47, v, &delayTableHeader_); }
    TPropYesNo OfnDialogExplorer() const { return ofnDialogExplorer_; }
    void SetOfnDialogExplorer(TPropYesNo v) { scriviSiNo(48, v, &ofnDialogExplorer_); }
    // The value the engine reported back after the last SetEMFResolution.
    int EMFResolution() const { return emfResolution_; }
    void SetEMFResolution(int v);
    TPropYesNo CreateInfo() const { return createInfo_; }
    void SetCreateInfo(TPropYesNo v) { scriviSiNo(50, v, &createInfo_); }
    TPropYesNo XlatVarNames() const { return xlatVarNames_; }
    void SetXlatVarNames(TPropYesNo v) { scriviSiNo(51, v, &xlatVarNames_); }
    TDialogboxMode DialogBoxMode() const { return dialogBoxMode_; }
    void SetDialogBoxMode(TDialogboxMode v);
    TPropYesNo Buttons3D() const { return buttons3D_; }
    void SetButtons3D(TPropYesNo v);
    TPropYesNo ButtonsWithBitmaps() const { return buttonsWithBitmaps_; }
    void SetButtonsWithBitmaps(TPropYesNo v);
    int DebugMode() const { return debugMode_; }
    void SetDebugMode(int v);
    // Only stored in the member; no engine option is written for it.
    quint16 MaxRTFVersion() const { return maxRTFVersion_; }
    void SetMaxRTFVersion(quint16 v) { maxRTFVersion_ = v; }

    // Notifications: whether each is raised, and its handler.
    bool Abilitato(NotificaL6 notifica) const { return evento(notifica).abilitato; }
    void SetAbilitato(NotificaL6 notifica, bool abilitato);
    // Replaces the handler without touching the enabled flag. A handler runs only while its
    // notification is also enabled.
    void SetGestore(NotificaL6 notifica, GestoreNotifica gestore) { evento(notifica).gestore = std::move(gestore); }
    // Read only by DesignLayout, which calls the matching handler only when its flag is set and
    // the handler exists.
    bool EnableDefineVariablesEvent = false;
    bool EnableDefineFieldsEvent = false;
    GestoreDefinizioni OnDefineVariables;
    GestoreDefinizioni OnDefineFields;
    // What a VarHelpText handler writes; emptied before it runs.
    QString TestoAiutoVariabile;

    // The engine calls, with the job handle first and their result as is.
    int DefineVariableStart();
    int DefineVariableExt(const QString& name, const QString& contents, int type, const QString& parameter = {});
    int DefineFieldStart();
    int DefineFieldExt(const QString& name, const QString& contents, int type, const QString& parameter = {});
    int PrintWithBoxStart(int projectType, const QString& fileName, int printOptions, int boxType, QWidget* parent,
                          const QString& title);
    int PrintOptionsDialog(QWidget* parent, const QString& text);
    int PrintSetOption(int option, std::intptr_t value);
    int PrintSetBoxText(const QString& text, int percent);
    int Print();
    int PrintFields();
    int PrintFieldsEnd();
    int PrintEnd(int pages);
    int PreviewDisplay(const QString& fileName, const QString& previewFolder, QWidget* parent);
    int PreviewDeleteFiles(const QString& fileName, const QString& previewFolder);
    int DesignLayout(int userData, QWidget* parent, bool askForFile, const QString& fileName, int projectType,
                     const QString& title);

    // The engine's notification entry (registered with every job).
    static int Notifica(unsigned codice, void* parametro);

private:
    // One slot per entry of kNotifiche, in the same order.
    struct Evento {
        bool abilitato = false;
        GestoreNotifica gestore;
    };
    Evento& evento(NotificaL6 notifica);
    const Evento& evento(NotificaL6 notifica) const;

    std::intptr_t leggi(int opzione) const;
    void scrivi(int opzione, std::intptr_t valore);
    // Any nonzero option value reads as Yes.
    TPropYesNo leggiSiNo(int opzione) const { return leggi(opzione) ? TPropYesNo::Yes : TPropYesNo::No; }
    // copia, when given, is updated before the engine write, so member-backed getters change even
    // if the engine ignores the value.
    void scriviSiNo(int opzione, TPropYesNo valore, TPropYesNo* copia = nullptr);
    void aggiornaModoDialoghi();
    // Opens the job in `language`, falling back to the first engine
    // language that opens; reports a job that cannot be opened.
    void apriJob(TLanguageType language, bool cambio);
    void registraNotifiche();
    void impostaPredefiniti();

    // Fixed at construction, it decides whether the table colouring warnings and the TableLine
    // colouring switch happen.
    bool designTime_;
    TLanguageType language_ = TLanguageType::DefaultLang;
    TPropYesNo helpAvailable_ = TPropYesNo::No, useHostprinter_ = TPropYesNo::No, wizFileNew_ = TPropYesNo::No,
               spaceOptimization_ = TPropYesNo::No, realTime_ = TPropYesNo::No, autoMultipage_ = TPropYesNo::No,
               useBarcodeSizes_ = TPropYesNo::No, varsCaseSensitive_ = TPropYesNo::No,
               delayTableHeader_ = TPropYesNo::No, ofnDialogExplorer_ = TPropYesNo::No,
               createInfo_ = TPropYesNo::No, xlatVarNames_ = TPropYesNo::No, buttons3D_ = TPropYesNo::No,
               buttonsWithBitmaps_ = TPropYesNo::No;
    TDialogboxMode dialogBoxMode_ = TDialogboxMode::Win95;
    int emfResolution_ = 0;
    int debugMode_ = 0;
    quint16 maxRTFVersion_ = 256;
    // The size must equal the number of entries in kNotifiche, since posto indexes this array with
    // their positions.
    std::array<Evento, 22> eventi_{};
};

} // namespace output
