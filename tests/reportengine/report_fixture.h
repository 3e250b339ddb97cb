/*
 * Shared fixture for the report engine tests. Each test gets a temporary host folder, named by an
 * environment variable, that holds the engine's language files and a Report folder for projects.
 * advancedProject and simpleProject build project bytes line by line, join them with CR LF and
 * encode them as Windows-1252, and writeProject puts them on disk. The define helpers, startPrint
 * and printAdvanced call the engine in the order a print needs: variables and fields,
 * LlPrintWithBoxStartA, the options dialog answered by a ui::testing::Script, LlPrint, a
 * LlPrintFields loop, then LlPrintEnd. pdfWords and pdfPicture read the resulting PDF back through
 * the poppler tools, and TearDown closes every job that openJob recorded.
 */
#pragma once
// A host folder with the engine's language files, project files written the
// way the module writes them, the module's print loop over the engine's
// calls, and the PDF tools that read the pages back.
#include "os/format_settings.h"
#include "os/windows_1252.h"
#include "printengine/print_dialog.h"
#include "reportengine/ll_api.h"
#include "reportengine/report_value.h"
#include "support/pdf_text.h"
#include "support/scoped_env.h"
#include "ui/form.h"
#include "ui/testing.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRectF>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace report_test {

using test_support::pdfPages;
using test_support::pdfText;

inline QByteArray ansi(const QString& text)
{
    // The engine's A entry points take Windows-1252 bytes, so names, values and project text all
    // go through this encoding.
    QByteArray bytes;
    os::appendWindows1252(text, bytes);
    return bytes;
}

// A list column as advancedProject writes it: numeric adds ",Align=2" and the amount mask, and
// totals prints Totale.<name> on the totals line instead of a blank.
struct Column {
    QString name;
    int width;        // thousandths of a millimetre
    bool numeric;
    bool totals;
    bool wraps = false; // Fit=1 on the data line, as for a memo with whole memos
};

// The three columns of the test answer: 20, 60 and 30 mm wide, 110 mm in all; only IMPORTO is
// numeric and totalled.
inline const QList<Column> kColumns{{QStringLiteral("CODICE"), 20000, false, false},
                                    {QStringLiteral("DESCRIZIONE"), 60000, false, false},
                                    {QStringLiteral("IMPORTO"), 30000, true, true}};

