// The query tool window on a real archive: the condition grid's keys, a
// run to the answer and back, the record count, the record view, the SQL
// copied to the clipboard and the window's entry from a grid.
#include "query_fixture.h"

#include "db/error.h"
#include "db/memory_data.h"
#include "environment/tabx_form.h"
#include "grid/query_hook.h"
#include "grid/zevazaz.h"
#include "query/edit_cond_form.h"
#include "query/iblquery_form.h"
#include "query/orvin1_form.h"
#include "query/query_tool.h"
#include "query/range_form.h"
#include "query/record_view.h"
#include "ui/data_source.h"
#include "ui/db_grid.h"
#include "ui/font_dialog.h"
#include "ui/windows_color.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

namespace {

class QueryToolTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                      QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);
    }

    void TearDown() override
    {
        form.reset();
        QueryTest::TearDown();
    }

    query::TTabIntTmp& definizione() { return form->TabIntTmp; }

    void riga(const QString& nome)
    {
        ASSERT_TRUE(definizione().locate(QStringLiteral("Nome"), {nome})) << nome.toStdString();
    }

    QString condizioneDi(const QString& nome)
    {
        riga(nome);
        return definizione().Condizione()->asString();
    }

    // The answer's column of a field, as shown.
    QStringList colonnaRisposta(const QString& campo)
    {
        db::DataSet* risposta = form->Risposta();
        risposta->fetchAll();
        QStringList valori;
        for (risposta->first(); !risposta->eof(); risposta->next())
            valori << risposta->fieldByName(campo)->asString();
        return valori;
    }

    std::unique_ptr<query::TIBLQueryForm> form;
};

TEST_F(QueryToolTest, OpensOnTheConditionsWithEveryFieldShown)
{
    EXPECT_EQ(form->formWidth(), 640);
    EXPECT_EQ(form->formHeight(), 480);
    EXPECT_EQ(form->caption(), QStringLiteral("Query - Ditta: DITTA"));
    EXPECT_FALSE(form->inRisposta());
    EXPECT_TRUE(form->ButtonEseguiInterrogazione->isEnabled());
    EXPECT_FALSE(form->ButtonSomma->isEnabled());
    EXPECT_EQ(form->LarghezzaDato, 100);
    definizione().fetchAll();
    EXPECT_EQ(definizione().recordCount(), principale.fieldCount());
    for (definizione().first(); !definizione().eof(); definizione().next())
        EXPECT_EQ(definizione().Mostra()->asInteger(), query::CampoMostrato);
}

TEST_F(QueryToolTest, RunShowsTheAnswerAndBackKeepsTheDefinition)
{
    form->SelezionaTutto(false);
    for (const char* nome : {"ID", "DESCRIZIONE"}) {
        riga(QLatin1String(nome));
        form->SelezionaRigaInt();
    }
    riga(QStringLiteral("CONTO"));
    ASSERT_TRUE(definizione().edit());
    definizione().Condizione()->setAsString(QStringLiteral("(CONTO = 'CASSA')"));
    // Left in edit state: the run posts it.
    ASSERT_TRUE(form->EseguiInterrogazione());

    EXPECT_TRUE(form->inRisposta());
    EXPECT_FALSE(form->ButtonEseguiInterrogazione->isEnabled());
    EXPECT_TRUE(form->ButtonRitornaQuery->isEnabled());
    EXPECT_EQ(form->Risposta()->fieldCount(), 2);
    QStringList descrizioni = colonnaRisposta(QStringLiteral("DESCRIZIONE"));
    descrizioni.sort();
    EXPECT_EQ(descrizioni, QStringList({"Affitto Rossi", "Carta rosa", "l'acqua"}));

    form->RitornaQuery();
    EXPECT_FALSE(form->inRisposta());
    EXPECT_EQ(condizioneDi(QStringLiteral("CONTO")), QStringLiteral("(CONTO = 'CASSA')"));
}

TEST_F(QueryToolTest, ABrokenConditionGivesTheMessageAndKeepsTheConditions)
{
    riga(QStringLiteral("ID"));
    ASSERT_TRUE(definizione().edit());
    definizione().Condizione()->setAsString(QStringLiteral("(ID >>> 'x')"));
    definizione().post();
    // The message says which row's condition the archive refused.
    script.expectMessage(QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti\n"
                                        "Riga 1, campo ID: errore di sintassi"));
    EXPECT_FALSE(form->EseguiInterrogazione());
    EXPECT_FALSE(form->inRisposta());
    EXPECT_EQ(condizioneDi(QStringLiteral("ID")), QStringLiteral("(ID >>> 'x')"));
}

