/*
 * Builds the shared environment: an in-memory TABX table, four archive connections and a user
 * connection, each with its own default transaction, plus a user database kept under the host
 * folder. Modalita decides where users come from: 0 reads the UTENTI table through QueryTrevKan, 1
 * reads the section names of UTENTI.INI, and any mode but 3 also loads the images, the user
 * database and TABSCRIPT. Most lookups go through primoValoreUtenti, which reuses QueryTrevKan and
 * closes it after each read, so the lookups cannot overlap with any other use of that query. Some
 * lookups restart the user transaction first so they see values that others have committed.
 */
#include "environment/tabx_form.h"

#include "db/error.h"
#include "db/sql_text.h"
#include "environment/database_helpers.h"
#include "os/host_folder.h"
#include "os/ini_file.h"
#include "os/native_path.h"
#include "ui/message_box.h"

#include <QDir>

namespace environment {

namespace {

// The TABSCRIPT layout, created once in the user database, with a primary key over project, form,
// context and user.
const QStringList kCreaTabScript = {
    QStringLiteral("CREATE TABLE TABSCRIPT("),
    QStringLiteral("PROGETTO VARCHAR(15) NOT NULL,"),
    QStringLiteral("SCRIPTFORM VARCHAR(15) NOT NULL,"),
    QStringLiteral("CONTESTO SMALLINT NOT NULL,"),
    QStringLiteral("UTENTE VARCHAR(15) NOT NULL,"),
    QStringLiteral("DESCRIZIONESITUAZIONE BLOB,"),
    QStringLiteral("SCRIPT BLOB,"),
    QStringLiteral("MODIFICATODAUTENTE SMALLINT,"),
    QStringLiteral("DATAULTIMAMODIFICA DATE,"),
    QStringLiteral("STATUS SMALLINT,"),
    QStringLiteral("CONSTRAINT ORVTAB_CHIAVEPRIMARIA PRIMARY KEY (PROGETTO,SCRIPTFORM,CONTESTO,UTENTE));"),
};

} // namespace

TTabXForm::TTabXForm(QObject* owner, quint8 modalita)
    : QObject(owner)
    , Modalita(modalita)
{
    setObjectName(QStringLiteral("TabXForm"));
    MemTabX.setObjectName(QStringLiteral("MemTabX"));
    // The field definitions have to be in place before MemTabX.open() at the end of the
    // constructor.
    MemTabX.fieldDefs() = {
        {QStringLiteral("Codice"), db::FieldType::AutoInc, 0, false},
        {QStringLiteral("Tipo"), db::FieldType::String, 10, false},
        {QStringLiteral("Nome"), db::FieldType::String, 64, false},
        {QStringLiteral("Numero"), db::FieldType::Largeint, 0, false},
        {QStringLiteral("Testo"), db::FieldType::String, 128, false},
        {QStringLiteral("Data"), db::FieldType::Date, 0, false},
        {QStringLiteral("Memo"), db::FieldType::Memo, 0, false},
        {QStringLiteral("Livello1"), db::FieldType::Smallint, 0, false},
        {QStringLiteral("Livello2"), db::FieldType::Smallint, 0, false},
        {QStringLiteral("Utente"), db::FieldType::Smallint, 0, false},
    };

    // Read committed: every refresh shows what other users committed, so two
    // users can work on one account (a snapshot kept for the window's whole
    // life would hide their changes and make every later write conflict).
    // The window's writes run in write transactions of their own.
    const QStringList archiveTransaction = {QStringLiteral("isc_tpb_read_committed"),
                                            QStringLiteral("isc_tpb_rec_version"),
                                            QStringLiteral("isc_tpb_nowait")};
    // Only IBTransaction1 gets these parameters here; the other transactions keep the parameters
    // db::Transaction gives them.
    IBTransaction1.params() = archiveTransaction;
    for (auto [database, transaction] : {std::pair{&IBDatabase1, &IBTransaction1},
                                         std::pair{&IBDatabase2, &IBTransaction2},
                                         std::pair{&IBDatabase3, &IBTransaction3},
                                         std::pair{&IBDatabase4, &IBTransaction4},
                                         std::pair{&IBDatabaseUser, &TransazioneUser}}) {
        // Each connection uses SQL dialect 3 and has its own transaction as default, so statements
        // run without an explicit transaction, as StatementOnDataSet does, go into it.
        database->setSqlDialect(3);
        transaction->setDatabase(database);
        database->setDefaultTransaction(transaction);
    }
    QueryTrevKan.setDatabase(&IBDatabaseUser);
    QueryTrevKan.setTransaction(&TransazioneUser);

    // Relative paths are appended straight to cartellaHost_, for example cartellaHost_ + "user",
    // so it has to end with a separator.
    cartellaHost_ = os::hostFolder();

    if (Modalita != 3) {
        SetVerde(os::NativePath(cartellaHost_ + QStringLiteral("Grafica\\Verde.bmp")));
        SetRosso(os::NativePath(cartellaHost_ + QStringLiteral("Grafica\\Rosso.bmp")));

        const QString userFolder = os::NativePath(cartellaHost_ + QStringLiteral("user"));
        // mkpath also creates any missing parent folders, so the folder of user.fdb exists before
        // ApriDatabase runs.
        if (!QDir(userFolder).exists())
            QDir().mkpath(userFolder);

        // A failure only shows an error; construction goes on and creaTabScript still runs, and
        // any std::exception it meets shows that function's own error.
        if (!ApriDatabase(IBDatabaseUser, cartellaHost_ + QStringLiteral("user\\"),
                          QStringLiteral("user.fdb"), QString(), QString(), this))
            ui::showError(QStringLiteral("Errore inizializzazione database utenti"));

        creaTabScript();
    }

    MemTabX.open();
}

TTabXForm::~TTabXForm()
{
    // Data sets first, then transactions (rolled back), then connections.
    QueryTrevKan.close();
    // Data sets are closed before the connections they read from.
    MemTabX.close();
    for (db::Database* database : {&IBDatabase1, &IBDatabase2, &IBDatabase3, &IBDatabase4, &IBDatabaseUser})
        database->close();
}

void TTabXForm::creaTabScript()
{
    try {
        QueryTrevKan.close();
        // Looks the table up in the system catalogue by the exact name 'TABSCRIPT'.
        QueryTrevKan.sql() = {QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"),
                              QStringLiteral("WHERE RDB$RELATION_NAME='TABSCRIPT'")};
        QueryTrevKan.open();
        const bool exists = !QueryTrevKan.isEmpty();
        QueryTrevKan.close();
        if (!exists) {
            QueryTrevKan.sql() = kCreaTabScript;
            QueryTrevKan.execSQL();
            // The DDL is committed at once, so TABSCRIPT exists for later statements in the user
            // transaction.
            TransazioneUser.commit();
        }
    } catch (const std::exception&) {
        ui::showError(QStringLiteral("Errore interno di CREATE: impossibile creare la tabella TABSCRIPT"));
    }
}

void TTabXForm::restartUserTransaction()
{
    // Rolling back drops anything pending, and the new transaction sees the latest commits.
    if (TransazioneUser.inTransaction())
        TransazioneUser.rollback();
    TransazioneUser.startTransaction();
}

QString TTabXForm::primoValoreUtenti(const QStringList& sql, bool* found)
{
    // Closes whatever QueryTrevKan held before. With no rows, the result is empty text and found
    // is false, so callers can tell a missing user from an empty value.
    QueryTrevKan.close();
    QueryTrevKan.sql() = sql;
    QueryTrevKan.open();
    QueryTrevKan.first();
    const bool any = !QueryTrevKan.eof();
    const QString value = any ? QueryTrevKan.field(0)->asString() : QString();
    QueryTrevKan.close();
    if (found)
        *found = any;
    return value;
}

QString TTabXForm::FileIniUtente() const
{
    // For NumUser 4 and NomeUser "OPERATORE", this gives cartellaHost_ followed by
    // NOMIDIT\USERCFG\4 OPERATORE.INI.
    return cartellaHost_ + QStringLiteral("NOMIDIT\\USERCFG\\") + QString::number(NumUser)
           + QLatin1Char(' ') + NomeUser + QStringLiteral(".INI");
}

// --- users -------------------------------------------------------------------

void TTabXForm::CaricaUser(QStringList& nomi)
{
    if (Modalita == 1) {
        // In mode 1 each section name of UTENTI.INI is a user; in mode 0 the table's names come in
        // CODICE order; other modes add nothing.
        nomi << os::IniFile(cartellaHost_ + QStringLiteral("NOMIDIT\\UTENTI.INI")).sections();
        return;
    }
    if (Modalita != 0)
        return;
    QueryTrevKan.close();
    QueryTrevKan.sql() = {QStringLiteral("SELECT NOMEUTENTE FROM UTENTI"), QStringLiteral("ORDER BY CODICE")};
    QueryTrevKan.open();
    for (QueryTrevKan.first(); !QueryTrevKan.eof(); QueryTrevKan.next())
        nomi << QueryTrevKan.field(0)->asString();
    QueryTrevKan.close();
}

bool TTabXForm::VerificaPasswordUser(const QString& nome, const QString& password)
{
    // Modes other than 0 accept any password. Mode 0 rejects an unknown name, and an empty stored
    // password accepts any input.
    if (Modalita != 0)
        return true;
    bool found = false;
    const QString stored = primoValoreUtenti({QStringLiteral("SELECT PWDUTENTE FROM UTENTI"),
                                              QStringLiteral("WHERE (NOMEUTENTE='") + db::sqlEscape(nome) + QStringLiteral("')")},
                                             &found);
    if (!found)
        return false;
    return stored.isEmpty() || stored == password;
}

QString TTabXForm::GetPasswordUser(const QString& nome)
{
    if (Modalita != 0)
        return QString();
    return primoValoreUtenti({QStringLiteral("SELECT PWDUTENTE FROM UTENTI"),
                              QStringLiteral("WHERE (NOMEUTENTE='") + db::sqlEscape(nome) + QStringLiteral("')")});
}

qint32 TTabXForm::GetNumUserPerNome(const QString& nome)
{
    // An unknown name gives empty text, and toInt turns that into 0.
    if (Modalita != 0)
        return 0;
    return primoValoreUtenti({QStringLiteral("SELECT CODICE FROM UTENTI"),
                              QStringLiteral("WHERE (NOMEUTENTE='") + db::sqlEscape(nome) + QStringLiteral("')")})
        .toInt();
}

QString TTabXForm::GetDittaUser(const QString& nome)
{
    if (Modalita != 0)
        return QString();
    // The host may have changed the company since our transaction began.
    restartUserTransaction();
    return primoValoreUtenti({QStringLiteral("SELECT DITTA FROM UTENTI"),
                              QStringLiteral("WHERE (NOMEUTENTE='") + db::sqlEscape(nome) + QStringLiteral("')")});
}

QString TTabXForm::GetNomeUserPerNum(qint32 numero)
{
    if (Modalita == 1) {
        QStringList sezioni;
        CaricaUser(sezioni);
        QString nome;
        const QString testo = QString::number(numero);
        for (const QString& sezione : sezioni)
            if (sezione.contains(testo))
                nome = sezione.mid(2);
        return nome;
    }
    if (Modalita != 0)
        return QString();
    // CODICE is compared with the number written as a quoted string.
    return primoValoreUtenti({QStringLiteral("SELECT NOMEUTENTE FROM UTENTI"),
                              QStringLiteral("WHERE (CODICE='") + QString::number(numero) + QStringLiteral("')")});
}

qint32 TTabXForm::ProfiloSicurezzaUtente()
{
    // The restart lets the lookup see profile changes committed elsewhere; an unknown user or a
    // non-numeric value gives 0.
    restartUserTransaction();
    return primoValoreUtenti({QStringLiteral("SELECT PROFILOSICUREZZA"), QStringLiteral("FROM UTENTI"),
                              QStringLiteral("WHERE CODICE='") + QString::number(NumUser) + QStringLiteral("'")})
        .toInt();
}

void TTabXForm::SetUserPerNome(const QString& nome)
{
    SetUserPerNum(GetNumUserPerNome(nome));
}

void TTabXForm::SetUserPerNum(qint32 numero)
{
    // NumUser is set first because FileIniUtente uses it. Mode 1 reads UltimaDitta from the user's
    // INI, mode 0 reads DITTA from the table, and other modes leave Ditta unchanged.
    NumUser = numero;
    NomeUser = GetNomeUserPerNum(numero);
    PasswordUser = GetPasswordUser(NomeUser);
    if (Modalita == 1)
        Ditta = os::IniFile(FileIniUtente()).readString(QStringLiteral("STATUS MACCHINA"), QStringLiteral("UltimaDitta"));
    else if (Modalita == 0)
        Ditta = GetDittaUser(GetNomeUserPerNum(numero));
}

// --- connections and window log --------------------------------------------------

void TTabXForm::connetti(db::Database& database, const QString& nome)
{
    const QString percorso = GetV(nome);
    // The path is split at its last backslash or slash: "C:\Dati\arch.fdb" gives "C:\Dati\" and
    // "arch.fdb". With no separator, cut is -1, so the folder is empty and the whole text is the
    // file.
    const int cut = qMax(percorso.lastIndexOf(QLatin1Char('\\')), percorso.lastIndexOf(QLatin1Char('/')));
    const QString cartella = percorso.left(cut + 1);
    const QString file = percorso.mid(cut + 1);
    if (!ApriDatabase(database, cartella, file, QString(), QString(), this))
        ui::showError(QStringLiteral("Errore apertura archivio"));
}

void TTabXForm::ConnettiDatabase1(const QString& nome) { connetti(IBDatabase1, nome); }
void TTabXForm::ConnettiDatabase2(const QString& nome) { connetti(IBDatabase2, nome); }
void TTabXForm::ConnettiDatabase3(const QString& nome) { connetti(IBDatabase3, nome); }
void TTabXForm::ConnettiDatabase4(const QString& nome) { connetti(IBDatabase4, nome); }

bool TTabXForm::ScritturaHandleDiApertura(qint64 idFinestra, qint64 handle)
{
    try {
        restartUserTransaction();
        QueryTrevKan.close();
        QueryTrevKan.sql() = {QStringLiteral("UPDATE DELVOLOGFUNZ SET HANDLEFINESTRA='") + QString::number(handle) + QStringLiteral("'"),
                              QStringLiteral("WHERE IDFINESTRA='") + QString::number(idFinestra) + QStringLiteral("'")};
        QueryTrevKan.execSQL();
        // commitRetaining commits the update while keeping the transaction context for later
        // reads; any std::exception makes the function return false.
        TransazioneUser.commitRetaining();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace environment
