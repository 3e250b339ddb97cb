/*
 * Opens the module's databases by following what dati.ini records. ApriDatabase picks the name to
 * try: a recorded PercorsoDatabase, a share folder turned into a server name by
 * PercorsoDaCondivisione, or the folder itself. When that fails it asks for the server through
 * ChiediServer and tries once more. Each attempt goes through ConnettiOCreaDatabase, which opens
 * the file and, failing that, creates it, with the deadline checked before each step. A test hook
 * can stand in for the real open and create. CreaSQLAggiornamento is separate: it writes update or
 * insert statements from a query's fields.
 */
#include "environment/database_helpers.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/update_sql.h"
#include "environment/orvin2_form.h"
#include "os/ini_file.h"
#include "ui/message_box.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace environment {

namespace {

// A function-local static, so the hook exists on first use and stays empty until setConnectHook
// fills it.
testing::ConnectHook& connectHook()
{
    static testing::ConnectHook hook;
    return hook;
}

const QString kConfig = QStringLiteral("CONFIG");

void informa(const QString& text)
{
    ui::messageBox(text, ui::MessageKind::Information, ui::ButtonOk);
}

// Less than a second left: a server that has not answered by now will not.
bool timeIsUp(const QDeadlineTimer& deadline)
{
    return !deadline.isForever() && deadline.remainingTime() < 1000;
}

// What remains of the deadline, as the connection's own timeout.
int secondsLeft(const QDeadlineTimer& deadline)
{
    if (deadline.isForever())
        return db::kConnectTimeoutSeconds;
    // Integer division truncates: 29,800 ms left gives a 29-second timeout. A deadline without end
    // uses the connection's default instead.
    return int(deadline.remainingTime() / 1000);
}

bool endsWithSeparator(const QString& path)
{
    // A server path may be written the Windows or the Unix way.
    return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'));
}

} // namespace

void testing::setConnectHook(ConnectHook hook)
{
    connectHook() = std::move(hook);
}

bool ConnettiOCreaDatabase(db::Database& database, const QString& fullPath, const QString& server,
                           const QString& driveLetter, const QString& user, const QString& password,
                           QDeadlineTimer deadline)
{
    // Closed first, so the name and parameters set below apply to a fresh attempt.
    database.close();
    database.setLoginPrompt(false);
    const QString userName = user.isEmpty() ? kDefaultUser : user;
    const QString pass = password.isEmpty() ? kDefaultPassword : password;
    // Parameters in the form the open call reads; a creation replaces them further down with
    // clauses of its own form.
    database.params() = QStringList{QStringLiteral("user_name=") + userName,
                                    QStringLiteral("password=") + pass};

    QString name = fullPath;
    if (!server.isEmpty()) {
        // The mapped drive's letter becomes the server's own letter.
        if (!driveLetter.isEmpty() && !name.isEmpty())
            name[0] = driveLetter[0];
        name = server + QLatin1Char(':') + name;
    }
    database.setDatabaseName(name);

    const testing::ConnectHook& hook = connectHook();
    // Checked before any attempt, so a deadline that is already nearly spent tries nothing at all.
    if (timeIsUp(deadline))
        return false;
    if (hook) {
        // A hook that answers false falls through to the creation, exactly as a failed real open
        // does.
        if (hook(name, false))
            return true;
    } else {
        try {
            database.setConnectTimeout(secondsLeft(deadline));
            database.open();
            return true;
        } catch (const db::Error&) {
        }
    }

    // A server that did not answer the connection would not answer a
    // creation either.
    if (timeIsUp(deadline))
        return false;
    // The creation reads its parameters as clauses: quoted user and password, plus the page size
    // of the new file.
    database.params() = QStringList{QStringLiteral("USER \"%1\"").arg(userName),
                                    QStringLiteral("PASSWORD \"%1\"").arg(pass),
                                    QStringLiteral("PAGE_SIZE 4096")};
    database.setSqlDialect(3);
    bool created = false;
    if (hook) {
        created = hook(name, true);
    } else {
        try {
            database.setConnectTimeout(secondsLeft(deadline));
            database.createDatabase();
            created = true;
        } catch (const db::Error&) {
        }
    }
    // Only a successful creation is announced; a failed one returns false without a message, and
    // the caller decides what to show.
    if (!created)
        return false;
    informa(QStringLiteral("Effettuata creazione data base"));
    return true;
}

