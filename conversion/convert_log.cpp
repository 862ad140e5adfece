#include "conversion/convert_log.h"

#include "conversion/columns.h"
#include "conversion/errors.h"
#include "conversion/field_list.h"
#include "conversion/kml_track_writer.h"
#include "conversion/log_reader.h"

#include <algorithm>
#include <new>

namespace conversion {
namespace {

// A recorder without a fix logs zero: "0." or "0," and nothing but zeros after it.
bool IsNoFix(std::string_view field) {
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

// Called with an altitude or std::nullopt, so that each call knows which it has.
[[gnu::always_inline]] inline void PutTuple(KmlTrackWriter& track, const LineFields& fields,
                                            std::string_view longitude, std::string_view latitude,
                                            const std::optional<std::string_view>& altitude) {
    if (fields.Plain()) track.PlainTuple(longitude, latitude, altitude);
    else track.Tuple(longitude, latitude, altitude);
}

Columns ReadColumns(const std::string& logPath) {
    FileSource log(logPath);
    return FindColumns(log);
}

std::uint64_t Convert(const ConvertOptions& options, const ReportProgress& reportProgress,
                      const ReportBytesRead& reportBytesRead) {
    const Columns columns = ReadColumns(options.LogFileName);

    FileSource log(options.LogFileName);
    ReportingSource reporting(log, reportBytesRead);
    LogReader reader(reporting);
    KmlTrackWriter track(options.LogFileName);
    track.Head(options.Flat);

    // only the fields up to the last column used are taken: later ones can
    // change neither the values nor the errors
    LineFields fields(std::max({columns.latitude, columns.longitude, columns.altitude.value_or(0)}) + 1);
    std::uint64_t lineNumber = 0;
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
        if (columns.altitude)
            PutTuple(track, fields, longitude, latitude, fields.Get(*columns.altitude));
        else
            PutTuple(track, fields, longitude, latitude, std::nullopt);
    }
    track.Tail();
    log.Close();
    track.Close();
    return lineNumber; // every line read is counted
}

} // namespace

std::uint64_t ConvertLog(const ConvertOptions& options, const ReportProgress& reportProgress,
                         const ReportBytesRead& reportBytesRead) {
    try {
        return Convert(options, reportProgress, reportBytesRead);
    } catch (const std::bad_alloc&) {
        // the run's files are closed by now and the temporary one removed
        throw OutOfMemoryError();
    }
}

} // namespace conversion