TEST_F(QueryToolTest, KeysOfTheConditionGrid)
{
    // F4 looks only at the first character.
    riga(QStringLiteral("DESCRIZIONE"));
    QStringList passi;
    for (int i = 0; i < 3; ++i) {
        form->MettiParentesi();
        passi << definizione().Condizione()->asString();
    }
    EXPECT_EQ(passi, QStringList({"(", "()", "())"}));

    // F5 appends the row's own name.
    definizione().cancel();
    riga(QStringLiteral("CONTO"));
    form->InserisciNomeCampo();
    EXPECT_EQ(definizione().Nome()->asString(), QStringLiteral("CONTO"));
    EXPECT_EQ(definizione().Condizione()->asString(), QStringLiteral("CONTO"));
    definizione().cancel();

    // F3 toggles shown and hidden, and does nothing while the query is locked.
    riga(QStringLiteral("DATA"));
    form->SelezionaRigaInt();
    EXPECT_EQ(definizione().Mostra()->asInteger(), query::CampoNascosto);
    form->Bloccata = true;
    form->SelezionaRigaInt();
    EXPECT_EQ(definizione().Mostra()->asInteger(), query::CampoNascosto);
    script.expectMessage(QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!"));
    form->SelezionaTutto(true);
    EXPECT_EQ(definizione().Mostra()->asInteger(), query::CampoNascosto);
}

// A value typed with an apostrophe is looked for, not spliced into the SQL.
TEST_F(QueryToolTest, TypedValuesWithAnApostropheFindTheRow)
{
    host.archive().execute(QStringLiteral(
        "INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA) VALUES (9, 'CASSA', '2024-04-01', 'O''Neil', 1)"));
    // A new snapshot sees the row; the commit closed the main table.
    transaction.commit();
    principale.open();
    form = std::make_unique<query::TIBLQueryForm>(nullptr, 0, &database, QStringLiteral("DITTA"),
                                                  QStringLiteral("C:\\LAVORO\\"), host.path(), &principale);

    riga(QStringLiteral("DESCRIZIONE"));
    script.expectModal(QStringLiteral("TOrvIn1Form"), [](ui::Form& dialogo) {
        auto& valore = static_cast<query::TOrvIn1Form&>(dialogo);
        valore.Edit1->setText(QStringLiteral("O'Neil"));
        valore.OKBtn->click();
    });
    form->InserisciValore();
    EXPECT_EQ(definizione().Condizione()->asString(), QStringLiteral("(UPPER(DESCRIZIONE)=UPPER('O''Neil'))"));
    ASSERT_TRUE(form->EseguiInterrogazione());
    EXPECT_EQ(colonnaRisposta(QStringLiteral("ID")), QStringList({"9"})) << form->TabRispTmp.sqlText().toStdString();

    form->RitornaQuery();
    riga(QStringLiteral("DESCRIZIONE"));
    script.expectModal(QStringLiteral("TRangeForm"), [](ui::Form& dialogo) {
        auto& range = static_cast<query::TRangeForm&>(dialogo);
        range.Edit1->setText(QStringLiteral("O'Neil"));
        range.Edit2->setText(QStringLiteral("O'Neil"));
        range.OKBtn->click();
    });
    form->InserisciRange();
    ASSERT_TRUE(form->EseguiInterrogazione());
    EXPECT_EQ(colonnaRisposta(QStringLiteral("ID")), QStringList({"9"}));
}

TEST_F(QueryToolTest, ConditionEditorPutsTheTextOnOneLine)
{
    riga(QStringLiteral("DESCRIZIONE"));
    script.expectModal(QStringLiteral("TEditCondForm"), [](ui::Form& dialogo) {
        auto& editor = static_cast<query::TEditCondForm&>(dialogo);
        editor.Memo1->setPlainText(QStringLiteral("(DESCRIZIONE LIKE '%a%')\r\nOR\n(ID = 2)"));
        editor.OKBtn->click();
    });
    form->EditorCondizione();
    EXPECT_EQ(condizioneDi(QStringLiteral("DESCRIZIONE")), QStringLiteral("(DESCRIZIONE LIKE '%a%')OR(ID = 2)"));
}

TEST_F(QueryToolTest, RecordCountOfAMultiPageAnswer)
{
    host.archive().execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 1600) DO BEGIN "
        "INSERT INTO VRUNPNOTA (ID, CONTO, DATA, DESCRIZIONE, ENTRATA) VALUES (:I, 'CASSA', '2024-05-01', 'riga', 1); "
        "I = I + 1; END END"));
    transaction.commit();
    principale.open();
    ASSERT_TRUE(form->EseguiInterrogazione());
    script.expectMessage(QStringLiteral("Numero record presenti: 1.505"), ui::MessageKind::Information);
    form->NumeroRecord();
}

