#pragma once
// Qt's own texts (the colour, file and font dialogs, the standard buttons)
// in Italian, like the rest of the module.
namespace ui {

// Installs Qt's Italian translation into the running application once per
// process; false when the translation files are not installed.
bool installaTraduzioneItaliana();

} // namespace ui
