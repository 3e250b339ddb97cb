/*
 * Prints a module's data set as a list, through the report engine, into a preview. printDataSet
 * shows every failure in a message box. print checks that there is data, then uses either the
 * project that NomeReport names or a generated list project written to a temporary folder.
 * runPrint then feeds the engine one record at a time. Scoped helpers undo state on every way out,
 * in reverse order of creation: the preview pages are deleted, the job is closed, and the data set
 * returns to its record with its controls thawed.
 */
#include "data_set_print.h"

#include "list_plan.h"
#include "list_project.h"
#include "module_objects.h"
#include "os/format_settings.h"
#include "os/host_folder.h"
#include "os/native_path.h"
#include "os/windows_1252.h"
#include "reportengine/ll_api.h"
#include "reportengine/report_value.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVector>
#include <cmath>

namespace printlib {

namespace {

const QString kInCorso = QStringLiteral("Stampa in corso...");

// Every name and value handed to the engine's ...A functions goes through this conversion to
// Windows-1252 bytes.
QByteArray ansi(const QString& text)
{
    QByteArray bytes;
    os::appendWindows1252(text, bytes);
    return bytes;
}

QString engineFailure(int result)
{
    if (result == reportengine::kResultOutputFailed)
        return QStringLiteral("impossibile scrivere le pagine della stampa");
    return QStringLiteral("il motore di stampa ha risposto con l'errore %1").arg(result);
}

// One job of the report engine, closed on every way out (which also closes
// a print left half done, with its progress box).
class EngineJob {
public:
    EngineJob()
        : job_(reportengine::LlJobOpen(-1))
    {
        // The throw comes from the constructor, so the destructor never runs for a job that was
        // never opened.
        if (job_ < 0)
            throw PrintFailure(QStringLiteral("i testi del motore di stampa non si trovano (cartella reportengine)"));
    }
    ~EngineJob() { reportengine::LlJobClose(job_); }
    EngineJob(const EngineJob&) = delete;
    EngineJob& operator=(const EngineJob&) = delete;

    int id() const { return job_; }

    void variable(const QString& name, const QString& contents, unsigned type)
    {
        // The converted byte arrays are temporaries that live until the end of the full
        // expression, so constData stays valid for the whole call.
        reportengine::LlDefineVariableExtA(job_, ansi(name).constData(), ansi(contents).constData(), int(type), "");
    }
    void field(const QString& name, const QString& contents, unsigned type)
    {
        reportengine::LlDefineFieldExtA(job_, ansi(name).constData(), ansi(contents).constData(), int(type), "");
    }

private:
    int job_;
};

// Removes a print's preview file however the print ends: the pages go
// beside the project, and a named project's folder keeps no leftovers.
class PreviewFile {
public:
    PreviewFile(const EngineJob& job, const QByteArray& project)
        : job_(job)
        , project_(project)
    {
    }
    // In runPrint the PreviewFile is built after the EngineJob, so it is destroyed first, while
    // the job id is still open.
    ~PreviewFile() { reportengine::LlPreviewDeleteFilesA(job_.id(), project_.constData(), ""); }
    PreviewFile(const PreviewFile&) = delete;
    PreviewFile& operator=(const PreviewFile&) = delete;

private:
    const EngineJob& job_;
    QByteArray project_;
};

// The walk over the rows leaves the data set as it found it: on its
// record, its controls live.
class RowsWalk {
public:
    explicit RowsWalk(ModuleDataSet& dataSet)
        : dataSet_(dataSet)
        , row_(dataSet.rowNumber())
    {
        dataSet_.freezeControls();
    }
    ~RowsWalk()
    {
        // Every exception is swallowed because the destructor may run while another exception is
        // unwinding, and a second one would call std::terminate.
        try {
            if (row_ > 0)
                dataSet_.toRowNumber(row_);
            dataSet_.thawControls();
        } catch (...) {
            // The print is over; a data set that cannot go back stays where it is.
        }
    }
    RowsWalk(const RowsWalk&) = delete;
    RowsWalk& operator=(const RowsWalk&) = delete;

private:
    ModuleDataSet& dataSet_;
    int row_;
};

// The current record's fields as the engine takes them: numbers with "."
// as the decimal point and no grouping, dates as day numbers, Booleans as
// 1 or 0; times, texts and the rest as the module shows them.
class RowDefinitions {
public:
    RowDefinitions(const ModuleDataSet& dataSet, const QList<FieldInfo>& fields)
        : dataSet_(dataSet)
        , fields_(fields)
        , totals_(fields.size(), 0.0)
    {
    }

