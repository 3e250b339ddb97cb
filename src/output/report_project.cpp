/*
 * Builds list-report projects as lists of text lines and writes them in Windows-1252 with CRLF
 * endings. RigheProgettoAvanzato gives one column to each printed answer field, sized by
 * ImpaginaColonne; a detail line, an optional totals line and a header line share the same widths,
 * followed by page-number, title and note objects. RigheProgettoStandard gives one wide
 * Descrizione column, with the font shrunk to fit the longest text line. Small helpers write the
 * fixed sections in the order the builders call them: description, layout, sum variables, layers,
 * list object, columns, text objects and user variables. ScriviProgetto saves through QSaveFile
 * and throws when saving fails.
 */
#include "output/report_project.h"

#include "db/dataset.h"
#include "db/field.h"
#include "os/native_path.h"
#include "os/windows_1252.h"
#include "output/field_kinds.h"
#include "query/column_codes.h"
#include "ui/db_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace output {

namespace {

// U+00A8 is code 168, the quote declared by TextQuote.Start and TextQuote.End in each description.
const QString kVirgolette = QStringLiteral("\u00A8");
// kSpazio ends with an opening quote; each caller appends an expression and then kVirgolette to
// close it. kColonna is the tail of a column that does not wrap, and wrapping columns add Fit=1
// instead.
const QString kSpazio = QStringLiteral(",Space=(1000,500,1000,500),bRTF=FALSE,Text=") + kVirgolette;
const QString kColonna = QStringLiteral(",Separator=TRUE,SepWidth=0,Expression=TRUE") + kSpazio;



QString riga(const QString& testo)
{
    // Entries inside a section are indented by one space; section headers have none, and entries
    // of a nested column block have two.
    return QLatin1Char(' ') + testo;
}

// The font of a text or list: colour bytes low first, the point size, the
// height field, weight, italic, underline, strike-out, the tail and the name.
QString lineaCarattere(const QFont& carattere, const QColor& colore, const QString& altezza, const QString& coda,
                       bool grassetto)
{
    // A font sized in pixels reports pointSize -1, so any size below 1 falls back to 8. Bold
    // writes weight 700, otherwise 400, and the altezza and coda fragments are copied exactly as
    // the caller gives them.
    return QStringLiteral(" Font={(%1,%2,%3),%4%5%6,%7,%8,%9")
               .arg(colore.red())
               .arg(colore.green())
               .arg(colore.blue())
               .arg(carattere.pointSize() > 0 ? carattere.pointSize() : 8)
               .arg(altezza)
               .arg(grassetto ? QStringLiteral("700") : QStringLiteral("400"))
               .arg(carattere.italic() ? QStringLiteral("255") : QStringLiteral("0"))
               .arg(carattere.underline() ? 1 : 0)
               .arg(carattere.strikeOut() ? 1 : 0)
           + coda + carattere.family() + QLatin1Char('}');
}

void intestazione(QStringList& righe, const QStringList& descrizione)
{
    righe << QStringLiteral("[List description]") << QStringLiteral("[Description]");
    for (const QString& voce : descrizione)
        righe << riga(voce);
}

void layout(QStringList& righe, bool orizzontale, const QString& altezzaVerticale)
{
    // Landscape swaps the sides; the portrait height comes from the caller, 296300 for the
    // advanced project and 296900 for the standard one.
    const QString x = orizzontale ? QStringLiteral("296300") : QStringLiteral("210000");
    const QString y = orizzontale ? QStringLiteral("210000") : altezzaVerticale;
    const QString orientamento = orizzontale ? QStringLiteral("2") : QStringLiteral("1");
    righe << QStringLiteral("[Layout]") << riga(QStringLiteral("P1.Template=")) << riga(QStringLiteral("P2.Template="))
          << riga(QStringLiteral("xOffset=0")) << riga(QStringLiteral("yOffset=0")) << riga(QStringLiteral("xSize=") + x)
          << riga(QStringLiteral("ySize=") + y);
    // The same offsets and sizes are repeated for the P1. and P2. pages.
    for (const QString& pagina : {QStringLiteral("P1."), QStringLiteral("P2.")}) {
        righe << riga(pagina + QStringLiteral("xOffset=0")) << riga(pagina + QStringLiteral("yOffset=0"))
              << riga(pagina + QStringLiteral("xSize=") + x) << riga(pagina + QStringLiteral("ySize=") + y);
    }
    righe << riga(QStringLiteral("xGrid=1000")) << riga(QStringLiteral("yGrid=1000"))
          << riga(QStringLiteral("GridShow=FALSE")) << riga(QStringLiteral("GridSnap=FALSE"))
          << riga(QStringLiteral("PhysicalPage=TRUE")) << riga(QStringLiteral("P1.PhysicalPage=TRUE"))
          << riga(QStringLiteral("P2.PhysicalPage=TRUE")) << riga(QStringLiteral("Orientation=") + orientamento)
          << riga(QStringLiteral("P1.Orientation=") + orientamento)
          << riga(QStringLiteral("P2.Orientation=") + orientamento) << riga(QStringLiteral("EnhancedExpressions=TRUE"))
          << riga(QStringLiteral("EnhancedOldExpressions=FALSE")) << riga(QStringLiteral("Decimals=2"))
          << riga(QStringLiteral("DefFont={(0,0,0),12,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}"));
}

void variabiliSomma(QStringList& righe, const QString& dopo25)
{
    righe << QStringLiteral("[UserSection]") << QStringLiteral("[SumVariables]");
    // For example, i=7 writes "Sum7=@Sum07;F;", and i=30 with dopo25 "Summe" writes
    // "Sum30=@Summe30;F;".
    for (int i = 1; i <= 50; ++i) {
        const QString nome = i <= 25 ? QStringLiteral("Sum") : dopo25;
        righe << riga(QStringLiteral("Sum%1=@%2%3;F;").arg(i).arg(nome).arg(i, 2, 10, QLatin1Char('0')));
    }
}

void livelli(QStringList& righe)
{
    const struct {
        const char* nome;
        const char* condizione;
        const char* colore;
    } livelli[] = {{"Base", "", "(0,0,0)"},
                   {"First Page", "Page() = 1", "(0,128,64)"},
                   {"Following Pages", "Page() <> 1", "(0,0,255)"}};
    int numero = 0;
    // Layer IDs run 0, 1, 2 in table order; every object written here uses layer 0.
    for (const auto& livello : livelli) {
        righe << QStringLiteral("[Layer]") << riga(QStringLiteral("Name=") + QLatin1String(livello.nome))
              << riga(QStringLiteral("Condition=") + QLatin1String(livello.condizione))
              << riga(QStringLiteral("WorkspaceColor=") + QLatin1String(livello.colore))
              << riga(QStringLiteral("Visible=TRUE")) << riga(QStringLiteral("LayerID=%1").arg(numero++));
    }
}

void oggettoElenco(QStringList& righe, const QString& rect, const QString& primoPiano, const QString& sfondo,
                   const QString& linkId, const QString& linkTest, const QString& carattere, const QString& raster,
                   const QString& colore)
{
    // The ColumnsX block closes the object; the caller's column sections follow it.
    righe << QStringLiteral("[Object]") << riga(QStringLiteral("ObjectID=6")) << riga(QStringLiteral("ObjectName=Elenco"))
          << riga(QStringLiteral("Identifier=")) << riga(QStringLiteral("Rect=") + rect)
          << riga(QStringLiteral("FgColor=") + primoPiano) << riga(QStringLiteral("BkColor=") + sfondo)
          << riga(QStringLiteral("Locked=FALSE")) << riga(QStringLiteral("UserLocked=FALSE"))
          << riga(QStringLiteral("Condition=")) << riga(QStringLiteral("LinkID=") + linkId)
          << riga(QStringLiteral("LinkToID=0")) << riga(QStringLiteral("LinkMode=32"))
          << riga(QStringLiteral("LinkTest=") + linkTest) << riga(QStringLiteral("LayerID=0"))
          << riga(QStringLiteral("GroupID=0")) << carattere << riga(QStringLiteral("bFooterOnBottom=FALSE"))
          << riga(QStringLiteral("bFillBottom=FALSE")) << riga(QStringLiteral("bTransparent=TRUE"))
          << riga(QStringLiteral("[ColumnsX]")) << QStringLiteral("  {") << QStringLiteral("  bStripes=FALSE")
          << QStringLiteral("  StripesRaster=") + raster << QStringLiteral("  StripesRasterColor=") + colore
          << QStringLiteral("  bWrapAllowed=FALSE") << QStringLiteral("  }");
}

void cornici(QStringList& righe, int quante)
{
    // Frames are numbered from Frame0 to Frame(quante-1).
    for (int i = 0; i < quante; ++i)
        righe << QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i);
}

