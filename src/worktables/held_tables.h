#pragma once
// Which WorkTable of this process holds which file. A holder keeps its file
// locked for itself, so a reader in the same process that knows only the
// path (a print engine handed a table location) cannot open the file; it
// asks here for the holder and reads through it (WorkTable::readHeldBy).
//
// A WorkTable registers itself when it takes a hold and unregisters when it
// lets the file go or ends; nothing else should call the registering pair.
#include <QString>

namespace worktables {

class WorkTable;

// The holder of the file at nativePath (a path of this file system, as
// os::NativePath gives it), or null when no table of this process holds it.
WorkTable* holderOf(const QString& nativePath);

void registerHolder(const QString& nativePath, WorkTable* holder);
// Forgets holder, whatever file it was registered for.
void unregisterHolder(const WorkTable* holder);

} // namespace worktables
