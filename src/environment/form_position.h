#pragma once
// Saved position and size of a window, per user, in the archive's STOPOS1.
namespace db { class Database; }
namespace ui { class Form; }

namespace environment {

// Stores the form's left, top, width and height, unless the stored row
// already holds them. Database errors reach the caller.
void SalvaPosizioneForm(ui::Form& form, int utente, int situazione, db::Database& database, int progetto);
// Moves and sizes the form as stored; leaves it alone when nothing is stored.
void CaricaPosizioneForm(ui::Form& form, int utente, int situazione, db::Database& database, int progetto);

} // namespace environment
