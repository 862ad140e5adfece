#include "conversion/convert_log.h"

#include "conversion/columns.h"
#include "conversion/errors.h"
#include "conversion/kml_track_writer.h"
#include "conversion/record_pass.h"

#include <algorithm>

namespace conversion {
namespace {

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
                      const ReportBytesRead& reportBytesRead, std::uint64_t& lineNumber) {
    const Columns columns = ReadColumns(options.LogFileName);

    FileSource log(options.LogFileName);
    ReportingSource reporting(log, reportBytesRead);
    KmlTrackWriter track(options.LogFileName);
    track.Head(options.Flat);

    // only the fields up to the last column used are taken: later ones can
    // change neither the values nor the errors
    const std::size_t fieldsWanted =
        std::max({columns.latitude, columns.longitude, columns.altitude.value_or(0)}) + 1;
    ReadKeptRecords(
        reporting, fieldsWanted, columns, reportProgress, lineNumber,
        [&](std::uint64_t, const LineFields& fields, std::string_view longitude, std::string_view latitude) {
            if (columns.altitude)
                PutTuple(track, fields, longitude, latitude, fields.Get(*columns.altitude));
            else
                PutTuple(track, fields, longitude, latitude, std::nullopt);
        });
    track.Tail();
    log.Close();
    track.Close();
    return lineNumber; // every line read is counted
}

} // namespace

std::uint64_t ConvertLog(const ConvertOptions& options, const ReportProgress& reportProgress,
                         const ReportBytesRead& reportBytesRead) {
    std::uint64_t lineNumber = 0;
    return WithRunErrors(lineNumber, [&] {
        return Convert(options, reportProgress, reportBytesRead, lineNumber);
    });
}

} // namespace conversion
