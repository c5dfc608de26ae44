#include "Run.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "CommandInputs.h"
#include "Conclusion.h"
#include "ConversionFault.h"
#include "HandedDataSets.h"
#include "Message.h"
#include "Output.h"
#include "ParamChecks.h"
#include "Signals.h"
#include "app/Conexao.h"
#include "engine/Modules.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/Stop.h"

namespace nrw::host {

namespace {

// For the stop's thread when it must end the process itself: a JSON run's
// document left where a stream takes it; answers whether any of it went.
std::function<bool()> leaveDocument;

} // namespace

int Run(Options &o) {
  std::string plugin = PluginOf(o);
  std::optional<TnrwDefinition> def = LoadNamedDefinition(o);
  // A page total needs the passes its definition asks for, unless told otherwise.
  if (o.passes == 0)
    o.passes = def ? def->passes : 1;
  CheckParams(o, def);
  if (def && !def->query.sql.empty() && o.db.empty())
    throw UsageError("--db FILE is missing: the report's definition reads the database");
  const OutputTarget target = CheckOutputTarget(o.out, o.db);
  if (!target.refused.empty())
    throw BadInput(target.refused);
  if (const DataSetArgsFault f = CheckDataSetArgs(o.datasets, def, o.db, o.params); !f.why.empty())
    throw UsageError(f.why, f.usage);

  auto session = OpenSession(plugin, def);
  InstallPluginModuleResolver(o.pluginDir);
  auto &report = session->Report();
  // Nothing is rendered: the run's events are counted, not kept.
  if (o.format == "none")
    report.Record().KeepEvents(false);
  // Progress shows on a terminal, unless the pages go to that terminal as they print.
  const bool terminal =
      isatty(STDERR_FILENO) && !(o.format != "none" && target.kind == OutputTarget::Kind::Stream && isatty(target.fd));
  if (terminal)
    report.SetProgressHandler([](int p, int t) {
      ShowProgress(p, t);
      return false;
    });

  int status = 0;
  {
    leaveDocument = [&] {
      const std::unique_ptr<RunDelivery> stopped = StoppedOutput(o, target, *session);
      if (stopped)
        stopped->Abandon();
      return stopped && stopped->Started();
    };
    struct Forget {
      ~Forget() { leaveDocument = nullptr; }
    } forget;
    // A server that stopped answering takes no cancel: its connection is
    // dropped, and with it what the run held, closing included. One that
    // stopped before it attached the run holds nothing yet: the process
    // ends, the document a JSON run owes left first.
    const OverdueStopAction drop([] {
      if (nDMConexao()->AttachingToServer())
        std::_Exit(Stopped(leaveDocument && leaveDocument()));
      nDMConexao()->DropServerConnection();
    });
    Connection connection(o.db);
    HandedDataSets handed; // made before anything runs, kept for the run
    std::unique_ptr<RunDelivery> output;
    // An error the user's text caused (`why`, exit 2), else the report's own (exit 1).
    const auto fault = [&](const std::string &why, const std::exception &e) {
      if (StopSignal() != 0)
        return;
      Say(why.empty() ? e.what() : why);
      status = why.empty() ? 1 : 2;
    };
    try {
      if (std::string why = handed.Open(o.datasets); !why.empty())
        throw BadInput(why);
      session->OpenDialog();
      for (const auto &[name, value] : o.params) {
        CheckMaxLength(report, name, value);
        session->SetParam(name, value);
      }
      handed.Hand(*session);
      NoteOffParams(*session, o.params);
      CheckRequired(report);
      CheckOptionLists(report, def);
      try {
        output = std::make_unique<RunDelivery>(o, target, *session);
      } catch (const OutputRefused &e) {
        throw BadInput(e.what());
      }
      // A stop breaks off what the engine is doing, a wait for another
      // run's rows too, instead of waiting for it to end.
      const StopAction cancel([] { nDMConexao()->CancelStatement(); });
      HoldWrites(connection.open, o.lockWait);
      session->OpenQuery();
      // Each pass sees the database as the run found it: what the last one
      // writes is what its output shows.
      if (o.passes > 1)
        session->RunPasses(o.passes, [] { nDMConexao()->RollbackHeld(); });
      else
        session->Run();
    } catch (const UsageError &) {
      if (StopSignal() == 0)
        throw;
    } catch (const ENotConnected &) {
      // A stop while the database opened left it closed: a stop, as any.
      if (StopSignal() == 0 && !o.db.empty())
        throw;
      if (StopSignal() == 0)
        throw UsageError("--db FILE is missing: " + o.name + " reads the database");
    } catch (const EnParam &e) {
      // The report refused a parameter's value: the user's to mend.
      Say(e.ParamName() + ": " + e.what());
      status = 2;
    } catch (const ELockConflict &e) {
      if (StopSignal() == 0) {
        EndProgressLine();
        std::cerr << "report-host: ";
        if (e.TimedOut())
          std::cerr << "these invoices are being printed by another run (waited up to " << o.lockWait
                    << " s for it); nothing was marked: try again when it has finished\n";
        else
          std::cerr << "another run printed and marked these invoices while this one waited for it; nothing was "
                       "marked by this one\n";
        status = 1;
      }
    } catch (const std::bad_alloc &) {
      throw; // nothing to show: the pages are dropped with the memory
    } catch (const EConvertError &e) {
      // A parameter's text the report could not convert, or a reference
      // without rows: the user's to mend.
      const auto *reference = dynamic_cast<const EReferenceConvertError *>(&e);
      const auto *named = dynamic_cast<const EParamConvertError *>(&e);
      std::string why = reference ? MissingRows(reference->Param(), def) : "";
      if (why.empty())
        why = ConversionFault(e.what(), def, *report.GetParams(), named ? named->Param() : "");
      fault(why, e);
    } catch (const EReferenceError &e) {
      fault(MissingRows(e.Param(), def), e);
    } catch (const std::exception &e) {
      fault("", e);
    }
    if (!output && StopSignal() != 0)
      output = StoppedOutput(o, target, *session);
    EndProgressLine();
    if (status == 0 && StopSignal() == 0 && report.Record().Count(TnrwRunEvent::Kind::Section) == 0)
      std::cerr << "report-host: nothing to print for these parameters\n";
    return Conclude(status, output.get(), connection.open);
  }
}
} // namespace nrw::host
