#include "HandedDataSets.h"

#include <cctype>
#include <stdexcept>

#include "ReportSession.h"
#include "Signals.h"
#include "app/Conexao.h"
#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Definition.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/Stop.h"
#include "rtl/StrUtils.h"

namespace nrw::host {

namespace {

// Past blanks and comments from `i`, each comment ending where the engine
// ends it.
size_t SkipBlank(const std::string &s, size_t i) {
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) <= ' ')
      ++i;
    else if (s.compare(i, 2, "--") == 0 || s.compare(i, 2, "/*") == 0)
      i += SqlQuotedLength(s, i);
    else
      break;
  }
  return i;
}

// Where the query in `sql` ends (its terminating ";" or the end), or npos
// with `fault` set when the text is no single query.
size_t QueryEnd(const std::string &sql, std::string &fault) {
  fault = "only a single SELECT is accepted";
  size_t i = SkipBlank(sql, 0);
  while (i < sql.size() && sql[i] == '(')
    i = SkipBlank(sql, i + 1);
  size_t k = i;
  while (k < sql.size() && std::isalpha(static_cast<unsigned char>(sql[k])))
    ++k;
  const std::string word = UpperCase(sql.substr(i, k - i));
  if (word != "SELECT" && word != "WITH")
    return std::string::npos;
  // No statement after it: a ";" outside quotes and comments ends the text.
  // A sequence the query advanced would stay advanced: nothing rolls it back.
  std::string last, beforeLast; // the words just read, next to each other
  while (k < sql.size()) {
    const char c = sql[k];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t e = k;
      while (e < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_' || sql[e] == '$'))
        ++e;
      const std::string w = UpperCase(sql.substr(k, e - k));
      if (w == "GEN_ID" || (w == "FOR" && last == "VALUE" && beforeLast == "NEXT")) {
        fault = "GEN_ID and NEXT VALUE FOR are refused: they advance a sequence";
        return std::string::npos;
      }
      beforeLast = last;
      last = w;
      k = e;
    } else if (c == '\'' || c == '"') {
      // q'{it's}' as well: a quote inside it ends nothing.
      bool closed = false;
      k += SqlQuotedLength(sql, k, &closed);
      if (!closed) {
        fault = "an unterminated quote";
        return std::string::npos;
      }
      last.clear();
    } else if (sql.compare(k, 2, "--") == 0 || sql.compare(k, 2, "/*") == 0) {
      k = SkipBlank(sql, k);
    } else if (c == ';') {
      if (SkipBlank(sql, k + 1) != sql.size())
        return std::string::npos;
      break;
    } else {
      if (static_cast<unsigned char>(c) > ' ')
        last.clear();
      ++k;
    }
  }
  fault.clear();
  return k;
}

} // namespace

std::string SingleQueryFault(const std::string &sql) {
  std::string fault;
  QueryEnd(sql, fault);
  return fault;
}

DataSetArg ParseDataSetArg(const std::string &text) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos)
    throw std::invalid_argument("--dataset '" + text + "': expected PARAM=SELECT...");
  DataSetArg arg{text.substr(0, eq), text.substr(eq + 1)};
  std::string fault;
  const size_t end = QueryEnd(arg.sql, fault);
  if (end == std::string::npos)
    throw std::invalid_argument("--dataset " + arg.param + ": " + fault);
  arg.sql.resize(end); // the engine takes a statement without its terminator
  return arg;
}

HandedDataSets::HandedDataSets() = default;
HandedDataSets::~HandedDataSets() = default;

namespace {

const TnrwParamDef *Declared(const std::optional<TnrwDefinition> &def, const std::string &name) {
  if (def)
    for (const TnrwParamDef &p : def->parameters)
      if (SameText(p.name, name))
        return &p;
  return nullptr;
}

} // namespace

DataSetArgsFault CheckDataSetArgs(const std::vector<DataSetArg> &args, const std::optional<TnrwDefinition> &def,
                                  const std::string &db,
                                  const std::vector<std::pair<std::string, std::string>> &params) {
  for (size_t i = 0; i < args.size(); ++i) {
    const DataSetArg &arg = args[i];
    if (db.empty())
      return {"--db FILE is missing: --dataset reads the database", true};
    const TnrwParamDef *declared = Declared(def, arg.param);
    if (!declared)
      return {"--dataset: the report has no parameter '" + arg.param + "'", true};
    if (declared->kind != "reference")
      return {"--dataset " + arg.param + ": the parameter is no data-set reference (--param sets it)"};
    for (const auto &param : params)
      if (SameText(param.first, arg.param))
        return {"--dataset " + arg.param + ": the parameter is also given by --param; give it once"};
    for (size_t j = 0; j < i; ++j)
      if (SameText(args[j].param, arg.param))
        return {"--dataset " + arg.param + ": given twice; give it once"};
  }
  // A number typed for a reference names no rows of this process.
  for (const auto &[name, value] : params) {
    const TnrwParamDef *declared = Declared(def, name);
    if (declared && declared->kind == "reference" && !Trim(value).empty() && Trim(value) != "0")
      return {"--param " + name + ": a data-set reference takes its rows with --dataset " + name +
              "=SELECT..., not a value ('" + value + "')"};
  }
  return {};
}

std::string MissingRows(const std::string &param, const std::optional<TnrwDefinition> &def) {
  const TnrwParamDef *declared = Declared(def, param);
  if (!declared || declared->kind != "reference")
    return "";
  return "--dataset " + declared->name + "=SELECT... is missing: the report reads the rows of " + declared->name +
         (declared->caption.empty() ? "" : " (" + declared->caption + ")") + ", which only --dataset hands over";
}

std::string HandedDataSets::Open(const std::vector<DataSetArg> &args) {
  TnDMConexao *con = nDMConexao();
  // After a fault, a rollback that fails too is not what the user is told.
  const auto rollBackQuietly = [con] {
    try {
      con->Rollback(1);
    } catch (const std::exception &) {
      // the engine drops the transaction with the attachment
    }
  };
  for (const DataSetArg &arg : args) {
    con->StartTransactionRO(1);
    try {
      // The query is the user's: a stop must not wait for the engine to finish it.
      const StopAction cancel([] { nDMConexao()->CancelStatement(); });
      sets_.push_back(ExecutarSQL(arg.sql, Variant()));
    } catch (const std::exception &e) {
      rollBackQuietly();
      if (StopSignal() != 0)
        throw; // a stop, not a fault of the query
      return "--dataset " + arg.param + ": " + e.what();
    }
    con->Rollback(1);
    sets_.back()->First();
    args_.push_back(arg);
  }
  return "";
}

void HandedDataSets::Hand(ReportSession &session) const {
  for (size_t i = 0; i < sets_.size(); ++i)
    session.SetParam(args_[i].param, ReferenceText(sets_[i].get()));
}

} // namespace nrw::host
