#pragma once
// The record of a run as a person reads it.
#include <string>

#include "engine/RunRecord.h"

namespace nrw::host {

// Pages with their header line and number, each section's text lines (a
// section the definition lacks shows its number and values) followed by the
// points of each visible chart it holds, then the message list.
std::string RenderText(const TnrwRunRecord &record, const std::string &report);

} // namespace nrw::host
