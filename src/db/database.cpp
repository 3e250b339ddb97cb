/*
 * Manages a Firebird connection. The parameter lines are parsed into user, password, role and
 * character sets, packed into a DPB and passed to the dispatcher's attach or create call, and
 * attachment_ holds the handle that comes back. The database keeps a list of the transactions
 * registered with it and drops their handles before it detaches. When destroyed, it also clears
 * each transaction's database_ pointer. clientName rewrites UNC and local names into the client's
 * form.
 */
#include "db/database.h"

#include "db/error.h"
#include "db/fb_ref.h"
#include "db/fb_status.h"
#include "db/transaction.h"
#include "db/xpb.h"
#include "os/native_path.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// What the parameter lines say, in either of the two forms they come in:
// connection lines "user_name=SYSDBA" and creation clauses USER "SYSDBA".
struct ConnectionSettings {
    QString user;
    QString password;
    QString role;
    QString lcCtype;
    QString charset;
    // Zero means no page size was given; only createDatabase uses it, and only when it is above
    // zero.
    int pageSize = 0;
};

// Trims the text, then strips one pair of matching quotes, double or single. "'a\"" keeps its
// quotes, and so does a lone quote.
QString unquoted(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() >= 2 && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\''))
        && t.back() == t.front())
        return t.mid(1, t.size() - 2);
    return t;
}

