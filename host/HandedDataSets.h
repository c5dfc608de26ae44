#pragma once
// report-host's `--dataset PARAM=SELECT...`: rows that the process starting a
// report hands over by reference (as "pClientDataSet" carries them), made
// from a query of the command line.
//
// The text must be one SELECT (or WITH) query; a trailing ";" is allowed;
// GEN_ID and NEXT VALUE FOR outside quotes (q'{...}' texts included) are refused (a sequence advanced
// stays advanced). It runs inside the engine's read-only transaction, rolled
// back afterwards, so nothing it reaches (a selectable procedure, an
// autonomous transaction in one) can write. The rows
// are kept in memory, owned here, for the whole run; the parameter receives
// their reference (rtl/Reference.h).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nrw {
class TnClientDataSet;
struct TnrwDefinition;
} // namespace nrw

namespace nrw::host {

class ReportSession;

struct DataSetArg {
  std::string param, sql;
};

// "PARAM=SELECT ..." split at the first "="; raises std::invalid_argument
// with the reason when there is no "=" or the text is not a single query.
DataSetArg ParseDataSetArg(const std::string &text);
// "" when `sql` is one query, else why it is not.
std::string SingleQueryFault(const std::string &sql);
// Why the command line's data sets cannot serve; `usage` when the command
// line itself is at fault (--db missing, no such parameter), which the usage
// helps mend. No fault: `why` is "".
struct DataSetArgsFault {
  std::string why;
  bool usage = false;
};
// Before anything runs: none when a database is given and every parameter
// is one the definition declares a data-set reference, given once and not
// also by --param (`params`, name and value), and no --param gives such a
// reference another value than 0 (none), else why not.
DataSetArgsFault CheckDataSetArgs(const std::vector<DataSetArg> &args, const std::optional<TnrwDefinition> &def,
                                  const std::string &db,
                                  const std::vector<std::pair<std::string, std::string>> &params);
// When the run failed for want of the rows of reference `param` (a blank or
// 0 where a data set's reference belongs): what the command line lacks, when
// the definition declares `param` a data-set reference; "" otherwise.
std::string MissingRows(const std::string &param, const std::optional<TnrwDefinition> &def);

class HandedDataSets {
public:
  HandedDataSets();
  ~HandedDataSets();
  HandedDataSets(const HandedDataSets &) = delete;
  HandedDataSets &operator=(const HandedDataSets &) = delete;

  // Runs each query on the open connection (nDMConexao) and keeps its rows;
  // "" when all ran, else the database's error naming the parameter.
  std::string Open(const std::vector<DataSetArg> &args);
  // Sets each parameter to its rows' reference, as a user's edit.
  void Hand(ReportSession &session) const;
  TnClientDataSet *Rows(size_t i) const { return sets_.at(i).get(); }

private:
  std::vector<DataSetArg> args_;
  std::vector<std::unique_ptr<TnClientDataSet>> sets_;
};

} // namespace nrw::host
