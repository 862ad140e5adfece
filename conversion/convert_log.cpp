#include "conversion/convert_log.h"

#include "conversion/columns.h"
#include "conversion/kml_track_writer.h"
#include "conversion/record_pass.h"
#include "conversion/reporting_source.h"
#include "conversion/run_errors.h"

#include <algorithm>

namespace conversion {
namespace {

Header ReadLogHeader(const std::string& logPath) {
    FileSource log(logPath);
    return ReadHeader(log);
}

TrackResult Convert(const ConvertOptions& options, bool skipBadLines, const ReportProgress& reportProgress,
                    const ReportBytesRead& reportBytesRead, std::uint64_t& lineNumber) {
    const Header header = ReadLogHeader(options.LogFileName);
    RecordColumns columns = CoordinateColumns(header);
    columns.altitude = header.columns.altitude;
    columns.altitudeRequired = !options.Flat; // on the ground an empty one is left out
    columns.skipBadLines = skipBadLines;

    FileSource log(options.LogFileName);
    ReportingSource reporting(log, reportBytesRead);
    KmlTrackWriter track(options.LogFileName);
    track.Head(options.Flat);

    // only the fields up to the last column used are taken: later ones can
    // change neither the values nor the errors
    const std::size_t fieldsWanted =
        std::max({columns.latitude, columns.longitude, columns.altitude.value_or(0)}) + 1;
    TrackResult result;
    result.Damaged = ReadRecords(reporting, fieldsWanted, columns, reportProgress, lineNumber,
                                 [&](const Record& record) -> std::optional<Fault> {
                                     track.PlainTuple(record.longitude, record.latitude, record.altitude);
                                     return std::nullopt;
                                 });
    track.Tail();
    log.Close();
    track.Close();
    result.EntryCount = lineNumber; // every line read is counted
    return result;
}

} // namespace

TrackResult ConvertTrack(const ConvertOptions& options, bool skipBadLines,
                         const ReportProgress& reportProgress, const ReportBytesRead& reportBytesRead) {
    std::uint64_t lineNumber = 0;
    return WithRunErrors(lineNumber, [&] {
        return Convert(options, skipBadLines, reportProgress, reportBytesRead, lineNumber);
    });
}

// The window leaves damaged records out as it leaves out those without fix,
// telling only the lines read.
std::uint64_t ConvertLog(const ConvertOptions& options, const ReportProgress& reportProgress,
                         const ReportBytesRead& reportBytesRead) {
    return ConvertTrack(options, false, reportProgress, reportBytesRead).EntryCount;
}

} // namespace conversion
