#pragma once
// The working environment every window of the module receives: the user
// database, the archive connections, the current user and company, and the
// in-memory settings. An invisible component container, never shown.
#include "db/database.h"
#include "db/memory_data.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractButton;

namespace environment {

class TTabXForm : public QObject {
    Q_OBJECT
public:
    // Modalita: 0 users in the user database, 1 users in INI files,
    // 3 bare environment (no user database, no bitmaps).
    TTabXForm(QObject* owner, quint8 modalita);
    ~TTabXForm() override;

    // Components, in creation order.
    db::MemoryData MemTabX;
    db::Database IBDatabase1;
    db::Transaction IBTransaction1;
    db::Database IBDatabase2;
    db::Transaction IBTransaction2;
    db::Database IBDatabase3;
    db::Transaction IBTransaction3;
    db::Database IBDatabase4;
    db::Transaction IBTransaction4;
    db::Database IBDatabaseUser;
    db::Transaction TransazioneUser;
    db::Query QueryTrevKan;

    qint32 NumUser = 0;
    QString NomeUser;
    QString PasswordUser;
    quint8 Modalita = 0;
    QString Ditta;
    QString FileVerde;
    QString FileRosso;

    // --- users -------------------------------------------------------------
    void CaricaUser(QStringList& nomi);
    bool VerificaPasswordUser(const QString& nome, const QString& password);
    QString GetPasswordUser(const QString& nome);
    qint32 GetNumUserPerNome(const QString& nome);
    QString GetDittaUser(const QString& nome);
    QString GetNomeUserPerNum(qint32 numero);
    qint32 ProfiloSicurezzaUtente();
    void SetUserPerNome(const QString& nome);
    void SetUserPerNum(qint32 numero);
    QString GetNomeUser() const { return NomeUser; }
    qint32 GetNumUser() const { return NumUser; }

    // --- connections and window log -----------------------------------------
    void ConnettiDatabase1(const QString& nome);
    void ConnettiDatabase2(const QString& nome);
    void ConnettiDatabase3(const QString& nome);
    void ConnettiDatabase4(const QString& nome);
    bool ScritturaHandleDiApertura(qint64 idFinestra, qint64 handle);
    void SetVerde(const QString& path) { FileVerde = path; }
    void SetRosso(const QString& path) { FileRosso = path; }

    // --- in-memory settings ---------------------------------------------------
    void Inserisci(const QString& tipo, const QString& nome, const QString& numero,
                   const QString& testo, const QString& data, const QString& memo,
                   const QString& livello1, const QString& livello2, const QString& utente);
    // Invokable by name, so the print library (built with its own copy of
    // the platform layers) reads TitoloStampa and NomeReport through the
    // module's code.
    Q_INVOKABLE QString GetV(const QString& nome);
    QString GetM(const QString& nome);
    bool SetV(const QString& nome, const QString& valore);
    bool SetM(const QString& nome, const QString& valore);
    void AggiornaParametriTabX();

    // --- TABX -----------------------------------------------------------------
    QString ValoreTabX(const QString& nome, bool perUtente);
    bool SettaValoreTabX(const QString& nome, const QString& valore, bool perUtente);
    QString ValoreMTabX(const QString& nome, bool perUtente);
    bool SettaValoreMTabX(const QString& nome, const QString& valore, bool perUtente);
    bool VerificaEsistenzaInTabX(const QString& codProgetto, const QString& codSituazione,
                                 const QString& nome);
    bool ScriviParametroInTabX(const QString& codProgetto, const QString& codSituazione,
                               const QString& nome, const QString& numero, const QString& testo,
                               const QString& data, const QString& memo);
    bool AggiungiParametroInTabX(const QString& codProgetto, const QString& codSituazione,
                                 const QString& nome, const QString& numero, const QString& testo,
                                 const QString& data, const QString& memo,
                                 const QString& livello1, const QString& livello2);
    bool CaricaParametroDaTabX(const QString& codProgetto, const QString& codSituazione,
                               const QString& nome);

    // --- parameter store and scripts ------------------------------------------
    QString CaricaParametro(const QString& nome);
    void SettaParametro(const QString& nome, const QString& valore);
    void ScriviParametroTrevkan(const QString& intestazione, const QString& nome,
                                const QString& valore);
    void ScriviTrevkan(qint32 utente);
    void SettaFileIni(const QString& sezione, const QString& chiave, const QString& valore);
    void IniScriptForm(const QString& progetto, const QString& scriptForm, const QString& contesto,
                       const QString& utente, const QString& script, const QString& forza);

    // --- generators -------------------------------------------------------------
    QString ValoreGeneratore(const QString& nome);
    bool CheckGeneratore(db::DataSet* dataSet, const QString& nome);
    bool CreaGeneratore(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& nome,
                        QAbstractButton* salva, bool& bookmarkValido);
    bool SetGeneratore(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& valore,
                       const QString& nome, QAbstractButton* salva, bool& bookmarkValido);