bool PercorsoDaCondivisione(const QString& shareFolder, const QString& serverFolder,
                            QString& path, bool& named)
{
    // mid(2) drops the two leading backslashes. Example: "\\SRV\dati\archivio\" gives server
    // "SRV", rest "dati\archivio\", share "dati".
    QString rest = shareFolder.mid(2);
    const int serverEnd = rest.indexOf(QLatin1Char('\\'));
    const QString server = serverEnd < 0 ? rest : rest.left(serverEnd);
    rest = serverEnd < 0 ? QString() : rest.mid(serverEnd + 1);
    const int shareEnd = rest.indexOf(QLatin1Char('\\'));
    const QString share = shareEnd < 0 ? rest : rest.left(shareEnd);

    if (share.size() < 2) {
        // The disk is shared under its drive letter: \\SRV\C\dati\ -> SRV:C:\dati\.
        QString s = rest;
        const int firstSlash = s.indexOf(QLatin1Char('\\'));
        s.insert(firstSlash < 0 ? s.size() : firstSlash, QLatin1Char(':'));
        path = server + QLatin1Char(':') + s;
        return false;
    }

    // Only a share with a real name sets named; ApriDatabase then gives up with a message when
    // that path fails.
    named = true;
    // A server folder recorded in dati.ini replaces the share name, so the connection goes to
    // "SRV:" followed by that folder.
    if (!serverFolder.isEmpty()) {
        path = server + QLatin1Char(':') + serverFolder;
        return false;
    }
    informa(QStringLiteral("Attenzione: il disco con gli archivi è stato condiviso in rete con un nome - ")
            + share
            + QStringLiteral(" - e non con la lettera che lo identifica. Si consiglia di correggere la condivisione oppure ")
            + QStringLiteral("di correggere manualmente la sezione Percorso Nel Server nel file Dati.ini accanto al database"));
    // After the warning there is nothing usable to try, so the caller makes no attempt and asks
    // nothing.
    return true;
}

