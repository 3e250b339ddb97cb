#include "output/report_project.h"

#include "db/dataset.h"
#include "db/field.h"
#include "os/native_path.h"
#include "os/windows_1252.h"
#include "output/field_kinds.h"
#include "query/column_codes.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace output {

namespace {

const QString kVirgolette = QStringLiteral("\u00A8");
const QString kSpazio = QStringLiteral(",Space=(1000,500,1000,500),bRTF=FALSE,Text=") + kVirgolette;
const QString kColonna = QStringLiteral(",Separator=TRUE,SepWidth=0,Expression=TRUE") + kSpazio;



QString riga(const QString& testo)
{
    return QLatin1Char(' ') + testo;
}

// The font of a text or list: colour bytes low first, the point size, the
// height field, weight, italic, underline, strike-out, the tail and the name.
QString lineaCarattere(const QFont& carattere, const QColor& colore, const QString& altezza, const QString& coda,
                       bool grassetto)
{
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

QString larghezzaColonna(const db::Field& campo)
{
    const int caratteri = campo.displayWidth();
    return caratteri < 3 ? QStringLiteral("20000") : QString::number(caratteri * 2) + QStringLiteral("000");
}

void intestazione(QStringList& righe, const QStringList& descrizione)
{
    righe << QStringLiteral("[List description]") << QStringLiteral("[Description]");
    for (const QString& voce : descrizione)
        righe << riga(voce);
}

void layout(QStringList& righe, bool orizzontale, const QString& altezzaVerticale)
{
    const QString x = orizzontale ? QStringLiteral("296300") : QStringLiteral("210000");
    const QString y = orizzontale ? QStringLiteral("210000") : altezzaVerticale;
    const QString orientamento = orizzontale ? QStringLiteral("2") : QStringLiteral("1");
    righe << QStringLiteral("[Layout]") << riga(QStringLiteral("P1.Template=")) << riga(QStringLiteral("P2.Template="))
          << riga(QStringLiteral("xOffset=0")) << riga(QStringLiteral("yOffset=0")) << riga(QStringLiteral("xSize=") + x)
          << riga(QStringLiteral("ySize=") + y);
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
    for (int i = 0; i < quante; ++i)
        righe << QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i);
}

void variabiliUtente(QStringList& righe)
{
    righe << QStringLiteral("[UserVariables]");
    for (int i = 1; i <= 100; ++i) {
        const int n = i <= 50 ? i : i - 50;
        righe << riga(QStringLiteral("User%1=@%2%3").arg(i).arg(i <= 50 ? QStringLiteral("User") : QStringLiteral("Utente"))
                          .arg(n, 2, 10, QLatin1Char('0')));
    }
}

void oggettoTesto(QStringList& righe, const QString& rect, const QString& testo)
{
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

// Calls fn with each visible field of dati and the start of its column
// line (its width, and its alignment for a number) while the running width
// stays within the page; the total keeps growing past the first column that
// does not fit, so every later one is left out too.
template <typename Fn>
void perColonneVisibili(const db::DataSet& dati, int limite, Fn fn)
{
    int totale = 0;
    for (int i = 0; i < dati.fieldCount(); ++i) {
        const db::Field& campo = *dati.field(i);
        if (!campo.visible())
            continue;
        const QString larghezza = larghezzaColonna(campo);
        totale += larghezza.toInt();
        if (totale >= limite)
            continue;
        QString colonna = QStringLiteral("  ,Width=") + larghezza;
        if (CampoNumerico(campo.dataType()))
            colonna += QStringLiteral(",Align=2");
        fn(campo, colonna);
    }
}

} // namespace

bool TotaliPresenti(const db::DataSet& dati, const query::CodiciColonna& codici, bool vistaRecord)
{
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
    const QString base = tipo == QLatin1String("TOTALI") ? QStringLiteral("Totale.") + campo.fieldName()
                                                         : campo.fieldName();
    if (!CampoNumerico(campo.dataType()))
        return base;
    switch (codici.Raggruppamento(campo.fieldNo())) {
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
    layout(righe, progetto.orizzontale, QStringLiteral("296300"));
    variabiliSomma(righe, QStringLiteral("Sum"));
    livelli(righe);

    const int limite = progetto.orizzontale ? 257800 : 182000;
    oggettoElenco(righe,
                  progetto.orizzontale ? QStringLiteral("(11600,27400,269400,193600)")
                                       : QStringLiteral("(11600,27400,193600,269400)"),
                  QStringLiteral("(0,0,0)"), QStringLiteral("(255,255,128)"), QStringLiteral("4"),
                  QStringLiteral("-1948"),
                  lineaCarattere(progetto.carattere, progetto.colore, QStringLiteral(",-16,0,0,0,"),
                                 QStringLiteral(",0,0,0,0,0,"), progetto.carattere.bold()),
                  QStringLiteral("2"), QStringLiteral("(255,255,0)"));
    const int colonneGriglia = static_cast<int>(progetto.griglia.size());
    const query::CodiciColonna& codici = *progetto.codici;

    // The data line: each visible column while the running width fits.
    righe << riga(QStringLiteral("[Columns]")) << QStringLiteral("  {");
    perColonneVisibili(*progetto.dati, limite, [&](const db::Field& campo, QString colonna) {
        colonna += progetto.memoEstesi && CampoTestoLungo(campo.dataType())
                       ? QStringLiteral(",Separator=TRUE,Fit=1,SepWidth=0,Expression=TRUE") + kSpazio
                       : kColonna;
        righe << colonna + FormattazioneCampoReportLSTAvanzato(campo, QStringLiteral("DETTAGLI"), codici) + kVirgolette;
    });
    cornici(righe, colonneGriglia);
    righe << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=TipoRiga='DETTAGLI'")
          << QStringLiteral("  IgnoreEmpty=1") << QStringLiteral("  }");

    // The totals line, for the answer only.
    if (progetto.risposta) {
        righe << riga(QStringLiteral("[Columns1]")) << QStringLiteral("  {");
        const QString carattereTotali = lineaCarattere(progetto.carattere, progetto.colore, QStringLiteral(",-11,0,0,0,"),
                                                       QStringLiteral(",0,3,2,1,34,"), true);
        perColonneVisibili(*progetto.risposta, limite, [&](const db::Field& campo, QString colonna) {
            colonna += QStringLiteral(",Separator=TRUE,SepWidth=0,Expression=TRUE,") + carattereTotali + kSpazio;
            if (progetto.totaliPresenti && codici.Totale(campo.fieldNo()))
                colonna += FormattazioneCampoReportLSTAvanzato(campo, QStringLiteral("TOTALI"), codici) + kVirgolette;
            else
                colonna += QStringLiteral("\" \"") + kVirgolette;
            righe << colonna;
        });
        cornici(righe, colonneGriglia);
        righe << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=TipoRiga='TOTALI'")
              << QStringLiteral("  IgnoreEmpty=1") << QStringLiteral("  }");
    }

    // The header line: the grid's columns with their names.
    righe << riga(QStringLiteral("[HeaderColumns]")) << QStringLiteral("  {");
    int totale = 0;
    QList<int> visibili;
    for (int i = 0; i < colonneGriglia; ++i) {
        const ColonnaGriglia& colonna = progetto.griglia[i];
        if (colonna.visibile)
            visibili << i;
        const db::Field* campo = progetto.dati->findField(colonna.nomeCampo);
        if (!campo)
            continue;
        const QString larghezza = larghezzaColonna(*campo);
        totale += larghezza.toInt();
        if (totale >= limite)
            continue;
        QString testo = QStringLiteral("  ,Width=") + larghezza;
        if (CampoNumerico(campo->dataType()))
            testo += QStringLiteral(",Align=2");
        righe << testo + kColonna + QLatin1Char('"') + colonna.nomeCampo + QLatin1Char('"') + kVirgolette;
    }
    for (int i : visibili)
        righe << QStringLiteral("  Frame%1=,Show=TRUE,Width=0,SpaceOut=0").arg(i);
    righe << QStringLiteral("  LFont=default") << QStringLiteral("  LCondition=") << QStringLiteral("  IgnoreEmpty=1")
          << QStringLiteral("  }");
    righe << riga(QStringLiteral("[GroupColumnsX]")) << QStringLiteral("  {") << QStringLiteral("  DataLineMustFollow=TRUE")
          << QStringLiteral("  }");

    if (progetto.numeraPagine)
        oggettoTesto(righe,
                     progetto.orizzontale ? QStringLiteral("(242500,196700,269400,204100)")
                                          : QStringLiteral("(161600,276700,188500,284100)"),
                     QStringLiteral("\"Pagina n\u00B0 \"+str$(Page(),2,0)"));
    oggettoTesto(righe, QStringLiteral("(12200,7900,194400,13400)"), QStringLiteral("Titolo"));
    oggettoTesto(righe, QStringLiteral("(12200,17000,194400,25400)"), QStringLiteral("Note"));
    variabiliUtente(righe);
    return righe;
}

QStringList RigheProgettoStandard(const QFont& carattere, const QColor& colore)
{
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
                  lineaCarattere(carattere, colore, QStringLiteral(",-16,0,0,0,"), QStringLiteral(",0,0,0,0,0,"),
                                 carattere.bold()),
                  QStringLiteral("1"), QStringLiteral("(192,192,192)"));
    righe << riga(QStringLiteral("[Columns]")) << QStringLiteral("  {")
          << QStringLiteral("  ,Width=269000") + kColonna + QStringLiteral("Descrizione") + kVirgolette;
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
    QDir().mkpath(QFileInfo(nativo).absolutePath());
    QByteArray testo;
    for (const QString& linea : righe) {
        os::appendWindows1252(linea, testo);
        testo += "\r\n";
    }
    QSaveFile file(nativo);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Impossibile scrivere il report %1: %2").arg(percorso, file.errorString()).toStdString());
}

} // namespace output
