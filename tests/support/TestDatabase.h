#pragma once
// A fresh database per test: a copy of a template file built from the schema,
// in a temporary folder of its own, opened as a SOCI session.
//
//   nrw::test::TestDatabase db;
//   db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR, DATAVCTOCR",
//             {{1, "1-1", 10, 150.0, "2024-03-05"},
//              {1, "1-2", 10, nullptr, "2024-04-05"}});
//
// Values: int, double, text, date text "YYYY-MM-DD", nullptr for NULL; each is
// converted to its column's type (money rounded to two decimals).
#include "TableWriter.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace nrw::test {

class TestDatabase {
public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase &) = delete;
  TestDatabase &operator=(const TestDatabase &) = delete;

  // The database file (for the query layer or the report host).
  const std::string &path() const { return path_; }
  // The SOCI connection text for path().
  std::string connectString() const;

  // The fixture's own session, opened on first use (again after close()).
  soci::session &session();
  // Commits and closes the fixture's session. The embedded engine lets one
  // process at a time open a file: call this before another process (the
  // report host) opens it.
  void close();
  // Commits the fixture's session, if open.
  void commit();

  // Inserts rows into `table`, one value per column of the comma list, and
  // commits, so that every other connection sees them.
  void insert(const std::string &table, const std::string &columns, std::initializer_list<DbRow> rows);
  void insert(const std::string &table, const std::string &columns, const std::vector<DbRow> &rows);
  // Runs one statement and commits.
  void exec(const std::string &sql);
  // The first column of the first row of a query as text ("" when null, or no row).
  std::string scalarText(const std::string &sql);

  // The template file every TestDatabase copies (built on first use).
  static std::string templatePath();

private:
  std::string folder_;
  std::string path_;
  std::unique_ptr<soci::session> session_;
};

} // namespace nrw::test