TEST_F(QueryToolTest, RecordViewAndBack)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    db::DataSet* risposta = form->Risposta();
    ASSERT_TRUE(risposta->locate(QStringLiteral("ID"), {3}));
    form->MostraUnRecord(true);
    EXPECT_TRUE(form->VistaRecord);
    EXPECT_EQ(form->DBGrid2->dataSet(), &form->TabRecTmp);
    EXPECT_FALSE(form->ButtonSomma->isVisible());
    EXPECT_TRUE(form->ButtonChiudi1->isEnabled());
    EXPECT_EQ(form->ButtonStampa->x(), 419);
    form->TabRecTmp.fetchAll();
    QStringList righe;
    for (form->TabRecTmp.first(); !form->TabRecTmp.eof(); form->TabRecTmp.next())
        righe << form->TabRecTmp.fieldByName(QStringLiteral("NomeCampo"))->asString() + QLatin1Char('=')
                     + form->TabRecTmp.fieldByName(QStringLiteral("Dato"))->asString();
    EXPECT_TRUE(righe.contains(QStringLiteral("DESCRIZIONE=Bianchi"))) << righe.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(righe.contains(QStringLiteral("CONTO=BANCA")));

    form->MostraUnRecord(false);
    EXPECT_FALSE(form->VistaRecord);
    EXPECT_EQ(form->DBGrid2->dataSet(), risposta);
    EXPECT_FALSE(form->ButtonChiudi1->isVisible());
    EXPECT_EQ(form->ButtonStampa->x(), 278);
}

TEST_F(QueryToolTest, AnswerKeysAndTheLayoutFlag)
{
    form->SelezionaTutto(false);
    riga(QStringLiteral("ID"));
    form->SelezionaRigaInt();
    ASSERT_TRUE(form->EseguiInterrogazione());
    // One visible column: F3 keeps it.
    form->StampaAggiornata = true;
    form->NascondiColonna();
    EXPECT_FALSE(form->StampaAggiornata);
    EXPECT_TRUE(form->DBGrid2->column(0)->visible());

    // Two columns: F3 hides the selected one, F4 brings the base look back.
    form->RitornaQuery();
    riga(QStringLiteral("ENTRATA"));
    form->SelezionaRigaInt();
    ASSERT_TRUE(form->EseguiInterrogazione());
    form->DBGrid2->setSelectedIndex(1);
    db::Field* entrata = form->DBGrid2->selectedField();
    ASSERT_EQ(entrata->fieldName(), QStringLiteral("ENTRATA"));
    form->NascondiColonna();
    EXPECT_FALSE(form->DBGrid2->column(1)->visible());
    form->AspettoBase();
    EXPECT_TRUE(form->DBGrid2->column(1)->visible());

    // F5 cycles the grouping of the selected field: 0, 1, 2 and back to 0.
    form->DBGrid2->setSelectedIndex(1);
    const int numero = form->DBGrid2->selectedField()->fieldNo();
    QList<int> raggruppamenti;
    for (int i = 0; i < 3; ++i) {
        form->StampaAggiornata = true;
        form->RaggruppaCifre();
        EXPECT_FALSE(form->StampaAggiornata);
        raggruppamenti << form->Generatore->Codici.Raggruppamento(numero);
    }
    EXPECT_EQ(raggruppamenti, QList<int>({1, 2, 0}));
}

TEST_F(QueryToolTest, CopiedSqlHasItsQuotesDoubled)
{
    riga(QStringLiteral("CONTO"));
    ASSERT_TRUE(definizione().edit());
    definizione().Condizione()->setAsString(QStringLiteral("(CONTO = 'CASSA')"));
    definizione().post();
    script.expectModal(QStringLiteral("TIBFQuerForm"), [](ui::Form& generatore) {
        generatore.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
    });
    script.expectMessage(QStringLiteral("Script SQL copiato!"), ui::MessageKind::Information);
    form->CopiaSqlNelClipboard();
    const QString copiato = QApplication::clipboard()->text();
    EXPECT_TRUE(copiato.contains(QStringLiteral("''CASSA''"))) << copiato.toStdString();
    EXPECT_FALSE(form->inRisposta()) << "copying runs nothing";
}

