/*
 * Implements the engine's calls over one process-wide map of open jobs keyed by job number.
 * Opening reads the template and files a Job, and the set calls add table locations, formula
 * constants and window settings. Starting creates a chart or text window according to the template
 * kind, fills it from the tables, places and shows it, then gives up ownership. Closing erases
 * only the Job. Each call catches every exception and answers false or 0.
 */
#include "printengine/print_engine.h"

#include "db/error.h"
#include "os/native_path.h"
#include "printengine/chart_builder.h"
#include "printengine/chart_data.h"
#include "printengine/chart_window.h"
#include "printengine/formula_text.h"
#include "printengine/table_rows.h"
#include "printengine/template_file.h"
#include "printengine/text_pages.h"
#include "printengine/text_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

namespace printengine {

namespace {

// Window fields keep kDefaultWindowValue until PEOutputToWindow sets them; parent is a QPointer,
// so an owner deleted meanwhile reads as null.
struct Job {
    QString templateName;
    PrintTemplate layout;
    std::map<int, QString> locations;
    QHash<QString, QString> formulas; // by name in lower case
    bool windowGiven = false;
    QString title;
    int left = kDefaultWindowValue;
    int top = kDefaultWindowValue;
    int width = kDefaultWindowValue;
    int height = kDefaultWindowValue;
    QPointer<QWidget> parent;
};

std::map<short, Job>& jobs()
{
    static std::map<short, Job> open;
    return open;
}

Job* findJob(short number)
{
    const auto it = jobs().find(number);
    return it == jobs().end() ? nullptr : &it->second;
}

// Numbers go round from after the last one handed out, wrapping from 32767 to 1 and skipping open
// jobs, so 0 stays free to mean failure. It returns 0 only when a full lap finds every number
// taken.
short freeNumber()
{
    static short last = 0;
    for (int tries = 0; tries < std::numeric_limits<short>::max(); ++tries) {
        last = last == std::numeric_limits<short>::max() ? short(1) : short(last + 1);
        if (!findJob(last))
            return last;
    }
    return 0;
}

QString utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// PESetFormula stores names lower-cased, so the lookup lowers too; an unset formula gives an empty
// string.
QString formula(const Job& job, const char* name)
{
    return job.formulas.value(QString::fromLatin1(name).toLower());
}

// The rows of location index, with the fields the template names for it.
std::vector<QVariantList> tableRows(const Job& job, int index)
{
    const auto at = job.locations.find(index);
    // A missing or empty location becomes a db::Error, which fill reports like any other read
    // failure.
    if (at == job.locations.end() || at->second.isEmpty())
        throw db::Error(QStringLiteral("Non è stata indicata la tabella %1 della stampa").arg(index));
    return readTableRows(at->second, job.layout.tables[static_cast<size_t>(index)]);
}

QString readFailure(const QString& reason)
{
    return QStringLiteral("Impossibile leggere i dati da stampare: %1").arg(reason);
}

// Fills the window from the job's tables; the reason, in Italian, when they
// could not be read.
QString fill(PrintWindow* window, const Job& job)
{
    try {
        // Chart templates read only table 0; text templates read tables 0 and 1.
        if (job.layout.kind == TemplateKind::Chart) {
            const ChartData data = gatherChartData(tableRows(job, 0), job.layout.sortCategories);
            const ChartTexts texts{formula(job, "Titolo"), formula(job, "DescrizioneX"), formula(job, "DescrizioneY"),
                                   formula(job, "DescrizioneZ")};
            // The cast holds because PEStartPrintJob chose the window class from the same
            // layout.kind.
            static_cast<ChartWindow*>(window)->setChart(buildChart(data, job.layout, texts));
        } else {
            static_cast<TextWindow*>(window)->setPages(gatherTextPages(tableRows(job, 0), tableRows(job, 1)));
        }
        return QString();
    } catch (const db::Error& error) {
        return readFailure(error.message());
    } catch (const std::exception& error) {
        return readFailure(QString::fromUtf8(error.what()));
    }
}

void place(PrintWindow* window, const Job& job)
{
    const QSize preferred = window->preferredSize();
    const int width = job.width == kDefaultWindowValue ? preferred.width() : job.width;
    const int height = job.height == kDefaultWindowValue ? preferred.height() : job.height;
    QRect area(0, 0, width, height);
    // With a screen, default left and top centre the window on its available area; for example,
    // 800 by 600 on 1920 by 1040 at 0,0 gives 560, 220. Without a screen the area is the window's
    // own size, so it lands at 0,0.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    const int left = job.left == kDefaultWindowValue ? area.x() + (area.width() - width) / 2 : job.left;
    const int top = job.top == kDefaultWindowValue ? area.y() + (area.height() - height) / 2 : job.top;
    window->setBounds(left, top, width, height);
}

bool haveApplication()
{
    // Widgets need a QApplication; a QCoreApplication or QGuiApplication alone does not count.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

PETableLocation makeTableLocation(const QString& windowsPath)
{
    PETableLocation location{};
    location.StructSize = sizeof(PETableLocation);
    const QByteArray bytes = windowsPath.toUtf8();
    // strncpy stops one byte short of the field, and the zero-initialised record keeps that last
    // byte zero, so the text is always terminated.
    std::strncpy(location.Location, bytes.constData(), sizeof(location.Location) - 1);
    return location;
}

bool PEOpenEngine() noexcept
{
    return haveApplication();
}

short PEOpenPrintJob(const char* templatePath) noexcept
{
    try {
        const QString path = utf8(templatePath);
        if (path.isEmpty())
            return 0;
        const QString native = os::NativePath(path).path();
        std::optional<PrintTemplate> layout = readTemplate(native);
        if (!layout)
            return 0;
        const short number = freeNumber();
        if (number == 0)
            return 0;
        Job job;
        job.templateName = QFileInfo(native).completeBaseName();
        job.layout = std::move(*layout);
        // freeNumber has just checked that the number is unused, so this adds a fresh entry.
        jobs()[number] = std::move(job);
        return number;
    } catch (...) {
        return 0;
    }
}

bool PESetNthTableLocation(short job, short index, const PETableLocation* location) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !location || location->StructSize != sizeof(PETableLocation) || index < 0 || index > 255)
            return false;
        // The terminating zero must lie within the 256 bytes; the location is the text up to it,
        // and setting an index again replaces it.
        const void* end = std::memchr(location->Location, 0, sizeof(location->Location));
        if (!end)
            return false;
        found->locations[index] = QString::fromUtf8(location->Location, static_cast<const char*>(end) - location->Location);
        return true;
    } catch (...) {
        return false;
    }
}

