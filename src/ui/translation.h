#pragma once
// Qt's own texts (the colour, file and font dialogs, the standard buttons)
// and its own dates (the month names and date columns of the file dialog)
// in Italian, like the rest of the module, whatever the machine's locale.
// The module's numbers and dates do not depend on it: they go through
// os::FormatSettings.
namespace ui {

// Makes Italy's locale the default of Qt's widgets and installs Qt's Italian
// translation into the running application, once per application; false
// when the translation files are not installed (the locale is set anyway).
bool installaTraduzioneItaliana();

} // namespace ui
