/*
 * Holds the row-kind tests and colours, the query definition table, and the field lists of the
 * answer layout and record view tables. TTabIntTmp guards its rows in two ways, both keyed to
 * InScrittura: its beforeInsert and beforeEdit hooks, and the read-only marks on Numero, Nome and
 * Mostra. Scrittura raises the flag for a scope and then restores the previous value, and
 * AggiungiRiga writes each row inside such a guard. ProssimoNumero and ProssimaLettera look only
 * at the last row, so they depend on rows being kept in ascending Numero.
 */
#include "query/query_tables.h"

#include "db/edit_aborted.h"
#include "query/column_codes.h"

namespace query {

bool RigaCampo(int mostra)
{
    return mostra == CampoNascosto || mostra == CampoMostrato || mostra == CampoPrimaParte;
}

bool CampoInRisposta(int mostra)
{
    return mostra == CampoMostrato || mostra == CampoPrimaParte;
}

bool TestataJoin(int mostra)
{
    return mostra == TestataLeft || mostra == TestataRight;
}

bool RigaCollegamento(int mostra)
{
    return mostra == Collegamento;
}

bool RigaFineParte(int mostra)
{
    return mostra == FineParte;
}

// Kind 0, and any value with no case here such as 2, 4 or 5, gives clDefault.
ui::WinColor ColoreTipoRiga(int mostra)
{
    switch (mostra) {
    case CampoMostrato:
        return ui::clBackground;
    case CampoPrimaParte:
        return ui::clAqua;
    case TestataLeft:
    case TestataRight:
        return ui::clRed;
    case Collegamento:
        return ui::clYellow;
    case FineParte:
        return ui::clFuchsia;
    default:
        return ui::clDefault;
    }
}

// Only the second character is tested: "B.CODICE" gives true, while "CODICE" and "B" give false.
bool CampoDiTabellaCollegata(const QString& nome)
{
    return nome.size() >= 2 && nome.at(1) == QLatin1Char('.');
}

TTabIntTmp::TTabIntTmp(QObject* parent)
    : db::MemoryData(parent)
{
    setObjectName(QStringLiteral("TabIntTmp"));
    fieldDefs() = {
        {QStringLiteral("Numero"), db::FieldType::Smallint, 0},
        {QStringLiteral("Nome"), db::FieldType::String, 31},
        {QStringLiteral("Mostra"), db::FieldType::Smallint, 0},
        {QStringLiteral("Condizione"), db::FieldType::String, 255},
    };
    // The grid may offer a new row or an edit on any row; only field rows
    // take the user's conditions, and nothing is added behind the tool's back.
    beforeInsert = [this](db::DataSet&) {
        if (!InScrittura)
            throw db::EditAborted{};
    };
    beforeEdit = [this](db::DataSet&) {
        // The kind is read from the current row: kinds 0, 1 and 6 may be edited at any time, all
        // other kinds only while InScrittura is true.
        if (!InScrittura && !RigaCampo(Mostra()->asInteger()))
            throw db::EditAborted{};
    };
}

void TTabIntTmp::doOpen()
{
    db::MemoryData::doOpen();
    // How the condition grid shows the definition: the row number is only
    // the generator's, and the condition gets the room.
    Numero()->setVisible(false);
    Nome()->setDisplayLabel(QStringLiteral("Nome"));
    Nome()->setDisplayWidth(21);
    Mostra()->setDisplayLabel(QStringLiteral("M"));
    Mostra()->setDisplayWidth(1);
    Condizione()->setDisplayLabel(QStringLiteral("Condizione"));
    Condizione()->setDisplayWidth(32);
    // Reapplies the marks for the current flag, so a table opened inside a Scrittura stays
    // writable.
    marcaSolaLettura(!InScrittura);
}

void TTabIntTmp::marcaSolaLettura(bool solaLettura)
{
    // On a closed table this does nothing; doOpen sets the marks once the table opens.
    if (!active())
        return;
    Numero()->setReadOnly(solaLettura);
    Nome()->setReadOnly(solaLettura);
    Mostra()->setReadOnly(solaLettura);
}

TTabIntTmp::Scrittura::Scrittura(TTabIntTmp& tabella)
    : tabella_(tabella)
    , prima_(tabella.InScrittura)
{
    // prima_ keeps the flag as it was, so guards can nest: an AggiungiRiga called inside an outer
    // Scrittura leaves InScrittura true when its own guard ends.
    tabella_.InScrittura = true;
    tabella_.marcaSolaLettura(false);
}

TTabIntTmp::Scrittura::~Scrittura()
{
    tabella_.InScrittura = prima_;
    // Once the flag is back to false, Numero, Nome and Mostra are read-only again.
    tabella_.marcaSolaLettura(!prima_);
}

void TTabIntTmp::AggiungiRiga(const QString& nome, int mostra, const QString& condizione)
{
    Scrittura scrittura(*this);
    // The number is taken before append, while the last record is still the last existing row.
    const int numero = ProssimoNumero();
    append();
    Numero()->setAsInteger(numero);
    Nome()->setAsString(nome);
    Mostra()->setAsInteger(mostra);
    Condizione()->setAsString(condizione);
    // The row is posted while the guard still holds InScrittura true, so beforeInsert lets it
    // through.
    post();
}

void TTabIntTmp::CreaRigheIniziali(const QStringList& nomiCampi)
{
    for (const QString& nome : nomiCampi)
        AggiungiRiga(nome, CampoMostrato, QString());
    sortOnFields(QStringLiteral("Numero"));
}

int TTabIntTmp::ProssimoNumero()
{
    // fetchAll makes recordCount cover every row; rows numbered 1 to 3 give 4.
    fetchAll();
    if (recordCount() == 0)
        return 1;
    return valueAt(recordCount() - 1, Numero()->fieldNo()).toInt() + 1;
}

QChar TTabIntTmp::ProssimaLettera()
{
    fetchAll();
    if (recordCount() == 0)
        return QLatin1Char('A');
    const QString nome = valueAt(recordCount() - 1, Nome()->fieldNo()).toString();
    if (!CampoDiTabellaCollegata(nome))
        return QLatin1Char('A');
    // Gives the letter after the last row's: a last row "B.CODICE" gives 'C'.
    return QChar(nome.at(0).unicode() + 1);
}

void CreaCampiTabAspRTmp(db::MemoryData& tabella)
{
    tabella.setObjectName(QStringLiteral("TabAspRTmp"));
    tabella.fieldDefs() = {
        {QStringLiteral("NCampo"), db::FieldType::Smallint, 0},
        {QStringLiteral("NomeCampo"), db::FieldType::String, 27},
        {QStringLiteral("Dim"), db::FieldType::Smallint, 0},
        {QStringLiteral("Vis"), db::FieldType::Smallint, 0},
        {QStringLiteral("Pos"), db::FieldType::Smallint, 0},
        {QStringLiteral("Raggruppa"), db::FieldType::Smallint, 0},
    };
}

void SalvaAspetto(db::MemoryData& tabAspRTmp, const db::DataSet& risposta, const CodiciColonna& codici)
{
    // A memory table starts empty each time it opens.
    tabAspRTmp.close();
    tabAspRTmp.open();

    // Rows follow field numbers while Pos holds the current column position, so NCampo and Pos
    // differ once the user has moved columns.
    for (int numero = 0; numero < risposta.fieldCount(); ++numero) {
        const db::Field* campo = risposta.fieldByNumber(numero);
        tabAspRTmp.append();
        tabAspRTmp.fieldByName(QStringLiteral("NCampo"))->setAsInteger(campo->fieldNo());
        // The name is cut to 27 characters, the size of NomeCampo.
        tabAspRTmp.fieldByName(QStringLiteral("NomeCampo"))->setAsString(campo->fieldName().left(27));
        tabAspRTmp.fieldByName(QStringLiteral("Dim"))->setAsInteger(campo->displayWidth());
        tabAspRTmp.fieldByName(QStringLiteral("Vis"))->setAsInteger(campo->visible() ? 1 : 0);
        tabAspRTmp.fieldByName(QStringLiteral("Pos"))->setAsInteger(campo->index());
        tabAspRTmp.fieldByName(QStringLiteral("Raggruppa"))->setAsInteger(codici.Codice(campo->fieldNo()));
        tabAspRTmp.post();
    }
}

void CreaCampiTabRecTmp(db::MemoryData& tabella)
{
    tabella.setObjectName(QStringLiteral("TabRecTmp"));
    tabella.fieldDefs() = {
        {QStringLiteral("NomeCampo"), db::FieldType::String, 27},
        {QStringLiteral("Dato"), db::FieldType::String, 100},
    };
}

} // namespace query