void variabiliUtente(QStringList& righe)
{
    righe << QStringLiteral("[UserVariables]");
    for (int i = 1; i <= 100; ++i) {
        // User1 to User50 point to @User01 to @User50, and User51 to User100 point to @Utente01 to
        // @Utente50.
        const int n = i <= 50 ? i : i - 50;
        righe << riga(QStringLiteral("User%1=@%2%3").arg(i).arg(i <= 50 ? QStringLiteral("User") : QStringLiteral("Utente"))
                          .arg(n, 2, 10, QLatin1Char('0')));
    }
}

void oggettoTesto(QStringList& righe, const QString& rect, const QString& testo)
{
    // testo is an engine expression placed between the quotes, so "Titolo" and "Note" print the
    // variables of those names.
    righe << QStringLiteral("[Object]") << riga(QStringLiteral("ObjectID=1")) << riga(QStringLiteral("ObjectName=Testo"))
          << riga(QStringLiteral("Identifier=")) << riga(QStringLiteral("Rect=") + rect)
          << riga(QStringLiteral("FgColor=(0,0,0)")) << riga(QStringLiteral("BkColor=(255,255,255)"))
          << riga(QStringLiteral("Locked=FALSE")) << riga(QStringLiteral("UserLocked=FALSE"))
          << riga(QStringLiteral("Condition=")) << riga(QStringLiteral("LinkID=3")) << riga(QStringLiteral("LinkToID=0"))
          << riga(QStringLiteral("LinkMode=32")) << riga(QStringLiteral("LinkTest=-15880"))
          << riga(QStringLiteral("LayerID=0")) << riga(QStringLiteral("GroupID=0"))
          << riga(QStringLiteral("bWYSIWYGDialog=TRUE")) << riga(QStringLiteral("bPageWrap=FALSE"))
          << riga(QStringLiteral("[Lines]")) << QStringLiteral("  {")
          << QStringLiteral("  ,OptimSpaces=TRUE,Text=") + kVirgolette + testo + kVirgolette << QStringLiteral("  }");
}