// With a user number the window keeps a private environment with the
// user's archive and temporary folder as settings.
TEST_F(QueryTest, PrivateEnvironmentOfAUser)
{
    host.addUser(4, QStringLiteral("Lia"), QString(), QStringLiteral("DITTA"));
    host.setParameter(4, QStringLiteral("DITTA"), QStringLiteral("Archivio"), QStringLiteral("C:\\DATI\\ARCHIVIO.FDB"));
    host.setParameter(4, QStringLiteral("DITTA"), QStringLiteral("Directory tabelle temporanee"),
                      QStringLiteral("C:\\TEMP\\"));
    query::TIBLQueryForm form(nullptr, 4, &database, QStringLiteral("DITTA"), QStringLiteral("C:\\LAVORO\\"),
                              host.path(), &principale);
    environment::TTabXForm* ambiente = form.AmbientePrivato();
    ASSERT_NE(ambiente, nullptr);
    EXPECT_EQ(ambiente->GetNumUser(), 4);
    QStringList trk;
    db::MemoryData& impostazioni = ambiente->MemTabX;
    for (impostazioni.first(); !impostazioni.eof(); impostazioni.next()) {
        if (impostazioni.fieldByName(QStringLiteral("Tipo"))->asString() != QLatin1String("TRK"))
            continue;
        trk << impostazioni.fieldByName(QStringLiteral("Nome"))->asString() + QLatin1Char('=')
                   + impostazioni.fieldByName(QStringLiteral("Testo"))->asString() + QLatin1Char('/')
                   + impostazioni.fieldByName(QStringLiteral("Utente"))->asString();
    }
    EXPECT_EQ(trk, QStringList({"Archivio=C:\\DATI\\ARCHIVIO.FDB/4", "TempDir=C:\\TEMP\\/4"}));
    EXPECT_EQ(form.CaricaParametro(QStringLiteral("Archivio")), QStringLiteral("C:\\DATI\\ARCHIVIO.FDB"));

    query::TIBLQueryForm senzaUtente(nullptr, 0, &database, QStringLiteral("DITTA"), QStringLiteral("C:\\LAVORO\\"),
                                     host.path(), &principale);
    EXPECT_EQ(senzaUtente.AmbientePrivato(), nullptr);
    host.writeFile(QStringLiteral("drive_c/windows/trevkan.ini"), "[DITTA]\r\nFormato=xls\r\n");
    EXPECT_EQ(senzaUtente.CaricaParametro(QStringLiteral("Formato")), QStringLiteral("xls"));
}