void ChiediServer(QString& server, QString& driveLetter, const QString& folder, QObject* owner)
{
    os::IniFile ini(folder + QStringLiteral("dati.ini"));
    server = ini.readString(kConfig, QStringLiteral("Nome Server"));
    driveLetter = ini.readString(kConfig, QStringLiteral("Lettera Disco Server"));
    // A recorded server means no dialog. The drive letter read alongside it may be empty.
    if (!server.isEmpty())
        return;

    informa(QStringLiteral("Non trovato dati.ini"));
    // The generic two-field dialog is reused here: Edit1 takes the server name and Edit2 the drive
    // letter.
    TOrvIn2Form dialog(qobject_cast<QWidget*>(owner));
    dialog.setCaption(QStringLiteral("Non trovato dati.ini"));
    dialog.Label1->setText(QStringLiteral("Inserire il nome del computer e la lettera della sua")
                           + QStringLiteral("\r\n")
                           + QStringLiteral("unità disco dove risulta ospitato (o sarà ospitato) il database"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    dialog.Label1->setFont(font);
    // The label is moved 10 pixels up to make room for its two lines of text.
    dialog.Label1->move(dialog.Label1->x(), dialog.Label1->y() - 10);
    // Edit1 starts out showing its own name as text, so it is cleared before the user types.
    dialog.Edit1->clear();
    dialog.ShowModal();
    // Scelta is 1 only after OK. On cancel, server stays empty, and ApriDatabase then reports the
    // failure.
    if (dialog.Scelta == 1) {
        server = dialog.Edit1->text();
        driveLetter = dialog.Edit2->text();
        ini.writeString(kConfig, QStringLiteral("Nome Server"), server);
        // An empty letter is not written, so a letter already recorded in dati.ini stays in place.
        if (!driveLetter.isEmpty())
            ini.writeString(kConfig, QStringLiteral("Lettera Disco Server"), driveLetter);
    }
}

bool ApriDatabase(db::Database& database, const QString& folder, const QString& fileName,
                  const QString& user, const QString& password, QObject* owner, QDeadlineTimer deadline)
{
    QString path = folder;
    const QString file = fileName.isEmpty() ? kDefaultDatabaseFile : fileName;
    os::IniFile ini(folder + QStringLiteral("dati.ini"));

    // A recorded PercorsoDatabase comes before everything else. Example: Nome Server "SRV" and
    // PercorsoDatabase "dati" give "\\SRV\dati\archivio.fdb". Only that one attempt is made, with
    // no dialog.
    const QString percorsoDatabase = ini.readString(kConfig, QStringLiteral("PercorsoDatabase"));
    if (!percorsoDatabase.isEmpty()) {
        path = QStringLiteral("\\\\") + ini.readString(kConfig, QStringLiteral("Nome Server"))
               + QLatin1Char('\\') + percorsoDatabase;
        if (!endsWithSeparator(path))
            path += QLatin1Char('\\');
        return ConnettiOCreaDatabase(database, path + file, QString(), QString(), user, password, deadline);
    }

    bool stop = false;
    bool named = false;
    bool result = false;
    // The folder contains a double backslash, so it is treated as a share path and turned into a
    // server name.
    if (folder.contains(QLatin1String("\\\\")))
        stop = PercorsoDaCondivisione(folder, ini.readString(kConfig, QStringLiteral("Percorso Nel Server")),
                                      path, named);
    if (!stop) {
        result = ConnettiOCreaDatabase(database, path + file, QString(), QString(), user, password, deadline);
        // A named share that still fails is reported once, and the server dialog is skipped.
        if (!result && named && !timeIsUp(deadline)) {
            stop = true;
            informa(QStringLiteral("Errore: nonostante le configurazioni, il particolare percorso di rete sta rendendo impossibile l'attivazione del database"));
        }
    }
    // Whatever failed without stopping, and without running out of time, ends in the dialog as a
    // last resort.
    if (!result && !stop && !timeIsUp(deadline)) {
        QString server;
        QString driveLetter;
        ChiediServer(server, driveLetter, folder, owner);
        if (!server.isEmpty())
            result = ConnettiOCreaDatabase(database, path + file, server, driveLetter, user, password,
                                           QDeadlineTimer(kOpeningTime));
        else
            informa(QStringLiteral("Apertura / creazione del database non riuscita!"));
    }
    return result;
}

void CreaSQLAggiornamento(db::Query& query, const QString& table, const QString& kind,
                          db::UpdateSQL& update)
{
    // A separate statement learns the field list, so the caller's query
    // keeps its position and state.
    db::Query probe;
    // The probe shares the query's database and transaction, so it sees the same fields.
    probe.setDatabase(query.database());
    probe.setTransaction(query.transaction());
    probe.sql() = query.sql();
    probe.open();
    QStringList names;
    for (int i = 0; i < probe.fieldCount(); ++i)
        names << probe.field(i)->fieldName();
    probe.close();

    // The table name is double-quoted; field names are written as the statement returns them.
    const QString quotedTable = QLatin1Char('"') + table + QLatin1Char('"');
    if (kind.compare(QLatin1String("UPDATE"), Qt::CaseInsensitive) == 0) {
        QStringList& lines = update.modifySQL();
        lines.clear();
        // Example: fields A and B give "UPDATE "T"", "SET", "A=:A," and "B=:B". Any other kind
        // leaves update unchanged.
        lines << QStringLiteral("UPDATE ") + quotedTable << QStringLiteral("SET");
        for (int i = 0; i < names.size(); ++i)
            lines << names[i] + QStringLiteral("=:") + names[i] + (i + 1 < names.size() ? QStringLiteral(",") : QString());
    } else if (kind.compare(QLatin1String("INSERT"), Qt::CaseInsensitive) == 0) {
        QStringList& lines = update.insertSQL();
        lines.clear();
        // Example: fields A and B give "INSERT INTO "T"", "(", "A,", "B", ")", "VALUES", "(",
        // ":A,", ":B" and ")".
        lines << QStringLiteral("INSERT INTO ") + quotedTable << QStringLiteral("(");
        for (int i = 0; i < names.size(); ++i)
            lines << names[i] + (i + 1 < names.size() ? QStringLiteral(",") : QString());
        lines << QStringLiteral(")") << QStringLiteral("VALUES") << QStringLiteral("(");
        for (int i = 0; i < names.size(); ++i)
            lines << QLatin1Char(':') + names[i] + (i + 1 < names.size() ? QStringLiteral(",") : QString());
        lines << QStringLiteral(")");
    }
}

} // namespace environment
