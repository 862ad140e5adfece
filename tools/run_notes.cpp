/*
 * Gathers the notes a finished conversion adds to its log's report, one string for each case
 * ExportResult flags, in a fixed order, and none where none applies.
 */
#include "tools/run_notes.h"

namespace tools {
namespace {

// Records(1) gives "1 record", Records(3) gives "3 records".
std::string Records(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

} // namespace

std::vector<std::string> RunNotes(const conversion::ExportResult& result) {
    std::vector<std::string> notes;
    if (result.Untimed) notes.push_back("no Date and Time columns: the points carry no time");
    if (result.ShortRecords > 0)
        notes.push_back(Records(result.ShortRecords) +
                        " with fewer fields than the header: their last values left empty");
    const conversion::DamagedRecords& damaged = result.Damaged;
    if (damaged.count > 0)
        notes.push_back(
            std::to_string(damaged.count) + (damaged.count == 1 ? " damaged record" : " damaged records") +
            " skipped; the first, line " + std::to_string(damaged.firstLine) + ": " + damaged.firstReason);
    return notes;
}

} // namespace tools
