#pragma once
// Opening the office's database a run names with --db, with one line a person
// can act on when it cannot be opened, instead of the engine's several.
#include <string>

namespace nrw::host {

struct DatabaseFault {
  std::string why;         // "" when the database is open; else one line naming it
  bool usersValue = false; // the named file is wrong for this use (not the machine's state)
};

// Opens `db` on the process's connection (nDMConexao) and checks that it holds
// an office's tables: "not an office database: table CLIENTE is missing".
DatabaseFault OpenOfficeDatabase(const std::string &db);

} // namespace nrw::host