// Memo pieces of the record view: line ends, words that do not fit, and
// words longer than the width.
TEST(RecordViewPieces, TextIsCutAtLineEndsAndWords)
{
    struct Caso {
        const char* testo;
        int larghezza;
        QStringList pezzi;
    };
    const Caso casi[] = {
        {"", 10, {""}},
        {"uno due tre", 7, {"uno due", "tre"}},
        {"uno\r\ndue\ntre", 10, {"uno", "due", "tre"}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"ab cdefghijkl", 5, {"ab", "cdefg", "hijkl"}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(query::PezziTesto(QString::fromUtf8(c.testo), c.larghezza), c.pezzi) << c.testo;

    // A 250-character memo of words takes at least three rows of 100.
    QString memo;
    while (memo.size() < 250)
        memo += QStringLiteral("parola ");
    memo.truncate(250);
    EXPECT_GE(query::PezziTesto(memo, 100).size(), 3);
    for (const QString& pezzo : query::PezziTesto(memo, 100))
        EXPECT_LE(pezzo.size(), 100);
}

// The grid's "Query" item hands the grid's table to the installed entry,
// which opens the window on a connection of its own.
TEST_F(QueryTest, GridQueryItemOpensTheToolOnItsTable)
{
    query::InstallaQueryNelleGriglie();
    db::Query journal;
    journal.setDatabase(&database);
    journal.setTransaction(&transaction);
    journal.sql() = {QStringLiteral("SELECT * FROM VRUNPNOTA")};
    ui::DataSource source(&journal);
    grid::TZEVAzaz griglia;
    griglia.setDataSource(&source);
    griglia.setSorgenteDati(&journal);
    griglia.TabellaPrincipale = QStringLiteral("VRUNPNOTA");
    griglia.Ditta = QStringLiteral("DITTA");
    griglia.DirectoryLavoro = QStringLiteral("C:\\LAVORO\\");
    griglia.DirectoryBin = host.path();
    journal.open();

    bool aperta = false;
    script.expectModal(QStringLiteral("TIBLQueryForm"), [&](ui::Form& finestra) {
        auto& tool = static_cast<query::TIBLQueryForm&>(finestra);
        aperta = true;
        EXPECT_EQ(tool.caption(), QStringLiteral("Query - Ditta: DITTA"));
        ASSERT_TRUE(tool.EseguiInterrogazione());
        EXPECT_EQ(tool.Risposta()->fieldByName(QStringLiteral("ID")) != nullptr, true);
        tool.Risposta()->fetchAll();
        EXPECT_EQ(tool.Risposta()->recordCount(), 5);
        tool.Chiudi();
    });
    griglia.itemQuery()->trigger();
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(journal.active()) << "the grid's own data is left alone";
    grid::ImpostaMostraQuery(nullptr);
}

} // namespace

namespace {

// Input that cannot make an answer ends in a message; the window stays on
// its conditions and the archive is unchanged.
TEST_F(QueryToolTest, BadInputEndsInAMessage)
{
    const QString sintassi = QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");
    // An impossible date.
    riga(QStringLiteral("DATA"));
    ASSERT_TRUE(definizione().edit());
    definizione().Condizione()->setAsString(QStringLiteral("(DATA = '31/02/2024')"));
    definizione().post();
    script.expectMessage(sintassi + QStringLiteral("\nRiga 3, campo DATA: valore non adatto al tipo del campo"));
    EXPECT_FALSE(form->EseguiInterrogazione());
    EXPECT_FALSE(form->inRisposta());

    // A value far longer than a condition holds.
    riga(QStringLiteral("DATA"));
    ASSERT_TRUE(definizione().edit());
    definizione().Condizione()->clear();
    definizione().post();
    riga(QStringLiteral("DESCRIZIONE"));
    script.expectModal(QStringLiteral("TOrvIn1Form"), [](ui::Form& dialogo) {
        auto& valore = static_cast<query::TOrvIn1Form&>(dialogo);
        valore.Edit1->setText(QString(10000, QLatin1Char('x')));
        valore.OKBtn->click();
    });
    script.expectMessageContaining(QStringLiteral("La condizione è troppo lunga"), ui::MessageKind::Warning);
    form->InserisciValore();
    EXPECT_EQ(definizione().Condizione()->asString(), QString()) << "refused, not cut";

    // No field shown.
    form->SelezionaTutto(false);
    script.expectMessage(sintassi + QStringLiteral("\nCampi, formule o collegamenti: errore di sintassi"));
    EXPECT_FALSE(form->EseguiInterrogazione());
    EXPECT_FALSE(form->inRisposta());
}

// A user without the right to read the table is told so in Italian before
// any window opens.
TEST_F(QueryTest, ATableTheUserMayNotReadIsRefusedWithAMessage)
{
    db::Database estraneo;
    estraneo.setDatabaseName(database.databaseName());
    estraneo.params() = {QStringLiteral("user_name=ESTRANEO"), QStringLiteral("password=x")};
    db::Transaction transazione(&estraneo);
    estraneo.setDefaultTransaction(&transazione);
    db::Table tabella;
    tabella.setDatabase(&estraneo);
    tabella.setTableName(QStringLiteral("VRUNPNOTA"));

    grid::AperturaQuery apertura;
    apertura.tabella = &tabella;
    apertura.database = &estraneo;
    apertura.ditta = QStringLiteral("DITTA");
    try {
        query::MostraQueryTabella(apertura);
        ADD_FAILURE() << "the tool opened on a table the user may not read";
    } catch (const db::Error& errore) {
        EXPECT_TRUE(errore.message().startsWith(QStringLiteral("Impossibile aprire la tabella VRUNPNOTA per la query: ")))
            << errore.message().toStdString();
    }
}

// The printed lines of a record: the memo cut at its display width, or at
// its label when that is longer, or at the record view's width for the
// value column.
TEST(RecordViewPieces, LinesOfAMemoRecord)
{
    db::MemoryData dati;
    dati.fieldDefs() = {{QStringLiteral("N"), db::FieldType::Integer, 0}, {QStringLiteral("NOTE"), db::FieldType::Memo, 0},
                        {QStringLiteral("ALTRO"), db::FieldType::Memo, 0}};
    dati.open();
    dati.append();
    dati.field(0)->setAsInteger(1);
    dati.field(1)->setAsString(QStringLiteral("uno due tre quattro"));
    dati.field(2)->setAsString(QStringLiteral("a\r\n\r\nb"));
    dati.post();
    dati.field(1)->setDisplayWidth(8);
    dati.field(2)->setDisplayWidth(40);
    // NOTE in pieces of 8: "uno due", "tre", "quattro"; ALTRO has two
    // non-empty lines around an empty one.
    EXPECT_EQ(query::DeterminaNumeroMassimoRighe(dati, false, 0), 3);
    // In the record view the field at index 1 takes the view's width.
    EXPECT_EQ(query::DeterminaNumeroMassimoRighe(dati, true, 100), 2);
    dati.field(1)->setDisplayLabel(QStringLiteral("UNA ETICHETTA LUNGA"));
    EXPECT_EQ(query::DeterminaNumeroMassimoRighe(dati, false, 0), 2) << "the label widens the column";

    db::MemoryData senzaMemo;
    senzaMemo.fieldDefs() = {{QStringLiteral("N"), db::FieldType::Integer, 0}};
    senzaMemo.open();
    EXPECT_EQ(query::DeterminaNumeroMassimoRighe(senzaMemo, false, 0), 0);
}

// Opened to show an answer at once: the first activation runs the query.
TEST_F(QueryToolTest, ReturnModeRunsTheQueryOnActivation)
{
    form->ModoRitorno = 1;
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(form->inRisposta());
    EXPECT_EQ(form->ModoRitorno, 0);
    form->hide();
}

// The font button sets the answer grid's font and its titles'; a cancelled
// choice changes nothing.
TEST_F(QueryToolTest, FontButtonSetsTheAnswerFont)
{
    ASSERT_TRUE(form->EseguiInterrogazione());
    QFont scelto(QStringLiteral("DejaVu Sans Mono"));
    scelto.setPointSize(14);
    {
        ui::testing::FontDialogAnswer risposta([](const QFont&) { return std::nullopt; });
        form->StampaAggiornata = true;
        const QFont prima = form->DBGrid2->font();
        form->ButtonFont->click();
        EXPECT_EQ(risposta.calls(), 1);
        EXPECT_TRUE(form->StampaAggiornata);
        EXPECT_EQ(form->DBGrid2->font(), prima);
    }
    ui::testing::FontDialogAnswer risposta([&](const QFont&) { return std::optional<QFont>(scelto); });
    form->ButtonFont->click();
    EXPECT_FALSE(form->StampaAggiornata);
    EXPECT_EQ(form->DBGrid2->font().pointSize(), 14);
    EXPECT_EQ(form->DBGrid2->horizontalHeader()->font().pointSize(), 14);
}

// A memo of 250 characters takes several rows of the record view, each
// with the field's name, none longer than 100.
TEST(RecordViewPieces, MemoInTheRecordView)
{
    db::MemoryData dati;
    dati.fieldDefs() = {{QStringLiteral("ID"), db::FieldType::Integer, 0}, {QStringLiteral("NOTE"), db::FieldType::Memo, 0}};
    dati.open();
    QString memo;
    while (memo.size() < 250)
        memo += QStringLiteral("testo lungo ");
    memo.truncate(250);
    dati.append();
    dati.field(0)->setAsInteger(7);
    dati.field(1)->setAsString(memo);
    dati.post();
    query::CodiciColonna codici;
    int larghezza = 0;
    const QList<query::RigaRecord> righe = query::RigheVistaRecord(dati, codici, larghezza);
    int note = 0;
    for (const query::RigaRecord& riga : righe) {
        EXPECT_LE(riga.dato.size(), 100);
        note += riga.nomeCampo == QLatin1String("NOTE") ? 1 : 0;
    }
    EXPECT_GE(note, 3);
    EXPECT_EQ(righe.first().nomeCampo, QStringLiteral("ID"));
    EXPECT_EQ(righe.first().dato, QStringLiteral("7"));
    // The longest of the texts that end a field: "7" and the memo's last piece.
    EXPECT_EQ(larghezza, std::max<int>(1, static_cast<int>(righe.last().dato.size())));
}

} // namespace

namespace {

class QueryWindowTest : public QueryToolTest {
protected:
    void SetUp() override
    {
        QueryToolTest::SetUp();
        form->show();
        QApplication::processEvents();
    }

    // The current cell of a grid: its row and its field's name.
    static std::pair<int, QString> cella(ui::DBGrid& griglia)
    {
        const QModelIndex corrente = griglia.currentIndex();
        const db::Field* campo = griglia.selectedField();
        return {corrente.row(), campo ? campo->fieldName() : QString()};
    }

    void tasto(QWidget* griglia, int tasto)
    {
        QTest::keyClick(griglia, static_cast<Qt::Key>(tasto));
        QApplication::processEvents();
    }

    QStringList visibili()
    {
        QStringList nomi;
        for (int i = 0; i < form->DBGrid2->columnCount(); ++i) {
            if (form->DBGrid2->column(i)->visible())
                nomi << form->DBGrid2->column(i)->fieldName();
        }
        return nomi;
    }

    // The column codes of the shown answer, by field name.
    std::map<QString, int> codici()
    {
        std::map<QString, int> perNome;
        db::DataSet* risposta = form->Risposta();
        for (int numero = 0; numero < risposta->fieldCount(); ++numero)
            perNome[risposta->fieldByNumber(numero)->fieldName()] = form->Generatore->Codici.Codice(numero);
        return perNome;
    }
};

// Back from the answer the cursor is on the cell the user left, in every
// column and after typing a condition, and F5 writes into that row.
TEST_F(QueryWindowTest, BackFromTheAnswerTheCursorIsWhereItWas)
{
    ui::DBGrid& griglia = *form->DBGrid1;
    const struct {
        const char* campo;
        const char* testo;
    } casi[] = {{"Nome", ""}, {"Mostra", ""}, {"Condizione", ""}, {"Condizione", "(ID > 0)"}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.testo);
        const int colonna = definizione().fieldByName(QLatin1String(caso.campo))->index();
        const QRect rettangolo = griglia.visualRect(griglia.model()->index(2, colonna));
        QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {}, rettangolo.center());
        ASSERT_EQ(definizione().Nome()->asString(), QStringLiteral("DATA"));
        for (const QChar carattere : QString::fromLatin1(caso.testo))
            QTest::keyClick(QApplication::focusWidget(), carattere.toLatin1());
        form->ButtonEseguiInterrogazione->click();
        ASSERT_TRUE(form->inRisposta());
        form->ButtonRitornaQuery->click();
        QApplication::processEvents();

        EXPECT_EQ(cella(griglia), std::make_pair(2, QString::fromLatin1(caso.campo)));
        EXPECT_EQ(definizione().Nome()->asString(), QStringLiteral("DATA"));
        tasto(&griglia, Qt::Key_F5);
        EXPECT_EQ(definizione().Nome()->asString(), QStringLiteral("DATA"));
        EXPECT_EQ(definizione().Condizione()->asString(), QLatin1String(caso.testo) + QStringLiteral("DATA"));
        definizione().cancel();
        ASSERT_TRUE(definizione().edit());
        definizione().Condizione()->clear();
        definizione().post();
    }
}