// The advanced project exactly as the module writes it for kColumns (CR LF,
// Windows-1252, "¨" quotes), with one change a user makes in the designer:
// the title object sits on the "First Page" layer (LayerID=1), so that it
// prints on page 1 only, while the notes stay on the base layer.
inline QByteArray advancedProject(const QList<Column>& columns = kColumns, bool pageNumbers = true, bool landscape = false)
{
    // Landscape swaps the page's width and height, giving 296300 by 210000 thousandths of a
    // millimetre.
    const QString xSize = landscape ? QStringLiteral("296300") : QStringLiteral("210000");
    const QString ySize = landscape ? QStringLiteral("210000") : QStringLiteral("296300");
    const QString orientation = landscape ? QStringLiteral("2") : QStringLiteral("1");
    // The ¨ character that the project declares as its text quote; ansi turns it into a single
    // byte.
    const QString q = QStringLiteral("\u00A8");
    const QString font = QStringLiteral("{(0,0,0),10,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}");
    const QString totalsFont = QStringLiteral(" Font={(0,0,0),10,-11,0,0,0,700,0,0,0,0,3,2,1,34,Arial}");
    const QString mask = QStringLiteral("\"---,---,---,--&.##\"");
    QStringList l{QStringLiteral("[List description]"), QStringLiteral("[Description]"), QStringLiteral(" Text=Report"),
                  QStringLiteral(" FileVersion=3"), QStringLiteral(" Units=SCM-Units"), QStringLiteral(" TextQuote.Start=168"),
                  QStringLiteral(" TextQuote.End=168"), QStringLiteral(" Created=08/09/1999, 08:59:15"),
                  QStringLiteral(" CreatedByApp=DELPHI.EXE [1.00]"), QStringLiteral(" CreatedByDLL=REPORT.DLL [6.042]"),
                  QStringLiteral(" LastModified=09/09/1999, 10:37:37"), QStringLiteral(" LastModifiedByApp=VAREV.EXE []"),
                  QStringLiteral(" LastModifiedByDLL=REPORT.DLL [6.042]"), QStringLiteral("[Layout]"),
                  QStringLiteral(" P1.Template="), QStringLiteral(" P2.Template="), QStringLiteral(" xOffset=0"),
                  QStringLiteral(" yOffset=0"), QStringLiteral(" xSize=") + xSize, QStringLiteral(" ySize=") + ySize};
    // The P1 and P2 layout entries repeat the page's offsets and sizes.
    for (const QString& p : {QStringLiteral("P1."), QStringLiteral("P2.")})
        l << QStringLiteral(" %1xOffset=0").arg(p) << QStringLiteral(" %1yOffset=0").arg(p)
          << QStringLiteral(" %1xSize=").arg(p) + xSize << QStringLiteral(" %1ySize=").arg(p) + ySize;
    l << QStringLiteral(" xGrid=1000") << QStringLiteral(" yGrid=1000") << QStringLiteral(" GridShow=FALSE")
      << QStringLiteral(" GridSnap=FALSE") << QStringLiteral(" PhysicalPage=TRUE") << QStringLiteral(" P1.PhysicalPage=TRUE")
      << QStringLiteral(" P2.PhysicalPage=TRUE") << QStringLiteral(" Orientation=") + orientation
      << QStringLiteral(" P1.Orientation=") + orientation << QStringLiteral(" P2.Orientation=") + orientation
      << QStringLiteral(" EnhancedExpressions=TRUE") << QStringLiteral(" EnhancedOldExpressions=FALSE")
      << QStringLiteral(" Decimals=2") << QStringLiteral(" DefFont={(0,0,0),12,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}")
      << QStringLiteral("[UserSection]") << QStringLiteral("[SumVariables]");
    // The target is zero-padded to two digits: i = 7 writes " Sum7=@Sum07;F;".
    for (int i = 1; i <= 50; ++i)
        l << QStringLiteral(" Sum%1=@Sum%2;F;").arg(i).arg(i, 2, 10, QLatin1Char('0'));
    l << QStringLiteral("[Layer]") << QStringLiteral(" Name=Base") << QStringLiteral(" Condition=")
      << QStringLiteral(" WorkspaceColor=(0,0,0)") << QStringLiteral(" Visible=TRUE") << QStringLiteral(" LayerID=0")
      << QStringLiteral("[Layer]") << QStringLiteral(" Name=First Page") << QStringLiteral(" Condition=Page() = 1")
      << QStringLiteral(" WorkspaceColor=(0,128,64)") << QStringLiteral(" Visible=TRUE") << QStringLiteral(" LayerID=1")
      << QStringLiteral("[Layer]") << QStringLiteral(" Name=Following Pages") << QStringLiteral(" Condition=Page() <> 1")
      << QStringLiteral(" WorkspaceColor=(0,0,255)") << QStringLiteral(" Visible=TRUE") << QStringLiteral(" LayerID=2");
    // The list object; its rectangle, like the page, is swapped for landscape.
    l << QStringLiteral("[Object]") << QStringLiteral(" ObjectID=6") << QStringLiteral(" ObjectName=Elenco")
      << QStringLiteral(" Identifier=")
      << (landscape ? QStringLiteral(" Rect=(11600,27400,269400,193600)") : QStringLiteral(" Rect=(11600,27400,193600,269400)"))
      << QStringLiteral(" FgColor=(0,0,0)") << QStringLiteral(" BkColor=(255,255,128)") << QStringLiteral(" Locked=FALSE")
      << QStringLiteral(" UserLocked=FALSE") << QStringLiteral(" Condition=") << QStringLiteral(" LinkID=4")
      << QStringLiteral(" LinkToID=0") << QStringLiteral(" LinkMode=32") << QStringLiteral(" LinkTest=-1948")
      << QStringLiteral(" LayerID=0") << QStringLiteral(" GroupID=0") << QStringLiteral(" Font=") + font
      << QStringLiteral(" bFooterOnBottom=FALSE") << QStringLiteral(" bFillBottom=FALSE") << QStringLiteral(" bTransparent=TRUE")
      << QStringLiteral(" [ColumnsX]") << QStringLiteral("  {") << QStringLiteral("  bStripes=FALSE")
      << QStringLiteral("  StripesRaster=2") << QStringLiteral("  StripesRasterColor=(255,255,0)")
      << QStringLiteral("  bWrapAllowed=FALSE") << QStringLiteral("  }");
    const QString common = QStringLiteral(",Separator=TRUE,SepWidth=0,Expression=TRUE,");
    // Identical to common except for Fit=1, placed between Separator and SepWidth.
    const QString wrapping = QStringLiteral(",Separator=TRUE,Fit=1,SepWidth=0,Expression=TRUE,");
    const QString space = QStringLiteral("Space=(1000,500,1000,500),bRTF=FALSE,Text=");
    auto start = [&](const Column& c) {
        // For IMPORTO this gives "  ,Width=30000,Align=2"; text columns get the width alone.
        return QStringLiteral("  ,Width=%1%2").arg(c.width).arg(c.numeric ? QStringLiteral(",Align=2") : QString());
    };
    // One Frame entry per column, numbered from 0, then the list font line; the data line and the
    // totals line both end this way.
    auto frames = [&] {
        for (int i = 0; i < columns.size(); ++i)
            l << QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i);
        l << QStringLiteral("  LFont=default");
    };
    l << QStringLiteral(" [Columns]") << QStringLiteral("  {");
    for (const Column& c : columns) {
        // A numeric column prints through the mask, giving
        // "Fstr$(IMPORTO,\"---,---,---,--&.##\",1)"; a text column uses its name as the
        // expression.
        const QString expression = c.numeric ? QStringLiteral("Fstr$(%1,%2,1)").arg(c.name, mask) : c.name;
        l << start(c) + (c.wraps ? wrapping : common) + space + q + expression + q;
    }
    frames();
    // The data line prints only for rows whose TipoRiga is DETTAGLI, and the totals line below
    // only for TOTALI.
    l << QStringLiteral("  LCondition=TipoRiga='DETTAGLI'") << QStringLiteral("  IgnoreEmpty=1") << QStringLiteral("  }");
    l << QStringLiteral(" [Columns1]") << QStringLiteral("  {");
    for (const Column& c : columns) {
        // A totalled column shows the running total through the same mask; other cells print the
        // quoted literal " ", so they stay blank.
        const QString expression = c.totals ? QStringLiteral("Fstr$(Totale.%1,%2,1)").arg(c.name, mask) : QStringLiteral("\" \"");
        // totalsFont begins with a space, so the bold font item reads ", Font={…}" ahead of the
        // spacing and the text.
        l << start(c) + common + totalsFont + QLatin1Char(',') + space + q + expression + q;
    }
    frames();
    l << QStringLiteral("  LCondition=TipoRiga='TOTALI'") << QStringLiteral("  IgnoreEmpty=1") << QStringLiteral("  }");
    l << QStringLiteral(" [HeaderColumns]") << QStringLiteral("  {");
    for (const Column& c : columns)
        l << start(c) + common + space + q + QLatin1Char('"') + c.name + QLatin1Char('"') + q;
    for (int i = 0; i < columns.size(); ++i)
        l << QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i);
    l << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=") << QStringLiteral("  IgnoreEmpty=1")
      << QStringLiteral("  }") << QStringLiteral(" [GroupColumnsX]") << QStringLiteral("  {")
      << QStringLiteral("  DataLineMustFollow=TRUE") << QStringLiteral("  }");
    // Every text object shares ObjectID=1 and the same flags; only its rectangle, link ID, layer
    // and expression vary.
    auto text = [&](const QString& rect, int linkId, int layer, const QString& expression) {
        l << QStringLiteral("[Object]") << QStringLiteral(" ObjectID=1") << QStringLiteral(" ObjectName=Testo")
          << QStringLiteral(" Identifier=") << QStringLiteral(" Rect=") + rect << QStringLiteral(" FgColor=(0,0,0)")
          << QStringLiteral(" BkColor=(255,255,255)") << QStringLiteral(" Locked=FALSE") << QStringLiteral(" UserLocked=FALSE")
          << QStringLiteral(" Condition=") << QStringLiteral(" LinkID=%1").arg(linkId) << QStringLiteral(" LinkToID=0")
          << QStringLiteral(" LinkMode=32") << QStringLiteral(" LinkTest=-15880") << QStringLiteral(" LayerID=%1").arg(layer)
          << QStringLiteral(" GroupID=0") << QStringLiteral(" bWYSIWYGDialog=TRUE") << QStringLiteral(" bPageWrap=FALSE")
          << QStringLiteral(" [Lines]") << QStringLiteral("  {") << QStringLiteral("  ,OptimSpaces=TRUE,Text=") + q + expression + q
          << QStringLiteral("  }");
    };
    // The page-number text is optional and moves to the lower right of the landscape page when
    // landscape is set.
    if (pageNumbers)
        text(landscape ? QStringLiteral("(242500,196700,269400,204100)") : QStringLiteral("(161600,276700,188500,284100)"), 3, 0,
             QStringLiteral("\"Pagina n\u00B0 \"+str$(Page(),2,0)"));
    text(QStringLiteral("(12200,7900,194400,13400)"), 3, 1, QStringLiteral("Titolo"));
    text(QStringLiteral("(12200,17000,194400,25400)"), 3, 0, QStringLiteral("Note"));
    l << QStringLiteral("[UserVariables]");
    // Users 1 to 50 point to @User01 through @User50, and users 51 to 100 point to @Utente01
    // through @Utente50.
    for (int i = 1; i <= 50; ++i)
        l << QStringLiteral(" User%1=@User%2").arg(i).arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 50; ++i)
        l << QStringLiteral(" User%1=@Utente%2").arg(i + 50).arg(i, 2, 10, QLatin1Char('0'));
    // The final CR LF also ends the last line, which the byte-for-byte round trip of the project
    // file relies on.
    return ansi(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The simple project as the module writes it: one column, "Descrizione".
inline QByteArray simpleProject()
{
    const QString q = QStringLiteral("\u00A8");
    QStringList l{QStringLiteral("[List description]"), QStringLiteral("[Description]"), QStringLiteral(" Text=Stampa Query"),
                  QStringLiteral(" FileVersion=3"), QStringLiteral(" Units=SCM-Units"), QStringLiteral(" TextQuote.Start=168"),
                  QStringLiteral(" TextQuote.End=168"), QStringLiteral(" Created=20/09/1999, 15:48:25"),
                  QStringLiteral(" CreatedByApp=DELPHI.EXE [1.00]"), QStringLiteral(" CreatedByDLL=REPORT.DLL [6.042]"),
                  QStringLiteral(" CreatedByUser=Utente su PC"), QStringLiteral(" LastModified=20/01/2000, 17:46:46"),
                  QStringLiteral(" LastModifiedByApp=KAPRED.EXE []"), QStringLiteral(" LastModifiedByDLL=REPORT.DLL [6.042]"),
                  QStringLiteral(" LastModifiedByUser=Utente su PC"), QStringLiteral("[Layout]"), QStringLiteral(" P1.Template="),
                  QStringLiteral(" P2.Template="), QStringLiteral(" xOffset=0"), QStringLiteral(" yOffset=0"),
                  QStringLiteral(" xSize=210000"), QStringLiteral(" ySize=296900")};
    for (const QString& p : {QStringLiteral("P1."), QStringLiteral("P2.")})
        l << QStringLiteral(" %1xOffset=0").arg(p) << QStringLiteral(" %1yOffset=0").arg(p)
          << QStringLiteral(" %1xSize=210000").arg(p) << QStringLiteral(" %1ySize=296900").arg(p);
    l << QStringLiteral(" xGrid=1000") << QStringLiteral(" yGrid=1000") << QStringLiteral(" GridShow=FALSE")
      << QStringLiteral(" GridSnap=FALSE") << QStringLiteral(" PhysicalPage=TRUE") << QStringLiteral(" P1.PhysicalPage=TRUE")
      << QStringLiteral(" P2.PhysicalPage=TRUE") << QStringLiteral(" Orientation=1") << QStringLiteral(" P1.Orientation=1")
      << QStringLiteral(" P2.Orientation=1") << QStringLiteral(" EnhancedExpressions=TRUE")
      << QStringLiteral(" EnhancedOldExpressions=FALSE") << QStringLiteral(" Decimals=2")
      << QStringLiteral(" DefFont={(0,0,0),12,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}") << QStringLiteral("[UserSection]")
      << QStringLiteral("[SumVariables]");
    for (int i = 1; i <= 25; ++i)
        l << QStringLiteral(" Sum%1=@Sum%2;F;").arg(i).arg(i, 2, 10, QLatin1Char('0'));
    // Sums 26 to 50 use the unpadded number twice: i = 26 writes " Sum26=@Summe26;F;".
    for (int i = 26; i <= 50; ++i)
        l << QStringLiteral(" Sum%1=@Summe%1;F;").arg(i);
    l << QStringLiteral("[Layer]") << QStringLiteral(" Name=Base") << QStringLiteral(" Condition=")
      << QStringLiteral(" WorkspaceColor=(0,0,0)") << QStringLiteral(" Visible=TRUE") << QStringLiteral(" LayerID=0")
      << QStringLiteral("[Layer]") << QStringLiteral(" Name=First Page") << QStringLiteral(" Condition=Page() = 1")
      << QStringLiteral(" WorkspaceColor=(0,128,64)") << QStringLiteral(" Visible=TRUE") << QStringLiteral(" LayerID=1")
      << QStringLiteral("[Layer]") << QStringLiteral(" Name=Following Pages") << QStringLiteral(" Condition=Page() <> 1")
      << QStringLiteral(" WorkspaceColor=(0,0,255)") << QStringLiteral(" Visible=TRUE") << QStringLiteral(" LayerID=2");
    l << QStringLiteral("[Object]") << QStringLiteral(" ObjectID=6") << QStringLiteral(" ObjectName=Elenco")
      << QStringLiteral(" Identifier=") << QStringLiteral(" Rect=(12000,6000,196700,276700)")
      << QStringLiteral(" FgColor=(255,255,255)") << QStringLiteral(" BkColor=(255,255,255)") << QStringLiteral(" Locked=FALSE")
      << QStringLiteral(" UserLocked=FALSE") << QStringLiteral(" Condition=") << QStringLiteral(" LinkID=14")
      << QStringLiteral(" LinkToID=0") << QStringLiteral(" LinkMode=32") << QStringLiteral(" LinkTest=-26860")
      << QStringLiteral(" LayerID=0") << QStringLiteral(" GroupID=0")
      << QStringLiteral(" Font={(0,0,0),9,-16,0,0,0,400,0,0,0,0,0,0,0,0,Courier New}")
      << QStringLiteral(" bFooterOnBottom=FALSE") << QStringLiteral(" bFillBottom=FALSE") << QStringLiteral(" bTransparent=TRUE")
      << QStringLiteral(" [ColumnsX]") << QStringLiteral("  {") << QStringLiteral("  bStripes=FALSE")
      << QStringLiteral("  StripesRaster=1") << QStringLiteral("  StripesRasterColor=(192,192,192)")
      << QStringLiteral("  bWrapAllowed=FALSE") << QStringLiteral("  }") << QStringLiteral(" [Columns]") << QStringLiteral("  {")
      << QStringLiteral("  ,Width=269000,Separator=TRUE,SepWidth=0,Expression=TRUE,Space=(1000,500,1000,500),bRTF=FALSE,Text=")
             + q + QStringLiteral("Descrizione") + q;
    // Four frame entries, Frame0 to Frame3, even though the project has a single column.
    for (int i = 0; i <= 3; ++i)
        l << QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i);
    l << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=") << QStringLiteral("  IgnoreEmpty=1")
      << QStringLiteral("  }") << QStringLiteral(" [GroupColumnsX]") << QStringLiteral("  {")
      << QStringLiteral("  DataLineMustFollow=TRUE") << QStringLiteral("  }") << QStringLiteral("[UserVariables]");
    for (int i = 1; i <= 50; ++i)
        l << QStringLiteral(" User%1=@User%2").arg(i).arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 50; ++i)
        l << QStringLiteral(" User%1=@Utente%2").arg(i + 50).arg(i, 2, 10, QLatin1Char('0'));
    // Encoded as Windows-1252, just as advancedProject is.
    return ansi(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A word of a PDF page and its box, in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of one page (1-based) as pdftotext places them; the page's size
// in points goes to pageSize.
inline QList<PdfWord> pdfWords(const QString& path, int page, QSizeF* pageSize = nullptr)
{
    // -bbox makes pdftotext write HTML-like markup with one word tag per word, and -f and -l with
    // the same page limit it to that page; "-" sends it to standard output.
    const QString html = test_support::popplerOutput(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path,
         QStringLiteral("-")});
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // When the page tag cannot be found, pageSize receives an empty QSizeF.
    if (pageSize) {
        const QRegularExpressionMatch size = pageTag.match(html);
        *pageSize = size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
    }
    QList<PdfWord> words;
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        // The entities are undone with &amp; last, so a literal "&lt;" written in the PDF comes
        // out as "&lt;" and not as "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // The box runs from xMin, yMin to xMax, yMax, in points with y growing downwards.
        words.append({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// About 2.835 points per millimetre: the list's left edge at 11600 thousandths, 11.6 mm, lies at
// about 32.9 points.
inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// One page drawn at 72 dots per inch in grey levels (pdftoppm), so that a
// pixel is a point; empty when it cannot be drawn.
inline QImage pdfPicture(const QString& path, int page)
{
    QProcess process;
    // With -gray and no output file name, pdftoppm writes a PGM image to standard output, which is
    // decoded below.
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                                                QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), path});
    // A run that takes more than 60 seconds or exits with a non-zero code gives an empty image.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QImage();
    return QImage::fromData(process.readAllStandardOutput(), "PGM");
}

