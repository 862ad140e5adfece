#pragma once

#include "conversion/export_log.h"

#include <string>
#include <vector>

namespace tools {

// What a finished run has to say besides its count, each a line to follow the
// log's name: a GPX without times, records with fewer fields than the header,
// damaged records left out (the first one's line and reason).
std::vector<std::string> RunNotes(const conversion::ExportResult& result);

} // namespace tools