// A coloured row shows which of its cells is the current one.
TEST_F(QueryWindowTest, TheCurrentCellIsFramedOnAColouredRow)
{
    ui::DBGrid& griglia = *form->DBGrid1;
    riga(QStringLiteral("DATA"));
    ASSERT_EQ(definizione().Mostra()->asInteger(), query::CampoMostrato);
    const int condizione = definizione().Condizione()->index();
    griglia.setCurrentIndex(griglia.model()->index(2, condizione));
    griglia.setFocus();
    QApplication::processEvents();
    const QImage immagine = griglia.viewport()->grab().toImage();
    const QColor colore = ui::colorFromWindows(ui::clBackground);
    const auto bordo = [&](int colonna) {
        const QRect cella = griglia.visualRect(griglia.model()->index(2, colonna));
        return immagine.pixelColor(cella.left() + 1, cella.center().y());
    };
    EXPECT_EQ(bordo(condizione), QColor(Qt::black));
    EXPECT_EQ(bordo(definizione().Nome()->index()), colore);
}

// F3 in the answer takes the cursor to the next visible column (the
// previous one at the right end), where the keys go on working.
TEST_F(QueryWindowTest, F3InTheAnswerMovesTheCursorToAVisibleColumn)
{
    form->SelezionaTutto(false);
    for (const char* nome : {"ID", "CONTO", "DATA", "ENTRATA"}) {
        riga(QLatin1String(nome));
        form->SelezionaRigaInt();
    }
    ASSERT_TRUE(form->EseguiInterrogazione());
    ui::DBGrid& griglia = *form->DBGrid2;
    griglia.setCurrentIndex(griglia.model()->index(0, 1));
    ASSERT_EQ(cella(griglia), std::make_pair(0, QStringLiteral("CONTO")));

    const struct {
        int tasto;
        int riga;
        const char* campo;
        QStringList visibili;
    } passi[] = {
        {Qt::Key_F3, 0, "DATA", {"ID", "DATA", "ENTRATA"}},
        {Qt::Key_Down, 1, "DATA", {"ID", "DATA", "ENTRATA"}},
        {Qt::Key_F3, 1, "ENTRATA", {"ID", "ENTRATA"}},
        {Qt::Key_F5, 1, "ENTRATA", {"ID", "ENTRATA"}},
        {Qt::Key_F3, 1, "ID", {"ID"}},
        {Qt::Key_Down, 2, "ID", {"ID"}},
        {Qt::Key_F3, 2, "ID", {"ID"}},
    };
    for (const auto& passo : passi) {
        SCOPED_TRACE(QTest::toString(QKeySequence(passo.tasto)));
        tasto(&griglia, passo.tasto);
        EXPECT_EQ(cella(griglia), std::make_pair(passo.riga, QString::fromLatin1(passo.campo)));
        EXPECT_EQ(visibili(), passo.visibili);
        EXPECT_EQ(form->Risposta()->recNo(), passo.riga + 1);
    }
    // F5 grouped the column the cursor was on, and no hidden one.
    EXPECT_EQ(codici(), (std::map<QString, int>{{"ID", 0}, {"CONTO", 0}, {"DATA", 0}, {"ENTRATA", 1}}));
}