// The start of a column line: its width, its alignment for a number.
QString inizioColonna(const ColonnaElenco& colonna)
{
    QString testo = QStringLiteral("  ,Width=%1").arg(colonna.larghezza);
    // Numeric columns get Align=2.
    if (CampoNumerico(colonna.campo->dataType()))
        testo += QStringLiteral(",Align=2");
    return testo;
}

bool campoDiTesto(db::FieldType tipo)
{
    // These kinds are capped at kMaxTextColumnCharacters in ImpaginaColonne.
    return tipo == db::FieldType::String || CampoTestoLungo(tipo);
}

// 2 mm a character, in thousandths of a millimetre; a narrow column is
// 20 mm, and a column is never narrower than its title.
int larghezzaPer(int caratteri, const QString& titolo)
{
    // For example, 5 characters titled "Importo" give max(10000, 8*2000) = 16000, and 2 characters
    // titled "ID" give 20000.
    const int base = caratteri < 3 ? 20000 : caratteri * 2000;
    return std::max(base, (static_cast<int>(titolo.size()) + 1) * 2000);
}

} // namespace

int LimiteLarghezza(bool orizzontale)
{
    // ImpaginaColonne keeps a column only while the running width stays below this value.
    return orizzontale ? 257800 : 182000;
}

ColonneElenco ImpaginaColonne(const db::DataSet& dati, const QList<ColonnaGriglia>& griglia, bool memoEstesi,
                              int limite)
{
    // A field that has no grid column counts as shown.
    const auto nascostaInGriglia = [&griglia](const QString& nome) {
        for (const ColonnaGriglia& colonna : griglia) {
            if (colonna.nomeCampo == nome)
                return !colonna.visibile;
        }
        return false;
    };
    ColonneElenco risultato;
    QList<int> minime;
    qint64 totale = 0;
    for (int i = 0; i < dati.fieldCount(); ++i) {
        const db::Field& campo = *dati.field(i);
        if (!campo.visible() || nascostaInGriglia(campo.fieldName()))
            continue;
        const db::FieldType tipo = campo.dataType();
        // A whole memo gets the widest text column, so that a long one still
        // fits the height of a page.
        const int mostrati = memoEstesi && CampoTestoLungo(tipo) ? ui::kMaxTextColumnCharacters
                             : campoDiTesto(tipo) ? std::min(campo.displayWidth(), ui::kMaxTextColumnCharacters)
                                                  : campo.displayWidth();
        // Texts that wrap can give up width: strings, and memos printed
        // whole. A string wraps when it is shown narrower than it may be
        // long; a whole memo always does.
        const bool riducibile = tipo == db::FieldType::String || (memoEstesi && CampoTestoLungo(tipo));
        const bool aCapo = riducibile && (CampoTestoLungo(tipo) || mostrati < campo.displayWidth());
        ColonnaElenco colonna{&campo, larghezzaPer(mostrati, campo.fieldName()), aCapo};
        // Reducible columns may shrink to the width of 10 characters (never below the title);
        // every other column's minimum is its full width, so only strings and whole memos give up
        // width.
        minime << (riducibile ? std::min(colonna.larghezza, larghezzaPer(std::min(mostrati, 10), campo.fieldName()))
                              : colonna.larghezza);
        totale += colonna.larghezza;
        risultato.colonne << colonna;
    }

    // The total must end strictly below limite, hence limite-1. For example, with limite 182000
    // and a total of 200000 the excess is 18001; margins of 30000 and 10000 (cedibile 40000) are
    // cut by 13501 and 4501, leaving 181998.
    const qint64 eccesso = totale - (limite - 1);
    qint64 cedibile = 0;
    for (qsizetype i = 0; i < risultato.colonne.size(); ++i)
        cedibile += risultato.colonne[i].larghezza - minime[i];
    if (eccesso > 0 && cedibile > 0) {
        const qint64 taglio = std::min(eccesso, cedibile);
        for (qsizetype i = 0; i < risultato.colonne.size(); ++i) {
            ColonnaElenco& colonna = risultato.colonne[i];
            const qint64 margine = colonna.larghezza - minime[i];
            if (margine <= 0)
                continue;
            // Rounded up, so the cuts together are never short of the excess.
            colonna.larghezza -= static_cast<int>(std::min(margine, (taglio * margine + cedibile - 1) / cedibile));
            // A shrunk column is marked to wrap, since its text is no longer given the width of
            // one line.
            colonna.aCapo = true;
        }
    }

    qint64 corrente = 0;
    QList<ColonnaElenco> stampate;
    // The running width only grows, so once a column reaches limite, that column and every one
    // after it go to escluse.
    for (const ColonnaElenco& colonna : risultato.colonne) {
        corrente += colonna.larghezza;
        if (corrente < limite)
            stampate << colonna;
        else
            risultato.escluse << colonna.campo->fieldName();
    }
    risultato.colonne = stampate;
    return risultato;
}

