#include "output/gentabst_form.h"

#include "output/folder_text.h"
#include "output/text_lines.h"
#include "query/work_table_reservation.h"

namespace output {

namespace {

constexpr std::size_t kRigheBlocco = 50000;

// A table whose filling failed goes at once: half a print is of no use to
// anyone, and on a full disk its file would keep the space the next print
// needs.
void scarta(worktables::WorkTable& tabella) noexcept
{
    try {
        tabella.close();
        if (tabella.exists())
            tabella.deleteTable();
    } catch (...) {
        // Held elsewhere meanwhile: it is not ours to remove.
    }
}

// Header line 4 with everything but the rulings blanked: the columns run on
// down to the bottom of the page.
QString soloRighe(const QString& intestazione)
{
    QString riga = intestazione;
    for (QChar& c : riga) {
        if (c != QLatin1Char('|'))
            c = QLatin1Char(' ');
    }
    return riga;
}

} // namespace

int RighePerPagina(const QString& testo)
{
    bool numero = false;
    const int righe = testo.trimmed().toInt(&numero);
    return numero && righe > 0 ? righe : 50;
}

TGenTabStForm::TGenTabStForm(QWidget* owner, const QStringList& intestazione, bool numeraPagine, const QString& ditta,
                             const QString& directoryLavoro, int righePerPagina)
    : ui::Form(owner)
    , intestazione_(intestazione)
    , numeraPagine_(numeraPagine)
    , directoryLavoro_(ConBarraFinale(directoryLavoro))
    , righePerPagina_(righePerPagina > 0 ? righePerPagina : 50)
    , piede_(numeraPagine ? 2 : 0)
{
    setObjectName(QStringLiteral("GenTabStForm"));
    setCaption(QStringLiteral("Query Clienti - Ditta: ") + ditta);
    while (intestazione_.size() < 5)
        intestazione_ << QString();
}

TGenTabStForm::~TGenTabStForm()
{
    query::RilasciaTabella(TabRigheT, QStringLiteral("RIGHET.DB"));
    query::RilasciaTabella(TabTestatT, QStringLiteral("TESTATT.DB"));
}

void TGenTabStForm::CreaTestatT()
{
    TabTestatT.fieldDefs() = {{QStringLiteral("NumeroPagina"), db::FieldType::Smallint, 0, false}};
    TabTestatT.setPrimaryIndex(QStringLiteral("NumeroPagina"));
    query::RicreaTabella(TabTestatT, directoryLavoro_ + QStringLiteral("STAMPE\\TEXT\\TESTATT"),
                         QStringLiteral("TESTATT.DB"));
}

void TGenTabStForm::CreaRigheT()
{
    TabRigheT.fieldDefs() = {{QStringLiteral("NumeroPagina"), db::FieldType::Smallint, 0, false},
                             {QStringLiteral("NumeroRiga"), db::FieldType::Float, 0, false},
                             {QStringLiteral("TipoRiga"), db::FieldType::Smallint, 0, false},
                             // As wide as the longest line the print makes, its
                             // closing "|" included.
                             {QStringLiteral("Descrizione"), db::FieldType::String, kLunghezzaRigaStampa, false}};
    TabRigheT.setPrimaryIndex(QStringLiteral("NumeroPagina;NumeroRiga"));
    query::RicreaTabella(TabRigheT, directoryLavoro_ + QStringLiteral("STAMPE\\TEXT\\RIGHET"),
                         QStringLiteral("RIGHET.DB"));
}

void TGenTabStForm::Inizia()
{
    pagina_ = 0;
    righe_ = 0;
    AggiungiPagina();
    for (int i = 0; i < 5; ++i)
        AggiungiRiga(intestazione_[i]);
}

void TGenTabStForm::AggiungiPagina()
{
    ++pagina_;
    pagine_.push_back({QVariant(pagina_)});
}

void TGenTabStForm::AggiungiRiga(const QString& testo)
{
    if (righe_ >= righePerPagina_ - piede_) {
        if (piede_ == 2 && righe_ == righePerPagina_ - 2) {
            scriviRiga(intestazione_[4]);
            scriviRiga(QStringLiteral("Pagina N° ") + QString::number(pagina_));
        }
        AggiungiPagina();
        righe_ = 0;
        for (int i = 0; i < 5; ++i)
            scriviRiga(intestazione_[i]);
    }
    scriviRiga(testo);
}

void TGenTabStForm::scriviRiga(const QString& testo)
{
    ++righe_;
    righeInAttesa_.push_back({QVariant(pagina_), QVariant(double(righe_)), QVariant(), QVariant(testo.left(kLunghezzaRigaStampa))});
    if (righeInAttesa_.size() >= kRigheBlocco)
        scriviPendenti();
}

void TGenTabStForm::TerminaUltimaPagina()
{
    const int mancanti = righePerPagina_ - righe_ - piede_;
    const QString vuota = soloRighe(intestazione_[3]);
    for (int i = 0; i < mancanti; ++i)
        scriviRiga(vuota);
    if (numeraPagine_ && righePerPagina_ - righe_ > 1) {
        scriviRiga(intestazione_[4]);
        scriviRiga(QStringLiteral("Pagina N° ") + QString::number(pagina_));
    }
    scriviPendenti();
}

void TGenTabStForm::scriviPendenti()
{
    // Rows go in by the thousand: one write each time, not one per line.
    try {
        if (!pagine_.empty()) {
            TabTestatT.appendRecords(pagine_);
            pagine_.clear();
        }
        if (!righeInAttesa_.empty()) {
            TabRigheT.appendRecords(righeInAttesa_);
            righeInAttesa_.clear();
        }
    } catch (...) {
        scarta(TabTestatT);
        scarta(TabRigheT);
        throw;
    }
}

} // namespace output