// The condition column takes the width the grid leaves it, on every resize
// and when the conditions come back after the window changed in the answer.
TEST_F(QueryWindowTest, TheConditionColumnFollowsTheWindowsWidth)
{
    const auto caratteri = [this] { return (form->DBGrid1->width() - 230) / 8 + 1; };
    const auto controlla = [&](const char* quando) {
        SCOPED_TRACE(quando);
        const db::Field* condizione = definizione().Condizione();
        EXPECT_EQ(condizione->displayWidth(), caratteri());
        // Wide enough for what it may show, however wide that is.
        EXPECT_GE(form->DBGrid1->findColumn(QStringLiteral("Condizione"))->width(),
                  caratteri() * form->DBGrid1->fontMetrics().averageCharWidth());
    };
    const struct {
        int larghezza;
        int altezza;
    } misure[] = {{640, 480}, {1200, 850}, {800, 600}, {640, 480}};
    int precedente = 0;
    for (const auto& misura : misure) {
        const QString quando = QStringLiteral("%1x%2").arg(misura.larghezza).arg(misura.altezza);
        form->resize(misura.larghezza, misura.altezza);
        QApplication::processEvents();
        controlla(qPrintable(quando + QStringLiteral(" in the conditions")));

        // Changed while the answer is shown: the conditions come back sized
        // to the window as it is now.
        ASSERT_TRUE(form->EseguiInterrogazione());
        form->resize(precedente ? precedente : 1000, misura.altezza);
        QApplication::processEvents();
        form->resize(misura.larghezza, misura.altezza);
        QApplication::processEvents();
        form->RitornaQuery();
        controlla(qPrintable(quando + QStringLiteral(" back from the answer")));
        precedente = misura.larghezza;
    }
    EXPECT_EQ(form->width(), 640);
    EXPECT_EQ(definizione().Condizione()->displayWidth(), 33);
}

