/*
 * Turns a typed lock key into its stored scrambled form, checks typed keys, and reads and changes
 * the lock state held by a definition's kind-7 row. ChiaveCifrata maps each character to one byte
 * with byteWindows1252 and combines it with the character before it through cifra. CambiaBlocco
 * works only on a copy of the rows, and ScriviCambioBlocco writes that copy only when it differs,
 * so a refused change leaves the table as it was.
 */
#include "query/query_lock.h"

#include "query/query_tables.h"
#include "query/visible_fields.h"

#include <algorithm>
#include <array>

namespace query {

// kNomeRigaBlocco is the Nome of the lock row CambiaBlocco appends; the other texts are the
// messages DifettoChiave and CambiaBlocco return.
const QString kNomeRigaBlocco = QStringLiteral("QUERY BLOCCATA");
const QString kChiaveVuota = QStringLiteral("Inserire una chiave");
const QString kChiaveNonDiSei = QStringLiteral("La chiave inserita deve essere composta da sei caratteri!");
const QString kChiaveTuttiUguali = QStringLiteral("Impossibile inserire una chiave con tutti i caratteri uguali!");
const QString kChiaveErrata = QStringLiteral("Chiave Errata");
const QString kNuovaChiaveCorretta = QStringLiteral("Nuova chiave corretta");
const QString kChiaveNonValida = QStringLiteral("Impossibile proseguire: Chiave non valida");
const QString kQueryAffiancataBlocco = QStringLiteral("Attenzione: operazione non possibile, la Query è affiancata!");

namespace {

// DifettoChiave accepts only keys of exactly this length.
constexpr int kLunghezzaChiave = 6;

// The characters Windows-1252 puts at 0x80 … 0x9F; 0 where it has none.
constexpr std::array<char16_t, 32> kWindows1252Alti = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Codes below 0x80 and from 0xA0 to 0xFF come back unchanged. A character found at index i of the
// table gives 0x80 + i, so the entry at index 2 gives 0x82. Anything else, including the codes
// 0x80 to 0x9F themselves, gives '?'.
unsigned char byteWindows1252(QChar carattere)
{
    const char16_t codice = carattere.unicode();
    if (codice < 0x80 || (codice >= 0xA0 && codice <= 0xFF))
        return static_cast<unsigned char>(codice);
    const auto trovato = std::find(kWindows1252Alti.begin(), kWindows1252Alti.end(), codice);
    if (codice != 0 && trovato != kWindows1252Alti.end())
        return static_cast<unsigned char>(0x80 + (trovato - kWindows1252Alti.begin()));
    return '?';
}

// The ~ acts on the int the operands are promoted to, and the cast keeps its low byte. For 'a'
// (97) followed by 'b' (98): 97 & 142 is 0, 98 & 113 is 96, and the result is 255 - 96 = 159.
unsigned char cifra(unsigned char precedente, unsigned char attuale)
{
    return static_cast<unsigned char>(~((precedente & 142) | (attuale & 113)));
}

// Every row numbered by its position again, after rows were taken out.
void rinumera(std::vector<RigaDefinizione>& righe)
{
    for (size_t i = 0; i < righe.size(); ++i)
        righe[i].numero = static_cast<int>(i) + 1;
}

// Relies on rows being numbered by position: four rows numbered 1 to 4 give 5.
int prossimoNumero(const std::vector<RigaDefinizione>& righe)
{
    return righe.empty() ? 1 : righe.back().numero + 1;
}

// Returns the first kind-7 row, or end() when there is none.
std::vector<RigaDefinizione>::iterator rigaBlocco(std::vector<RigaDefinizione>& righe)
{
    return std::find_if(righe.begin(), righe.end(), [](const RigaDefinizione& r) { return RigaFineParte(r.mostra); });
}

} // namespace

QString ChiaveCifrata(const QString& chiave)
{
    QStringList numeri;
    // Produces one number per character, so a six-character key gives six numbers. An empty key
    // gives an empty string, and back() is then never reached.
    for (int i = 0; i < chiave.size(); ++i) {
        // The first character is paired with the last one.
        const QChar precedente = i == 0 ? chiave.back() : chiave.at(i - 1);
        numeri << QString::number(cifra(byteWindows1252(precedente), byteWindows1252(chiave.at(i))));
    }
    return numeri.join(QLatin1Char(' '));
}

QString DifettoChiave(const QString& chiave)
{
    if (chiave.isEmpty())
        return kChiaveVuota;
    if (chiave.size() != kLunghezzaChiave)
        return kChiaveNonDiSei;
    // Runs only on a non-empty key of the right length: "aaaaaa" holds 6 of its first character
    // and is refused.
    if (chiave.count(chiave.front()) == chiave.size())
        return kChiaveTuttiUguali;
    return QString();
}

bool ChiaveValida(const QString& chiave, const QString& cifrata)
{
    return !chiave.isEmpty() && ChiaveCifrata(chiave) == cifrata;
}

LetturaBlocco LeggiBlocco(const std::vector<RigaDefinizione>& righe, bool bloccata)
{
    if (!bloccata)
        return {};
    const auto riga =
        std::find_if(righe.begin(), righe.end(), [](const RigaDefinizione& r) { return RigaFineParte(r.mostra); });
    if (riga == righe.end())
        return {};
    if (riga->condizione.isEmpty())
        return {StatoBlocco::Semplice, QString()};
    return {StatoBlocco::ConChiave, riga->condizione};
}

bool HaPartiAffiancate(const std::vector<RigaDefinizione>& righe)
{
    // Only an added part ends with a kind-7 row reading "UNION".
    return std::any_of(righe.begin(), righe.end(), [](const RigaDefinizione& r) {
        return RigaFineParte(r.mostra) && r.condizione == QLatin1String("UNION");
    });
}

CambioBlocco CambiaBlocco(const std::vector<RigaDefinizione>& righe, bool bloccata, StatoBlocco attuale,
                          StatoBlocco voluto, const QString& chiaveDigitata, bool chiaveAccettata)
{
    // Carries the input rows and flag, so every early return below hands them back unchanged, with
    // cambiato false.
    CambioBlocco invariato{false, QString(), righe, bloccata};
    // The same state means no change and no message, so a call from keyed to keyed never replaces
    // the key.
    if (attuale == voluto)
        return invariato;
    // The lock of a side-by-side query holds its parts together.
    if (HaPartiAffiancate(righe)) {
        invariato.messaggio = kQueryAffiancataBlocco;
        return invariato;
    }
    // A keyed lock is only ever made from a good key, and only ever
    // undone by whoever proved to know it.
    if (voluto == StatoBlocco::ConChiave && !DifettoChiave(chiaveDigitata).isEmpty()) {
        invariato.messaggio = kChiaveNonValida;
        return invariato;
    }
    if (attuale == StatoBlocco::ConChiave && !chiaveAccettata) {
        invariato.messaggio = kChiaveNonValida;
        return invariato;
    }

    // Starts locked; only the removal branch clears the flag.
    CambioBlocco cambio{true, QString(), righe, true};
    // Stays empty for a simple lock, and that empty Condizione is what LeggiBlocco reads back as
    // Semplice.
    const QString cifrata = voluto == StatoBlocco::ConChiave ? ChiaveCifrata(chiaveDigitata) : QString();
    if (voluto == StatoBlocco::Nessuno) {
        // Every kind-7 row goes: a leftover one would still read as a lock.
        std::erase_if(cambio.righe, [](const RigaDefinizione& r) { return RigaFineParte(r.mostra); });
        // A lock row in the middle shifts the rows after it: rows 1 to 6 with the kind-7 row at 3
        // become rows 1 to 5.
        rinumera(cambio.righe);
        cambio.bloccata = false;
    } else if (attuale == StatoBlocco::Nessuno) {
        // From no lock, the lock row goes after every existing row.
        cambio.righe.push_back({prossimoNumero(cambio.righe), kNomeRigaBlocco, FineParte, cifrata});
    } else {
        // Between simple and keyed the lock row stays and only its key
        // changes.
        const auto riga = rigaBlocco(cambio.righe);
        // Locked by state but without a row: the row is added as in the branch above.
        if (riga == cambio.righe.end())
            cambio.righe.push_back({prossimoNumero(cambio.righe), kNomeRigaBlocco, FineParte, cifrata});
        else
            riga->condizione = cifrata;
    }
    return cambio;
}

void ScriviCambioBlocco(TTabIntTmp& definizione, const CambioBlocco& cambio)
{
    // cambiato is false for every refusal and for an unchanged state, so those calls leave the
    // table untouched.
    if (cambio.cambiato)
        ScriviDefinizione(definizione, cambio.righe);
}

} // namespace query
