#include "TestDatabase.h"

#include "app/DatabaseFile.h"
#include "rtl/Exceptions.h"

#include <soci/soci.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

#ifndef NRW_BINARY_DIR
#define NRW_BINARY_DIR "/tmp"
#endif

namespace nrw::test {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw EDatabaseError("Cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::uint64_t Fnv1a(const std::string &text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string MakeTempFolder(const char *prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw EDatabaseError("Cannot create a temporary folder");
  return pattern;
}

// The template is keyed by the schema's text and shared by every test process
// of the build tree: ctest runs each test in its own process, and building the
// schema costs far more than copying a file. It is built aside and renamed into
// place, so a process never copies a half-written template.
std::string BuildTemplate() {
  std::string schemaFile = DefaultSchemaFile();
  std::string schema = ReadFile(schemaFile);
  char key[32];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Fnv1a(schema)));
  fs::path cache = fs::path(NRW_BINARY_DIR) / "testdb";
  fs::create_directories(cache);
  fs::path target = cache / ("template-" + std::string(key) + ".fdb");
  if (fs::exists(target))
    return target.string();

  std::string work = MakeTempFolder("nrw-template-");
  fs::path built = fs::path(work) / "template.fdb";
  try {
    CreateDatabaseFile(built.string());
    soci::session s("firebird", FirebirdConnectString(built.string()));
    ApplySchema(s, schema);
    s.close();
    fs::path staged = cache / ("template-" + std::string(key) + "." + std::to_string(getpid()));
    fs::copy_file(built, staged, fs::copy_options::overwrite_existing);
    fs::rename(staged, target);
  } catch (...) {
    std::error_code ec;
    fs::remove_all(work, ec);
    throw;
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return target.string();
}

} // namespace

std::string TestDatabase::templatePath() {
  static std::once_flag once;
  static std::string path;
  std::call_once(once, [] { path = BuildTemplate(); });
  return path;
}

TestDatabase::TestDatabase() {
  std::string source = templatePath();
  folder_ = MakeTempFolder("nrw-testdb-");
  path_ = (fs::path(folder_) / "test.fdb").string();
  fs::copy_file(source, path_);
}

TestDatabase::~TestDatabase() {
  try {
    if (session_)
      session_->close();
  } catch (...) {
  }
  session_.reset();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

std::string TestDatabase::connectString() const { return FirebirdConnectString(path_); }

soci::session &TestDatabase::session() {
  if (!session_)
    session_ = std::make_unique<soci::session>("firebird", connectString());
  return *session_;
}

void TestDatabase::close() {
  if (!session_)
    return;
  session_->commit();
  session_->close();
  session_.reset();
}

void TestDatabase::commit() {
  if (session_)
    session_->commit();
}

void TestDatabase::insert(const std::string &table, const std::string &columns, std::initializer_list<DbRow> rows) {
  insert(table, columns, std::vector<DbRow>(rows));
}

void TestDatabase::insert(const std::string &table, const std::string &columns, const std::vector<DbRow> &rows) {
  soci::session &s = session();
  try {
    TableWriter writer(s, table, columns);
    for (const DbRow &row : rows)
      writer.insert(row);
  } catch (...) {
    s.rollback();
    throw;
  }
  s.commit();
}

void TestDatabase::exec(const std::string &sql) {
  soci::session &s = session();
  s << sql;
  s.commit();
}

std::string TestDatabase::scalarText(const std::string &sql) {
  soci::rowset<soci::row> rows = (session().prepare << sql);
  for (const soci::row &r : rows) {
    if (r.get_indicator(0) == soci::i_null)
      return "";
    switch (r.get_properties(0).get_data_type()) {
    case soci::dt_string:
      return r.get<std::string>(0);
    case soci::dt_integer:
      return std::to_string(r.get<int>(0));
    case soci::dt_long_long:
      return std::to_string(r.get<long long>(0));
    case soci::dt_unsigned_long_long:
      return std::to_string(r.get<unsigned long long>(0));
    case soci::dt_double: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", r.get<double>(0));
      return buf;
    }
    case soci::dt_date: {
      std::tm t = r.get<std::tm>(0);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
      return buf;
    }
    default:
      return "";
    }
  }
  return "";
}

} // namespace nrw::test