    // --- record editing around a data set -------------------------------------
    // A form that edits a table in place (a db::Query or db::Table whose first
    // field is the integer key) keeps the data set, a bookmark with its
    // validity flag, and a save button, and passes them to these calls. The
    // button's "Tag" property is 1 while there are uncommitted changes, 0
    // otherwise; its icon is FileRosso or FileVerde to match. Statements run
    // on a query made for the call on the data set's database, in its default
    // transaction; the data set's own transaction is the one committed and
    // restarted. Database failures throw db::Error unless stated otherwise.

    // Reads the committed state again: closes the data set, rolls back and
    // restarts its transaction, reopens it and goes back to the bookmark when
    // it is valid and still there. A table is put in its first index's order.
    void AggiornaTabella(db::DataSet* dataSet, db::Bookmark& bookmark, bool bookmarkValido);
    // Posts a pending edit, keeps the current record as the bookmark (valid
    // when the data set is open) and commits: the button shows saved. The
    // hard commit closes the data set.
    void ChiudiTransazione(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                           bool& bookmarkValido);
    void ChiudiTransEAggiorna(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                              bool& bookmarkValido);
    // New records, committed, keyed by the last key + 1, by the table's
    // maximum + 1 (1 when empty), or by the generator through an INSERT.
    void NuovoIntSuLast(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                        bool& bookmarkValido);
    void NuovoIntSuMax(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& tabella,
                       QAbstractButton* salva, bool& bookmarkValido);
    void NuovoIntSuGenSQL(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& generatore,
                          const QString& tabella, QAbstractButton* salva, bool& bookmarkValido);
    // A new record keyed by the generator, posted but left uncommitted.
    void NuovoIntSuGeneratore(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& generatore,
                              QAbstractButton* salva, bool& bookmarkValido);
    // Drops uncommitted changes when the user confirms.
    void Annulla(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva, bool& bookmarkValido);
    // Deletes the current record, committed, after the user confirms; tells
    // the user when the table is empty, the record is already gone or it is
    // locked by someone else. True when deleted.
    bool Elimina(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva, bool& bookmarkValido);
    // Deletes every row of the table, committed, after the user confirms.
    void Azzera(db::DataSet* dataSet, db::Bookmark& bookmark, const QString& tabella,
                QAbstractButton* salva, bool& bookmarkValido);
    // On closing a form: rolls the changes back unless the user wants them
    // kept, which the caller then commits.
    void Chiudi(db::DataSet* dataSet, QAbstractButton* salva);
    // The form's refresh button: saves or drops pending changes as the user
    // says, then commits and reads again.
    void AggiornamentoDaPulsante(db::DataSet* dataSet, db::Bookmark& bookmark, QAbstractButton* salva,
                                 bool& bookmarkValido);
    // The data set's beforeEdit handler: locks the current record with a
    // write of its key. When another connection holds or changed the record
    // the user is warned and db::EditAborted cancels the edit; otherwise the
    // button shows pending changes.
    void EventoBeforeEditDataSet(db::DataSet* dataSet, QAbstractButton* salva, const QString& tabella);

    // The save button shows saved (green, Tag 0) or pending changes (red, Tag 1).
    void SegnaSalvato(QAbstractButton* salva);
    void SegnaModificato(QAbstractButton* salva);

    // --- libraries ----------------------------------------------------------------
    // Calls extern "C" void funzione(int32_t) of the library, loaded by its
    // Windows name; nothing when the library or the function is missing.
    void AvviaFunzXDll(const QString& libreria, const QString& funzione, qint32 valore);
    // Prints the data set through the print library "Dovrel", with the title
    // and report name in the settings TitoloStampa and NomeReport (when
    // those exist). The library exports, for a db::Query and for any other
    // data set:
    //   extern "C" void ShowDovrel11FormD(db::DataSet* dataSet, environment::TTabXForm* ambiente);
    //   extern "C" void ShowDovrel11MemFormD(db::DataSet* dataSet, environment::TTabXForm* ambiente);
    // Each returns once it has done with both (the library is unloaded right
    // after). Nothing happens when the library cannot be loaded; any other
    // failure is shown in an error box.
    void LanciaStampaConDll(const QString& titolo, const QString& nomeReport, db::DataSet* dataSet);
    using ShowDovrelFunction = void (*)(db::DataSet* dataSet, TTabXForm* ambiente);

    // The host folder, with a trailing separator.
    const QString& CartellaHost() const { return cartellaHost_; }
    // The user's INI file of mode 1.
    QString FileIniUtente() const;

private:
    void connetti(db::Database& database, const QString& nome);
    void creaTabScript();
    void restartUserTransaction();
    // Runs a SELECT on QueryTrevKan and returns the first column of the first row.
    QString primoValoreUtenti(const QStringList& sql, bool* found = nullptr);
    // The four key conditions of a TABX row of this user.
    QStringList tabxKeyLines(const QString& codProgetto, const QString& codSituazione,
                             const QString& nome) const;
    // A query on the archive database in its default transaction.
    void prepareArchiveQuery(db::Query& query);
    int rigaMemTabX(const QString& nome) const;

    QString cartellaHost_;
};

} // namespace environment