bool TotaliPresenti(const db::DataSet& dati, const query::CodiciColonna& codici, bool vistaRecord)
{
    // The single-record view never has totals.
    if (vistaRecord)
        return false;
    for (int i = 0; i < dati.fieldCount(); ++i) {
        const db::Field* campo = dati.field(i);
        if (campo->visible() && codici.Totale(campo->fieldNo()))
            return true;
    }
    return false;
}

QString FormattazioneCampoReportLSTAvanzato(const db::Field& campo, const QString& tipo,
                                            const query::CodiciColonna& codici)
{
    // The totals line refers to the Totale.<name> field defined by the print.
    const QString base = tipo == QLatin1String("TOTALI") ? QStringLiteral("Totale.") + campo.fieldName()
                                                         : campo.fieldName();
    if (!CampoNumerico(campo.dataType()))
        return base;
    switch (codici.Raggruppamento(campo.fieldNo())) {
    // Grouping 1 formats with a two-decimal mask and 2 with a mask that has no decimals; any other
    // code leaves the plain name.
    case 1: return QStringLiteral("Fstr$(") + base + QStringLiteral(",\"---,---,---,--&.##\",1)");
    case 2: return QStringLiteral("Fstr$(") + base + QStringLiteral(",\"---,---,---,---\",1)");
    default: return base;
    }
}

