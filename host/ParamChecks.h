#pragma once
// The command line's parameters checked against the report: before the
// dialog opens (names, kinds, options, lengths, counts) and after its rules
// ran (required, several-values lists, editor lengths). Each fault is a
// BadInput naming the parameter.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "engine/Definition.h"

namespace nrw {
class TnrwReport;
}

namespace nrw::host {

class ReportSession;

// The value an option stands for ("caption=value"; a bare option is its own value).
std::string OptionValue(const std::string &option);

// Checks the command line's parameters against the definition before anything
// runs; integer and date values are trimmed as the dialog's editors do.
void CheckParams(Options &o, const std::optional<TnrwDefinition> &def);
// A parameter the report's dialog made required, on and still blank.
void CheckRequired(TnrwReport &report);
// A note for each value given to a parameter whose editor the dialog's
// rules left off (describe's "(off)"), which a person could not have typed:
// what the run holds for it. Its starting value, given again, is no news.
void NoteOffParams(const ReportSession &session, const std::vector<std::pair<std::string, std::string>> &given);
// Each value of a several-values option parameter must be one its editor
// offers, as the report's dialog rules left the list.
void CheckOptionLists(TnrwReport &report, const std::optional<TnrwDefinition> &def);
// A text longer than its editor takes is refused rather than cut: the
// dialog limits what a person types, the command line must not lose text.
void CheckMaxLength(TnrwReport &report, const std::string &name, const std::string &value);

} // namespace nrw::host
