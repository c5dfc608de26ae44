#pragma once
// A message as report-host writes it to standard error. What it quotes may
// be anything a user or a file gave (a return file's line, an --out name, a
// parameter's text): it gets the rule of text pages (a control character, a
// line break included, shows as a blank, bytes that are no UTF-8 character
// as U+FFFD), so a message is one line that drives no terminal, and a quoted
// value ('...' or "...") shows at most kQuotedShown characters, then "...".
#include <cstddef>
#include <string>
#include <string_view>

namespace nrw::host {

constexpr size_t kQuotedShown = 80;
// Beyond this many characters a message is cut as well, whatever it quotes.
constexpr size_t kMessageShown = 2000;

std::string ShownMessage(std::string_view message);

// "report-host: " and the message, shown so, as one line on standard error,
// after the line of a progress count when one is showing.
void Say(std::string_view message);

// The run's progress count on the terminal standard error is ("\r12/40"),
// on a line of its own that the next message first ends.
void ShowProgress(int done, int total);
// Ends the progress count's line, when one is showing.
void EndProgressLine();

} // namespace nrw::host