QStringList RigheProgettoAvanzato(const ProgettoAvanzato& progetto)
{
    QStringList righe;
    intestazione(righe, {QStringLiteral("Text=Report"), QStringLiteral("FileVersion=3"),
                         QStringLiteral("Units=SCM-Units"), QStringLiteral("TextQuote.Start=168"),
                         QStringLiteral("TextQuote.End=168"), QStringLiteral("Created=08/09/1999, 08:59:15"),
                         QStringLiteral("CreatedByApp=DELPHI.EXE [1.00]"), QStringLiteral("CreatedByDLL=CMBTL6.DLL [6.042]"),
                         QStringLiteral("LastModified=09/09/1999, 10:37:37"), QStringLiteral("LastModifiedByApp=VAREV.EXE []"),
                         QStringLiteral("LastModifiedByDLL=CMBTL6.DLL [6.042]")});
    // The portrait page height is 296300 here.
    layout(righe, progetto.orizzontale, QStringLiteral("296300"));
    variabiliSomma(righe, QStringLiteral("Sum"));
    livelli(righe);

    // The list rectangle swaps its extents for landscape, the same way the page does.
    oggettoElenco(righe,
                  progetto.orizzontale ? QStringLiteral("(11600,27400,269400,193600)")
                                       : QStringLiteral("(11600,27400,193600,269400)"),
                  QStringLiteral("(0,0,0)"), QStringLiteral("(255,255,128)"), QStringLiteral("4"),
                  QStringLiteral("-1948"),
                  lineaCarattere(progetto.carattere, progetto.colore, QStringLiteral(",-16,0,0,0,"),
                                 QStringLiteral(",0,0,0,0,0,"), progetto.carattere.bold()),
                  QStringLiteral("2"), QStringLiteral("(255,255,0)"));
    // Frame counts follow the grid's columns, not the printed ones.
    const int colonneGriglia = static_cast<int>(progetto.griglia.size());
    const query::CodiciColonna& codici = *progetto.codici;

    // The three lines print the same columns, so every title stands over
    // its own column and every total under it.
    const QList<ColonnaElenco> colonne =
        ImpaginaColonne(*progetto.dati, progetto.griglia, progetto.memoEstesi, LimiteLarghezza(progetto.orizzontale))
            .colonne;

    righe << riga(QStringLiteral("[Columns]")) << QStringLiteral("  {");
    for (const ColonnaElenco& colonna : colonne) {
        const QString testo = colonna.aCapo ? QStringLiteral(",Separator=TRUE,Fit=1,SepWidth=0,Expression=TRUE") + kSpazio
                                            : kColonna;
        righe << inizioColonna(colonna) + testo
                     + FormattazioneCampoReportLSTAvanzato(*colonna.campo, QStringLiteral("DETTAGLI"), codici) + kVirgolette;
    }
    cornici(righe, colonneGriglia);
    righe << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=TipoRiga='DETTAGLI'")
          << QStringLiteral("  IgnoreEmpty=1") << QStringLiteral("  }");

    // The totals line, for the answer only.
    if (progetto.risposta) {
        righe << riga(QStringLiteral("[Columns1]")) << QStringLiteral("  {");
        const QString carattereTotali = lineaCarattere(progetto.carattere, progetto.colore, QStringLiteral(",-11,0,0,0,"),
                                                       QStringLiteral(",0,3,2,1,34,"), true);
        for (const ColonnaElenco& colonna : colonne) {
            QString testo = inizioColonna(colonna) + QStringLiteral(",Separator=TRUE,SepWidth=0,Expression=TRUE,")
                            + carattereTotali + kSpazio;
            // Untotalled columns print a blank expression so that every cell keeps its column's
            // width.
            if (progetto.totaliPresenti && codici.Totale(colonna.campo->fieldNo()))
                testo += FormattazioneCampoReportLSTAvanzato(*colonna.campo, QStringLiteral("TOTALI"), codici) + kVirgolette;
            else
                testo += QStringLiteral("\" \"") + kVirgolette;
            righe << testo;
        }
        cornici(righe, colonneGriglia);
        righe << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=TipoRiga='TOTALI'")
              << QStringLiteral("  IgnoreEmpty=1") << QStringLiteral("  }");
    }

    // The header line: the name of each printed column over it.
    righe << riga(QStringLiteral("[HeaderColumns]")) << QStringLiteral("  {");
    for (const ColonnaElenco& colonna : colonne)
        righe << inizioColonna(colonna) + kColonna + QLatin1Char('"') + colonna.campo->fieldName() + QLatin1Char('"')
                     + kVirgolette;
    // Header frames are written only for visible grid columns.
    for (int i = 0; i < colonneGriglia; ++i) {
        if (progetto.griglia[i].visibile)
            righe << QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i);
    }
    righe << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=") << QStringLiteral("  IgnoreEmpty=1")
          << QStringLiteral("  }");
    righe << riga(QStringLiteral("[GroupColumnsX]")) << QStringLiteral("  {") << QStringLiteral("  DataLineMustFollow=TRUE")
          << QStringLiteral("  }");

    // The page-number object sits at the bottom right of the page in either orientation.
    if (progetto.numeraPagine)
        oggettoTesto(righe,
                     progetto.orizzontale ? QStringLiteral("(242500,196700,269400,204100)")
                                          : QStringLiteral("(161600,276700,188500,284100)"),
                     QStringLiteral("\"Pagina n\u00B0 \"+str$(Page(),2,0)"));
    // Title and notes use the same rectangles in both orientations.
    oggettoTesto(righe, QStringLiteral("(12200,7900,194400,13400)"), QStringLiteral("Titolo"));
    oggettoTesto(righe, QStringLiteral("(12200,17000,194400,25400)"), QStringLiteral("Note"));
    variabiliUtente(righe);
    return righe;
}