// Words and quoted strings of a creation clause line.
QStringList clauseTokens(const QString& line)
{
    // A token is a double-quoted string, a single-quoted string, or a run of characters that are
    // neither blank nor "=". So `PAGE_SIZE=4096` gives PAGE_SIZE and 4096, and `USER "a b"` gives
    // USER and "a b".
    static const QRegularExpression token(QStringLiteral(R"("[^"]*"|'[^']*'|[^\s=]+)"));
    QStringList tokens;
    for (auto it = token.globalMatch(line); it.hasNext();)
        tokens << it.next().captured(0);
    return tokens;
}

ConnectionSettings parseSettings(const QStringList& lines)
{
    // A line of letters and underscores before "=", with an optional isc_dpb_ prefix in any case,
    // is a key=value line. Unknown keys are dropped, and such a line never reaches the clause
    // parsing below.
    static const QRegularExpression keyValue(QStringLiteral(R"(^\s*(?:isc_dpb_)?([A-Za-z_]+)\s*=(.*)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    ConnectionSettings s;
    for (const QString& line : lines) {
        const auto m = keyValue.match(line);
        if (m.hasMatch()) {
            const QString key = m.captured(1).toLower();
            const QString value = unquoted(m.captured(2));
            if (key == QLatin1String("user_name"))
                s.user = value;
            else if (key == QLatin1String("password"))
                s.password = value;
            else if (key == QLatin1String("sql_role_name"))
                s.role = value;
            else if (key == QLatin1String("lc_ctype"))
                s.lcCtype = value;
            else if (key == QLatin1String("page_size"))
                s.pageSize = value.toInt();
            continue;
        }
        const QStringList tokens = clauseTokens(line);
        for (int i = 0; i < tokens.size(); ++i) {
            const QString word = tokens[i].toUpper();
            // next() advances i, so a value is not read again as a word. At the end of the line it
            // gives an empty text.
            const auto next = [&]() { return i + 1 < tokens.size() ? unquoted(tokens[++i]) : QString(); };
            if (word == QLatin1String("USER"))
                s.user = next();
            else if (word == QLatin1String("PASSWORD"))
                s.password = next();
            else if (word == QLatin1String("ROLE"))
                s.role = next();
            else if (word == QLatin1String("PAGE_SIZE"))
                s.pageSize = next().toInt();
            else if (word == QLatin1String("SET") && i > 0 && tokens[i - 1].toUpper() == QLatin1String("CHARACTER"))
                s.charset = next();
            else if (word == QLatin1String("NAMES") && i > 0 && tokens[i - 1].toUpper() == QLatin1String("SET"))
                s.lcCtype = next();
        }
    }
    return s;
}

void addIdentity(Xpb& dpb, const ConnectionSettings& s, int dialect, int connectTimeout)
{
    // An empty user, password or role is not sent. lc_ctype falls back to UTF8, and the dialect
    // and timeout are always sent.
    if (!s.user.isEmpty())
        dpb.addString(isc_dpb_user_name, s.user);
    if (!s.password.isEmpty())
        dpb.addString(isc_dpb_password, s.password);
    if (!s.role.isEmpty())
        dpb.addString(isc_dpb_sql_role_name, s.role);
    dpb.addString(isc_dpb_lc_ctype, s.lcCtype.isEmpty() ? QStringLiteral("UTF8") : s.lcCtype);
    dpb.addInt(isc_dpb_sql_dialect, dialect);
    // A server that takes the connection and never answers must not hold
    // the user's window forever.
    dpb.addInt(isc_dpb_connect_timeout, connectTimeout);
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    // close drops every transaction's handle; then each transaction's database_ pointer is
    // cleared.
    close();
    for (Transaction* t : transactions_)
        t->database_ = nullptr;
}

void Database::open()
{
    // Opening an already attached database does nothing.
    if (attachment_)
        return;
    // A blank name is refused before any client call is made.
    if (name_.trimmed().isEmpty())
        throw Error(QStringLiteral("Nome del database non indicato"));
    const ConnectionSettings settings = parseSettings(params_);
    Xpb dpb(Firebird::IXpbBuilder::DPB);
    addIdentity(dpb, settings, dialect_, connectTimeout_);

    FbStatus status;
    FbRef<Firebird::IProvider> provider(fbMaster()->getDispatcher());
    const QByteArray file = clientName(name_).toUtf8();
    // attachment_ takes the handle only when the call returns.
    attachment_.reset(provider->attachDatabase(&status, file.constData(), dpb.length(), dpb.buffer()));
}

void Database::createDatabase()
{
    // Unlike open, creation refuses an attached database.
    if (attachment_)
        throw Error(QStringLiteral("Il database %1 è già connesso").arg(name_));
    if (name_.trimmed().isEmpty())
        throw Error(QStringLiteral("Nome del database non indicato"));
    const ConnectionSettings settings = parseSettings(params_);
    Xpb dpb(Firebird::IXpbBuilder::DPB);
    addIdentity(dpb, settings, dialect_, connectTimeout_);
    // The page size and the database character set are sent only on creation.
    if (settings.pageSize > 0)
        dpb.addInt(isc_dpb_page_size, settings.pageSize);
    if (!settings.charset.isEmpty())
        dpb.addString(isc_dpb_set_db_charset, settings.charset);

    FbStatus status;
    FbRef<Firebird::IProvider> provider(fbMaster()->getDispatcher());
    const QByteArray file = clientName(name_).toUtf8();
    attachment_.reset(provider->createDatabase(&status, file.constData(), dpb.length(), dpb.buffer()));
}

void Database::close()
{
    // The loop runs over a copy, so it holds even if dropHandle changes the list. Handles are
    // dropped even when nothing is attached.
    const std::vector<Transaction*> transactions = transactions_;
    for (Transaction* t : transactions)
        t->dropHandle();
    if (!attachment_)
        return;
    FbStatus status;
    try {
        attachment_->detach(&status);
        // After a successful detach the interface is already released, so the handle is disowned
        // rather than released again.
        attachment_.disown();
    } catch (const Error&) {
        // The connection is gone either way; the handle must not outlive it.
        attachment_.reset();
    }
}

QString Database::clientName(const QString& name)
{
    // A UNC name becomes host:path: "\\srv\data\a.fdb" gives "srv:/data/a.fdb", and "\\srv" gives
    // "srv:".
    if (name.startsWith(QLatin1String("\\\\"))) {
        const QString rest = name.mid(2);
        const int slash = rest.indexOf(QLatin1Char('\\'));
        if (slash < 0)
            return rest + QLatin1Char(':');
        QString path = rest.mid(slash);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return rest.left(slash) + QLatin1Char(':') + path;
    }
    const int colon = name.indexOf(QLatin1Char(':'));
    // A colon at index 1, as in "C:\a.fdb", is a drive, so that name goes to NativePath.
    // "db1:/data/a.fdb" is already in host form and kept. A host part with a slash or backslash is
    // treated as a path.
    if (colon > 1) {
        const QString host = name.left(colon);
        if (!host.contains(QLatin1Char('/')) && !host.contains(QLatin1Char('\\')))
            return name;
    }
    return os::NativePath(name).path();
}

void Database::attachTransaction(Transaction* t)
{
    // Registering the same transaction twice keeps one entry.
    if (std::find(transactions_.begin(), transactions_.end(), t) == transactions_.end())
        transactions_.push_back(t);
}

void Database::detachTransaction(Transaction* t)
{
    // Every entry of the transaction is removed, and it stops being the default one.
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t), transactions_.end());
    if (defaultTransaction_ == t)
        defaultTransaction_ = nullptr;
}

} // namespace db
