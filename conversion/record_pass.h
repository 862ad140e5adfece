#pragma once

#include "conversion/byte_source.h"
#include "conversion/columns.h"
#include "conversion/convert_log.h"
#include "conversion/errors.h"
#include "conversion/field_list.h"
#include "conversion/log_reader.h"

#include <cstdint>
#include <new>
#include <string_view>

namespace conversion {

// A recorder without a fix logs zero: "0." or "0," and nothing but zeros after it.
inline bool IsNoFix(std::string_view field) {
    if (field.size() < 2 || field[0] != '0' || (field[1] != '.' && field[1] != ',')) return false;
    return field.find_first_not_of('0', 2) == std::string_view::npos;
}

// The log's bytes, told to a listener as they are read.
class ReportingSource : public ByteSource {
public:
    ReportingSource(ByteSource& source, const ReportBytesRead& report)
        : source_(source), report_(report) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        std::size_t n = source_.Read(buffer, size);
        bytesRead_ += n;
        if (report_ && n > 0) report_(bytesRead_);
        return n;
    }

private:
    ByteSource& source_;
    const ReportBytesRead& report_;
    std::uint64_t bytesRead_ = 0;
};

// The data pass that every output shares: reads `log` from its top, telling
// `reportProgress` each line's number first, and hands each record that the
// filter keeps to keep(lineNumber, fields, longitude, latitude), `fields` holding
// the line's first `fieldsWanted` fields. The header is the pass's first line,
// counted like any. `lineNumber` is the running LineNumber, the caller's so that
// an error can name its line; at the end it is EntryCount, the lines read.
template <class Keep>
void ReadKeptRecords(ByteSource& log, std::size_t fieldsWanted, const Columns& columns,
                     const ReportProgress& reportProgress, std::uint64_t& lineNumber, Keep keep) {
    LogReader reader(log);
    LineFields fields(fieldsWanted);
    lineNumber = 0;
    while (!reader.AtEnd()) {
        ++lineNumber;
        if (reportProgress) reportProgress(lineNumber);
        if (lineNumber == 1) {
            reader.SkipLine(); // the header, counted like any line
            continue;
        }
        reader.ReadFields(fields);

        std::string_view longitude = fields.Get(columns.longitude);
        if (IsNoFix(longitude) || longitude == "Longitude") continue;
        std::string_view latitude = fields.Get(columns.latitude);
        if (IsNoFix(latitude) || latitude == "Latitude") continue;
        keep(lineNumber, fields, longitude, latitude);
    }
}

// Runs a conversion whose data pass keeps `lineNumber`, and turns its failures
// into what the user is told: a line with too few fields names its line, and
// memory that ran out reads "Out of memory" (the run's files are closed by then
// and its temporary ones removed).
template <class Run>
auto WithRunErrors(std::uint64_t& lineNumber, Run run) -> decltype(run()) {
    try {
        return run();
    } catch (const platform::ListIndexError& e) {
        throw LineError(e, lineNumber);
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError();
    }
}

} // namespace conversion