QStringList RigheProgettoStandard(const QFont& carattere, const QColor& colore, int caratteriRiga)
{
    // The one column spans the list; the text lines are fixed-pitch, so the
    // font is made small enough for the longest of them to stay inside it.
    constexpr int kLarghezzaElenco = 196700 - 12000;
    constexpr int kSpazi = 2000;
    // A fixed-pitch character is at most 0.61 of the point size wide; a
    // point is 352.8 thousandths of a millimetre.
    const int massimo = static_cast<int>((kLarghezzaElenco - kSpazi) / (std::max(caratteriRiga, 1) * 0.61 * 352.8));
    QFont adattato = carattere;
    // An unset size counts as 8, and the result is never below 1 point.
    adattato.setPointSize(std::max(1, std::min(carattere.pointSize() > 0 ? carattere.pointSize() : 8, massimo)));

    QStringList righe;
    intestazione(righe, {QStringLiteral("Text=Stampa Query"), QStringLiteral("FileVersion=3"),
                         QStringLiteral("Units=SCM-Units"), QStringLiteral("TextQuote.Start=168"),
                         QStringLiteral("TextQuote.End=168"), QStringLiteral("Created=20/09/1999, 15:48:25"),
                         QStringLiteral("CreatedByApp=DELPHI.EXE [1.00]"), QStringLiteral("CreatedByDLL=CMBTL6.DLL [6.042]"),
                         QStringLiteral("CreatedByUser=Vrunda su postazione di lavoro"),
                         QStringLiteral("LastModified=20/01/2000, 17:46:46"), QStringLiteral("LastModifiedByApp=KAPRED.EXE []"),
                         QStringLiteral("LastModifiedByDLL=CM32L6.DLL [6.042]"),
                         QStringLiteral("LastModifiedByUser=Vrunda su postazione di lavoro")});
    layout(righe, false, QStringLiteral("296900"));
    variabiliSomma(righe, QStringLiteral("Summe"));
    livelli(righe);
    oggettoElenco(righe, QStringLiteral("(12000,6000,196700,276700)"), QStringLiteral("(255,255,255)"),
                  QStringLiteral("(255,255,255)"), QStringLiteral("14"), QStringLiteral("-26860"),
                  lineaCarattere(adattato, colore, QStringLiteral(",-16,0,0,0,"), QStringLiteral(",0,0,0,0,0,"),
                                 adattato.bold()),
                  QStringLiteral("1"), QStringLiteral("(192,192,192)"));
    righe << riga(QStringLiteral("[Columns]")) << QStringLiteral("  {")
          << QStringLiteral("  ,Width=%1").arg(kLarghezzaElenco) + kColonna + QStringLiteral("Descrizione") + kVirgolette;
    // The single column always gets four frames.
    cornici(righe, 4);
    righe << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=") << QStringLiteral("  IgnoreEmpty=1")
          << QStringLiteral("  }") << riga(QStringLiteral("[GroupColumnsX]")) << QStringLiteral("  {")
          << QStringLiteral("  DataLineMustFollow=TRUE") << QStringLiteral("  }");
    variabiliUtente(righe);
    return righe;
}

void ScriviProgetto(const QString& percorso, const QStringList& righe)
{
    const QString nativo = os::NativePath(percorso).path();
    // The folder is created first, so a new Report or Stampe folder does not make the write fail.
    QDir().mkpath(QFileInfo(nativo).absolutePath());
    QByteArray testo;
    for (const QString& linea : righe) {
        // Each line is encoded as Windows-1252 and ends with CRLF.
        os::appendWindows1252(linea, testo);
        testo += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing project untouched; the error carries the path and the file's error
    // text.
    QSaveFile file(nativo);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Impossibile scrivere il report %1: %2").arg(percorso, file.errorString()).toStdString());
}

} // namespace output
