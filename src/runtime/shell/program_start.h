#pragma once
// What the program does with its data folder once it holds the one-copy lock
// and before it opens its database: it removes what killed runs left, and
// refuses a damaged database before anything is written to it.
#include <string>

namespace kodavi::program_start {

// Removes the leftovers of earlier runs: the work files beside the database
// and in "Copias" (a copy of the previous data that a killed restore had
// committed gets its final name instead), and the passing files of killed
// exports in the program folder. Only while the lock is held.
void RemoveLeftovers();

// Whether the database of the data folder (when it exists) and the folder
// can be written. When not, the message says which and that it cannot be
// written, and false is returned; the program must end. Asked before the
// one-copy lock is taken: nothing is created or written.
bool DatabaseCanBeWritten();

// Checks the database of the data folder (a missing one is fine: it will be
// created). A damaged one is not opened: the message says so, names the
// file, the newest sound copy of "Copias" and the command that puts it back,
// and false is returned; the program must end. So is, when "Copias" holds a
// sound copy, a file that cannot be read as the program's database (a
// damaged first page, another program's file) and an empty one (no tables):
// without a copy those go on as before (the open refuses the first, the
// second is a first start). Nothing of the database is written; once the
// check has opened a sound database, the journals the engine never removes
// go (RemoveDeadJournals).
bool DatabaseIsSound();

// The messages for a database that is not opened: the file, what the check
// found, the copy (empty: none) and the restore command.
std::string DamagedMessage(const std::string& database, const std::string& problems,
                           const std::string& copy);
std::string NotReadableMessage(const std::string& database, const std::string& copy);
std::string EmptyMessage(const std::string& database, const std::string& copy);
std::string NotWritableMessage(const std::string& whyNot);

// A text as one word of the shell: between single quotes.
std::string ShellQuoted(const std::string& text);

}  // namespace kodavi::program_start