// Sort keys, totals and grouping stay on their field when a new run puts
// the fields at other numbers; a key whose field is gone is dropped and
// the user is told.
TEST_F(QueryWindowTest, CodesFollowTheirFieldsAcrossRuns)
{
    form->SelezionaTutto(false);
    for (const char* nome : {"ID", "DATA", "ENTRATA"}) {
        riga(QLatin1String(nome));
        form->SelezionaRigaInt();
    }
    {
        query::TTabIntTmp::Scrittura scrittura(definizione());
        definizione().AggiungiRiga(QStringLiteral("VRUNCONTI = A"), query::TestataLeft, QString());
        definizione().AggiungiRiga(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("CONTO"));
        definizione().AggiungiRiga(QStringLiteral("A.DESCRIZIONE"), query::CampoMostrato, QString());
        definizione().AggiungiRiga(QStringLiteral("A.DATABLOCCO"), query::CampoMostrato, QString());
    }
    ASSERT_TRUE(form->EseguiInterrogazione());
    ASSERT_EQ(form->Risposta()->fieldNames(), QStringList({"ID", "DATA", "ENTRATA", "DESCRIZIONE", "DATABLOCCO"}));
    // DATABLOCCO the first key, the joined DESCRIZIONE the second, ID the
    // third and descending; ENTRATA totalled and grouped.
    form->Generatore->Codici.SettaCodice(4, 100);
    form->Generatore->Codici.SettaCodice(3, 200);
    form->Generatore->Codici.SettaCodice(0, 10300);
    form->Generatore->Codici.SettaCodice(2, 11);

    const auto mostraONascondi = [this](const char* nome) {
        riga(QLatin1String(nome));
        form->SelezionaRigaInt();
    };
    const struct {
        const char* passo;
        std::function<void()> cambia;
        QString messaggio;
        std::map<QString, int> codici;
    } passi[] = {
        {"a field before them hidden", [&] { mostraONascondi("DATA"); }, QString(),
         {{"ID", 10300}, {"ENTRATA", 11}, {"DESCRIZIONE", 200}, {"DATABLOCCO", 100}}},
        {"a field before them shown", [&] { mostraONascondi("CONTO"); }, QString(),
         {{"ID", 10300}, {"CONTO", 0}, {"ENTRATA", 11}, {"DESCRIZIONE", 200}, {"DATABLOCCO", 100}}},
        // The main table's DESCRIZIONE is another field than the joined one.
        {"the joined table removed, the main table's field of the same name shown",
         [&] {
             {
                 query::TTabIntTmp::Scrittura scrittura(definizione());
                 for (definizione().last(); definizione().Numero()->asInteger() > principale.fieldCount();
                      definizione().last())
                     definizione().deleteRecord();
             }
             mostraONascondi("DESCRIZIONE");
         },
         QStringLiteral(
             "Campi non più presenti nella risposta, tolti dall'ordinamento e dai totali: DESCRIZIONE, DATABLOCCO"),
         {{"ID", 10100}, {"CONTO", 0}, {"DESCRIZIONE", 0}, {"ENTRATA", 11}}},
    };
    for (const auto& passo : passi) {
        SCOPED_TRACE(passo.passo);
        form->RitornaQuery();
        passo.cambia();
        if (!passo.messaggio.isEmpty())
            script.expectMessage(passo.messaggio, ui::MessageKind::Information);
        ASSERT_TRUE(form->EseguiInterrogazione());
        EXPECT_EQ(codici(), passo.codici);
        EXPECT_EQ(script.pending(), 0);
    }
}

} // namespace
