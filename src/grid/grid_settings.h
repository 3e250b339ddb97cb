#pragma once
// The per-user grid settings of the SETGRID table.
#include <QString>

namespace db { class Database; }

namespace grid {

inline constexpr qint64 kColoreSelezioneDefault = 0x80000001; // clBackground
inline constexpr qint64 kColoreIndicizzatiDefault = 0x0000FFFF; // yellow
inline constexpr qint64 kColoreOrdinamentoDefault = 0x000000FF; // red
inline constexpr qint64 kColoreSecondaChiave = 0x00B4B4F3;
inline constexpr qint64 kColoreAltreChiavi = 0x0077A4FF;

struct GridSettings {
    qint64 coloreRecordSelezionato = 0;
    qint64 coloreCampiIndicizzati = 0;
    qint64 coloreCampoOrdinamento = 0;
    bool timerRicerca = false;     // typing restarts the search timer
    bool ricercaSempre = false;    // search and sort on non-indexed columns of large tables
};

// Reads the first row of the settings table for the user and project, on a
// transaction and query of its own. With no row: the default colours, timer
// on, search-always off; a 0 colour means its default. Database errors reach
// the caller.
GridSettings leggiSetGrid(db::Database& database, const QString& tabella, int utente, int progetto);

} // namespace grid