// What one print did.
struct PrintOutcome {
    int start = 0;           // LlPrintWithBoxStartA
    int options = 0;         // LlPrintOptionsDialogA
    int newPages = 0;        // -998 answers of LlPrintFields
    int end = 0;             // LlPrintEnd
    QString preview;         // the preview file's native path
};

// Fixture for the engine tests: a temporary host folder per test, the helpers that define fields
// and run a print, and cleanup of the jobs it opened.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setModuleFormats();
        ASSERT_TRUE(dir_.isValid());
        // The host folder variable points at the temporary folder; keeping it in host_ makes the
        // setting last as long as the fixture.
        host_ = std::make_unique<test_support::ScopedEnv>("VRUNDA_HOST_DIR", dir_.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("reportengine"))));
        // Only the *.lng files are copied, into a reportengine subfolder, and every copy must
        // succeed before the test runs.
        const QDir shipped(QStringLiteral(VRUNDA_SOURCE_DIR "/resources/reportengine"));
        for (const QString& name : shipped.entryList({QStringLiteral("*.lng")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), dir_.filePath(QStringLiteral("reportengine/") + name)));
        // Projects are written under Report, and their preview PDFs are created beside them.
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("Report"))));
    }

    void TearDown() override
    {
        // Every job that openJob recorded is closed here, even when the test failed halfway.
        for (int job : jobs_)
            reportengine::LlJobClose(job);
    }

    QString file(const QString& relative) const { return dir_.filePath(relative); }

    // The file closes when out goes out of scope. Empty bytes still create a file of 0 bytes,
    // which the refused-projects test relies on. A failed open is only an EXPECT, so the path is
    // returned either way.
    QString writeProject(const QString& relative, const QByteArray& bytes)
    {
        QFile out(file(relative));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file(relative);
    }

    // Only non-negative handles are recorded for TearDown; a negative result is passed back for
    // the test to check.
    int openJob(int language = -1)
    {
        const int job = reportengine::LlJobOpen(language);
        if (job >= 0)
            jobs_.push_back(job);
        return job;
    }

    static void defineText(int job, bool variable, const QString& name, const QString& value)
    {
        const QByteArray n = ansi(name);
        const QByteArray v = ansi(value);
        // A variable is defined with the text type through LlDefineVariableExtA, a field through
        // LlDefineFieldExtA; both pass an empty last argument.
        if (variable)
            reportengine::LlDefineVariableExtA(job, n.constData(), v.constData(), int(reportengine::kTypeText), "");
        else
            reportengine::LlDefineFieldExtA(job, n.constData(), v.constData(), int(reportengine::kTypeText), "");
    }

    static void defineNumber(int job, const QString& name, const QString& value)
    {
        reportengine::LlDefineFieldExtA(job, ansi(name).constData(), ansi(value).constData(), int(reportengine::kTypeNumeric), "");
    }

    static void defineVariables(int job)
    {
        defineText(job, true, QStringLiteral("NumeraPagine"), QStringLiteral("Si"));
        defineText(job, true, QStringLiteral("Titolo"), QStringLiteral("Ditta: Prova Srl Tabella: MOVIMENTI"));
        defineText(job, true, QStringLiteral("Note"), QStringLiteral("Note di stampa"));
    }

    // The fields of row (1-based) of the answer the tests print; total is
    // the running total the module keeps.
    // An amount as the module defines money: always with its two decimals.
    static QString money(double value)
    {
        // Two decimals with a comma and no thousands grouping: 1234.5 gives "1234,50", and 4.5
        // gives "4,50".
        return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    }

    // Row 3 with total 6 defines "C0003", "Riga numero 3", IMPORTO "4,50" (3 × 1.5), TipoRiga
    // DETTAGLI and Totale.IMPORTO "6,00". An empty but non-null description is used as it is; only
    // a null one falls back to "Riga numero N".
    static void defineRow(int job, int row, double total, bool totals, const QString& description = QString())
    {
        defineText(job, false, QStringLiteral("CODICE"), QStringLiteral("C%1").arg(row, 4, 10, QLatin1Char('0')));
        defineText(job, false, QStringLiteral("DESCRIZIONE"),
                   description.isNull() ? QStringLiteral("Riga numero %1").arg(row) : description);
        defineNumber(job, QStringLiteral("IMPORTO"), money(row * 1.5));
        defineText(job, false, QStringLiteral("TipoRiga"), totals ? QStringLiteral("TOTALI") : QStringLiteral("DETTAGLI"));
        defineNumber(job, QStringLiteral("Totale.IMPORTO"), money(total));
    }

    // The variables and the fields of the first row, as the module defines
    // them before it starts a print.
    static void defineFirstRow(int job, double total = 0)
    {
        // The variable list is started and filled before the field list, and both come before
        // LlPrintWithBoxStartA.
        reportengine::LlDefineVariableStart(job);
        defineVariables(job);
        reportengine::LlDefineFieldStart(job);
        defineRow(job, 1, total, false);
    }

    // Sends what the printer route prints to the PDF file at path.
    static void printToPdf(const QString& path)
    {
        // The path is captured by value, and the answer sends the printer's output to a PDF file,
        // returning true. It stays set until setPrintAnswer({}) is called.
        printengine::testing::setPrintAnswer([path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
    }

    // Starts a print of project with the first row defined, the preview or
    // the printer chosen in the options dialog, and the first page: 0, or
    // the first engine result that is not.
    static int startPrint(int job, const QString& project, bool toPrinter)
    {
        defineFirstRow(job);
        // A failed start returns at once, so the options dialog is never expected and the script
        // below is never armed.
        int result = reportengine::LlPrintWithBoxStartA(job, 2, ansi(project).constData(), 512, 2, nullptr, "Stampa");
        if (result != 0)
            return result;
        // The script lives until the function returns, which covers the options dialog call.
        ui::testing::Script script;
        script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [toPrinter](ui::Form& form) {
            form.findChild<QRadioButton*>(toPrinter ? QStringLiteral("RadioPrinter") : QStringLiteral("RadioPreview"))
                ->setChecked(true);
            form.setModalResult(ui::mrOk);
        });
        result = reportengine::LlPrintOptionsDialogA(job, nullptr, "Configurazione");
        // 0 only when start, options and the first page all succeeded; otherwise the first
        // non-zero result.
        return result != 0 ? result : reportengine::LlPrint(job);
    }

    // Answers the options dialog with OK (preview).
    static void acceptOptions(ui::testing::Script& script)
    {
        // The radio buttons are left as they are, and the options dialog starts with preview
        // chosen.
        script.expectModal(QStringLiteral("ReportPrintOptionsDialog"), [](ui::Form& form) {
            form.setModalResult(ui::mrOk);
        });
    }

    // The module's advanced print of `rows` rows with totals, up to
    // LlPrintEnd (no preview window).
    // describe gives a row's DESCRIZIONE in place of "Riga numero N".
    PrintOutcome printAdvanced(int job, const QString& project, int rows,
                               const std::function<QString(int row)>& describe = {})
    {
        PrintOutcome outcome;
        const QByteArray name = ansi(project);
        defineFirstRow(job);
        // The project name is kept in name so that its bytes outlive the call.
        outcome.start = reportengine::LlPrintWithBoxStartA(job, 2, name.constData(), reportengine::kPrintToPreview, 2, nullptr,
                                                           "Stampa in corso...");
        if (outcome.start != 0)
            return outcome;
        reportengine::LlPrintSetOption(job, 0, -32768);
        {
            ui::testing::Script script;
            acceptOptions(script);
            // The script's scope ends right after the dialog, so no later modal is expected.
            outcome.options = reportengine::LlPrintOptionsDialogA(job, nullptr, "Configurazione parametri di stampa");
        }
        if (outcome.options != 0)
            return outcome;
        // LlPrint opens the first page before any row is printed.
        EXPECT_EQ(reportengine::LlPrint(job), 0);
        double total = 0;
        // Retries LlPrintFields for as long as it answers kResultNeedsPage, each time defining the
        // variables again and opening a page with LlPrint, so the row that did not fit lands on
        // the new page. Each retry is counted in newPages.
        auto printLine = [&] {
            while (reportengine::LlPrintFields(job) == reportengine::kResultNeedsPage) {
                ++outcome.newPages;
                defineVariables(job);
                EXPECT_EQ(reportengine::LlPrint(job), 0);
            }
        };
        for (int row = 1; row <= rows; ++row) {
            // Integer percent: with 200 rows, row 1 gives 0 and row 200 gives 100.
            reportengine::LlPrintSetBoxTextA(job, "Preparazione alla stampa in corso...", row * 100 / rows);
            // The total includes the current row before it is defined: after row 2 it is 1.5 + 3 =
            // 4.5.
            total += row * 1.5;
            defineRow(job, row, total, false, describe ? describe(row) : QString());
            printLine();
        }
        // The totals line repeats the last row's fields with TipoRiga TOTALI and the final total,
        // so only the Columns1 line matches it.
        defineRow(job, rows, total, true);
        printLine();
        // The loop body is empty; it keeps calling LlPrintFieldsEnd until that call no longer asks
        // for a new page.
        while (reportengine::LlPrintFieldsEnd(job) == reportengine::kResultNeedsPage) {
        }
        outcome.end = reportengine::LlPrintEnd(job, 0);
        // The preview path is derived from the project path with an empty second argument, the
        // same way the tests look it up.
        outcome.preview = reportengine::previewFilePath(project, QString());
        return outcome;
    }

    // Members are destroyed in reverse order, so host_ goes before the temporary folder it names
    // is removed.
    QTemporaryDir dir_;
    std::unique_ptr<test_support::ScopedEnv> host_;
    // The handles that openJob returned, closed in TearDown.
    std::vector<int> jobs_;
};

} // namespace report_test