bool PESetFormula(short job, const char* name, const char* text) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !name || !text || !*name)
            return false;
        const std::optional<QString> value = formulaConstant(QString::fromUtf8(text));
        if (!value)
            return false;
        // insert replaces an earlier value under the same lower-cased name, so "Titolo" and
        // "TITOLO" are one formula.
        found->formulas.insert(QString::fromUtf8(name).toLower(), *value);
        return true;
    } catch (...) {
        return false;
    }
}

bool PEOutputToWindow(short job, const char* title, int left, int top, int width, int height, quint32,
                      QWidget* parent) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found)
            return false;
        // Once set, the given title is used as the caption even when it is empty, in place of the
        // template's name.
        found->windowGiven = true;
        found->title = utf8(title);
        found->left = left;
        found->top = top;
        found->width = width;
        found->height = height;
        found->parent = parent;
        return true;
    } catch (...) {
        return false;
    }
}

bool PEStartPrintJob(short job, bool) noexcept
{
    try {
        Job* found = findJob(job);
        if (!found || !haveApplication())
            return false;
        std::unique_ptr<PrintWindow> window;
        if (found->layout.kind == TemplateKind::Chart)
            window = std::make_unique<ChartWindow>(found->parent);
        else
            window = std::make_unique<TextWindow>(found->parent);
        // A read failure still shows the window, with the message in place of the output; caption,
        // placement and showing follow either way.
        const QString failure = fill(window.get(), *found);
        if (!failure.isEmpty())
            window->showError(failure);
        window->setCaption(found->windowGiven ? found->title : found->templateName);
        place(window.get(), *found);
        if (!found->parent)
            window->keepUsableUnderModalWindows();
        // From here on the window is the user's: closing it deletes it.
        window.release()->Show();
        // The answer says only whether the tables were read, since the window is shown in both
        // cases.
        return failure.isEmpty();
    } catch (...) {
        return false;
    }
}

bool PEClosePrintJob(short job) noexcept
{
    try {
        // erase returns how many entries it removed, so an unknown or already closed job answers
        // false.
        return jobs().erase(job) > 0;
    } catch (...) {
        return false;
    }
}

} // namespace printengine
