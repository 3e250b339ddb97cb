#pragma once
// "Aspetto Base": the grid deletes its stored layout on behalf of its
// personalisation dialog, after the user confirms the warning.
namespace grid {

class TZEVAzaz;
class TPZEVAzazForm;

// Asks for confirmation; when given, drops the dialog's unsaved edits,
// deletes the grid identity's stored rows, shows the data again (a query
// goes back to its base SQL and loses its search), stores the layout now on
// screen as the new base and reloads the dialog. AzzeramentoAspetto is set
// meanwhile, so the host does not save the old layout as the data closes.
// Database errors reach the caller; AzzeramentoAspetto is cleared anyway.
void AzzeraAspetto(TZEVAzaz& grid, TPZEVAzazForm& form);

} // namespace grid