    void define(EngineJob& job, const QString& rowKind, bool addToTotals)
    {
        for (qsizetype i = 0; i < fields_.size(); ++i) {
            const FieldInfo& field = fields_[i];
            const QVariant value = dataSet_.value(field.index);
            // An invalid or null value becomes an empty string for the typed fields and is left
            // out of the totals; text fields always take the data set's own text.
            const bool empty = !value.isValid() || value.isNull();
            switch (field.kind) {
            case FieldKind::Integer:
                job.field(field.engineName, empty ? QString() : QString::number(value.toLongLong()),
                          reportengine::kTypeNumeric);
                break;
            case FieldKind::Float:
                // Ten fixed decimals never use an exponent and never group digits: 1234.5 becomes
                // "1234.5000000000".
                job.field(field.engineName, empty ? QString() : QString::number(value.toDouble(), 'f', 10),
                          reportengine::kTypeNumeric);
                break;
            case FieldKind::Date:
                // A date goes as a day count from 30 December 1899, so 1 January 1900 gives 2 and
                // any earlier date gives a negative number.
                job.field(field.engineName,
                          empty ? QString() : QString::number(QDate(1899, 12, 30).daysTo(value.toDate())),
                          reportengine::kTypeDateSerial);
                break;
            case FieldKind::Boolean:
                job.field(field.engineName, empty ? QString() : QString::number(value.toBool() ? 1 : 0),
                          reportengine::kTypeBoolean);
                break;
            default:
                job.field(field.engineName, dataSet_.text(field.index), reportengine::kTypeText);
                break;
            }
            // Each numeric field also defines Totale.<name>, the running sum of the rows added so
            // far. The definition before the start and the TOTALI row pass false, so no row counts
            // twice. For example, amounts 3 and 4.5 show Totale 3 on the first line and 7.5 on the
            // second and on TOTALI.
            if (isNumeric(field.kind)) {
                if (addToTotals && !empty)
                    totals_[i] += value.toDouble();
                job.field(QStringLiteral("Totale.") + field.engineName, QString::number(totals_[i], 'f', 10),
                          reportengine::kTypeNumeric);
            }
        }
        job.field(QStringLiteral("TipoRiga"), rowKind, reportengine::kTypeText);
    }

private:
    const ModuleDataSet& dataSet_;
    const QList<FieldInfo>& fields_;
    QVector<double> totals_;
};

// The project NomeReport names, when that file exists; empty otherwise.
QString namedProject(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // A name with a slash, backslash or colon is used as a path of its own. A bare name goes under
    // the host folder's Report folder and, having no suffix, gets ".lst": "Clienti" becomes
    // Report\Clienti.lst there.
    const bool withFolder = trimmed.contains(QLatin1Char('\\')) || trimmed.contains(QLatin1Char('/'))
                            || trimmed.contains(QLatin1Char(':'));
    QString native = os::NativePath(withFolder ? trimmed : os::hostFolder() + QStringLiteral("Report\\") + trimmed);
    if (QFileInfo(native).suffix().isEmpty())
        native = os::NativePath(native + QStringLiteral(".lst"));
    // A missing file gives an empty string, so print falls back to a generated list instead of
    // failing.
    return QFileInfo(native).isFile() ? native : QString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PrintFailure(QStringLiteral("impossibile scrivere il report %1: %2").arg(path, file.errorString()));
}

void defineVariables(EngineJob& job, const QString& title)
{
    job.variable(QStringLiteral("Titolo"), title, reportengine::kTypeText);
    job.variable(QStringLiteral("Note"), QString(), reportengine::kTypeText);
    job.variable(QStringLiteral("NumeraPagine"), QStringLiteral("Si"), reportengine::kTypeText);
}

void check(int result)
{
    if (result < 0)
        throw PrintFailure(engineFailure(result));
}

void runPrint(ModuleDataSet& dataSet, const QList<FieldInfo>& fields, const QString& title, const QString& project,
              int rows)
{
    QWidget* parent = QApplication::activeWindow();
    EngineJob job;
    RowDefinitions row(dataSet, fields);
    dataSet.first();
    // The engine checks the project's names against what is defined when
    // the print starts.
    defineVariables(job, title);
    // This first record is defined without adding to the totals; the loop defines it again, with
    // totals, when it prints it.
    row.define(job, QStringLiteral("DETTAGLI"), false);
    const QByteArray file = ansi(project);
    const QByteArray inCorso = ansi(kInCorso);
    const int start = reportengine::LlPrintWithBoxStartA(job.id(), 2, file.constData(), reportengine::kPrintToPreview,
                                                         2, parent, inCorso.constData());
    if (start == reportengine::kResultFileMissing)
        throw PrintFailure(QStringLiteral("il report %1 non si trova").arg(project));
    if (start == reportengine::kResultProjectInvalid)
        throw PrintFailure(QStringLiteral("il report %1 non è valido per questi dati").arg(project));
    check(start);
    // The guard is built only once the start has succeeded, so a failed start leaves no preview
    // deletion pending.
    const PreviewFile preview(job, file);
    check(reportengine::LlPrint(job.id()));
    const auto printLine = [&] {
        int result;
        // While LlPrintFields answers that it needs a page, the variables are defined again and
        // LlPrint starts the page; then the same line is tried again.
        while ((result = reportengine::LlPrintFields(job.id())) == reportengine::kResultNeedsPage) {
            defineVariables(job, title);
            check(reportengine::LlPrint(job.id()));
        }
        check(result);
    };
    int done = 0;
    for (; !dataSet.eof(); dataSet.next()) {
        // Progress is the percentage of rows sent, rounded: with 3 rows it shows 33, then 67, then
        // 100. print has already ruled out a row count of zero.
        reportengine::LlPrintSetBoxTextA(job.id(), inCorso.constData(),
                                         static_cast<int>(std::lround(100.0 * ++done / rows)));
        row.define(job, QStringLiteral("DETTAGLI"), true);
        printLine();
    }
    // The last line, for projects with totals; the lists that have none
    // print nothing for it.
    row.define(job, QStringLiteral("TOTALI"), false);
    printLine();
    while (reportengine::LlPrintFieldsEnd(job.id()) == reportengine::kResultNeedsPage)
        check(reportengine::LlPrint(job.id()));
    check(reportengine::LlPrintEnd(job.id(), 0));
    check(reportengine::LlPreviewDisplayA(job.id(), file.constData(), "", parent));
}

void print(QObject* dataSetObject, QObject* environmentObject)
{
    // The engine formats numbers and dates with this library's own settings.
    os::setModuleFormats();
    const ModuleEnvironment environment(environmentObject);
    ModuleDataSet dataSet(dataSetObject);
    const QString title = environment.setting(QStringLiteral("TitoloStampa"));
    const QString named = namedProject(environment.setting(QStringLiteral("NomeReport")));
    if (!dataSet.isOpen()) {
        ui::messageBox(QStringLiteral("Non ci sono dati da stampare."), ui::MessageKind::Information);
        return;
    }
    // The walk is set up before fetchAll, so the record and the frozen controls are restored even
    // when fetching or printing throws.
    RowsWalk walk(dataSet);
    dataSet.fetchAll();
    const int rows = dataSet.rowCount();
    if (rows == 0) {
        ui::messageBox(QStringLiteral("Non ci sono dati da stampare."), ui::MessageKind::Information);
        return;
    }
    const QList<FieldInfo> fields = readFields(dataSet);
    // A named project that exists is used as it is; planList and the generated project are used
    // only when no name is given or its file is not found.
    if (!named.isEmpty()) {
        runPrint(dataSet, fields, title, named, rows);
        return;
    }
    const ListPlan plan = planList(fields);
    if (plan.columns.isEmpty()) {
        ui::messageBox(QStringLiteral("Non ci sono colonne visibili da stampare."), ui::MessageKind::Information);
        return;
    }
    // The folder and its Stampa.lst are deleted when print returns, after runPrint has finished
    // with the project.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw PrintFailure(QStringLiteral("impossibile creare una cartella temporanea: %1").arg(folder.errorString()));
    const QString project = folder.filePath(QStringLiteral("Stampa.lst"));
    writeFile(project, listProject(plan));
    runPrint(dataSet, fields, title, project, rows);
}

} // namespace

void printDataSet(QObject* dataSet, QObject* environment) noexcept
{
    // An exception leaving a noexcept function calls std::terminate; the outer try keeps an
    // exception thrown by the error box itself from doing that.
    try {
        try {
            print(dataSet, environment);
        } catch (const std::exception& failure) {
            ui::messageBox(QStringLiteral("Stampa non riuscita: ") + QString::fromUtf8(failure.what()),
                           ui::MessageKind::Error);
        } catch (...) {
            ui::messageBox(QStringLiteral("Stampa non riuscita: errore imprevisto."), ui::MessageKind::Error);
        }
    } catch (...) {
        // Not even the error box could be shown; the host must go on.
    }
}

} // namespace printlib
