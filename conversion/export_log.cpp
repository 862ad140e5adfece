#include "conversion/export_log.h"

#include "conversion/columns.h"
#include "conversion/errors.h"
#include "conversion/gpx_document.h"
#include "conversion/gx_track_document.h"
#include "conversion/line_string_document.h"
#include "conversion/log_time.h"
#include "conversion/output_path.h"
#include "conversion/record_pass.h"
#include "conversion/reporting_source.h"
#include "conversion/run_errors.h"
#include "conversion/zip_sink.h"
#include "platform/file/file_name.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace conversion {
namespace {

// The most bytes a document can have for a log of `logBytes` under a header of
// `columns` fields: every value escaped at most six times over, and per record
// (4 bytes of log at the least) its tags and a time.
std::uint64_t DocumentSizeBound(std::uint64_t logBytes, std::size_t columns) {
    return 64 * 1024 + 6 * logBytes + (logBytes / 4 + 1) * (64 + 32 * columns);
}

class Exporter {
public:
    explicit Exporter(const ExportOptions& options) : options_(options), clock_(options.UtcOffsetMinutes) {
        {
            FileSource log(options.LogFileName);
            header_ = ReadHeader(log);
        }
        const Columns& columns = header_.columns;
        record_ = CoordinateColumns(header_);
        record_.skipBadLines = options.SkipBadLines;
        const bool gpx = options.Format == OutputFormat::Gpx;
        // a GPX carries time anyway, where the log has it
        const bool timedTrack = options.Timed && !gpx;
        if (timedTrack || gpx) {
            const std::optional<std::size_t> date = header_.Named("Date"), time = header_.Named("Time");
            if (timedTrack && !date) throw MissingColumnError("Date");
            if (timedTrack && !time) throw MissingColumnError("Time");
            if (date && time) {
                record_.date = date;
                record_.time = time;
            }
            untimed_ = !record_.date;
        }
        if (gpx) {
            record_.altitude = columns.altitudeMsl; // its elevation, left out where empty
            gpxColumns_ = {header_.Named("Sats"), header_.Named("HDOP")};
        } else if (options.Altitude == AltitudeSource::Msl) {
            if (!columns.altitudeMsl) throw MissingColumnError("Alt_MSL");
            record_.altitude = columns.altitudeMsl;
        } else {
            record_.altitude = columns.altitude;
        }
        record_.altitudeRequired = !gpx && options.Altitude != AltitudeSource::Ground;
        if (timedTrack) {
            // every other column the header names, as an array of values
            for (std::size_t i = 0; i < header_.width; ++i)
                if (i != *record_.date && i != *record_.time && i != record_.latitude &&
                    i != record_.longitude && i != record_.altitude && !header_.names[i].empty())
                    dataColumns_.push_back({i, header_.names[i]});
        }
    }

    // Runs the export; `lineNumber` follows the data pass, for an error to name its line.
    ExportResult Run(const ReportWork& reportWork, std::uint64_t& lineNumber) {
        const platform::FileInfo logInfo = platform::InfoOf(options_.LogFileName);
        FileSource log(options_.LogFileName);

        const std::string outputPath = ExportPathFor(options_);
        ReplacementSink file(outputPath);
        ByteSink* sink = &file;
        PlacedSink* placed = &file;
        std::unique_ptr<ZipSink> zip;
        std::unique_ptr<StagedSink> staged;
        std::unique_ptr<TrackDocument> document;
        // The run's work in bytes: the log, read once or twice, and a staged
        // document copied into the zip. Until the document is measured, its
        // size is reckoned from the part measured so far.
        const std::uint64_t logBytes = logInfo.size;
        std::uint64_t stagedBytes = 0;
        auto reckonStaged = [&](std::uint64_t bytesRead) -> std::uint64_t {
            if (!staged || bytesRead == 0) return 0;
            return static_cast<std::uint64_t>(static_cast<double>(document->MeasuredSize()) / bytesRead *
                                              logBytes);
        };
        if (options_.Format == OutputFormat::Kmz) {
            const bool zip64 = ZipSink::NeedsZip64(DocumentSizeBound(logInfo.size, header_.width));
            zip = std::make_unique<ZipSink>(file, "doc.kml", logInfo.modified, zip64);
            sink = zip.get();
            // a zip goes only forward: a document written in parts side by side is staged
            if (options_.Timed) {
                ReportBytesRead copied;
                if (reportWork)
                    copied = [&](std::uint64_t n) {
                        // the document's head and end, a few bytes past its points, count with them
                        reportWork(2 * logBytes + std::min(n, stagedBytes), 2 * logBytes + stagedBytes);
                    };
                placed = (staged = std::make_unique<StagedSink>(*zip, outputPath, copied)).get();
            }
        }
        document = MakeDocument(*sink, *placed);

        ExportResult result;
        result.Untimed = untimed_;
        auto add = [&](const TrackPoint& point) {
            result.ShortRecords += !dataColumns_.empty() && point.fields->Count() < header_.width;
            document->Add(point);
        };
        if (document->Measures()) {
            // the log read twice; opened for both at once, so that no writer
            // of ours comes in between
            FileSource again(options_.LogFileName);
            ReportBytesRead measured, written;
            if (reportWork) {
                measured = [&](std::uint64_t n) { reportWork(n, 2 * logBytes + reckonStaged(n)); };
                written = [&](std::uint64_t n) { reportWork(logBytes + n, 2 * logBytes + stagedBytes); };
            }
            ReportingSource measuring(log, measured);
            ReadPoints(measuring, lineNumber, [&](const TrackPoint& point) { document->Measure(point); });
            log.Close();
            if (staged) stagedBytes = document->MeasuredSize();
            ReportingSource reporting(again, written);
            result.Damaged = ReadPoints(reporting, lineNumber, add);
            again.Close();
        } else {
            ReportBytesRead read;
            if (reportWork) read = [&](std::uint64_t n) { reportWork(n, logBytes); };
            ReportingSource reporting(log, read);
            result.Damaged = ReadPoints(reporting, lineNumber, add);
            log.Close();
        }
        result.EntryCount = lineNumber;
        document->Finish();
        return result;
    }

private:
    // One data pass over `log`, handing each kept record to `take` as a point.
    template <class Take>
    DamagedRecords ReadPoints(ByteSource& log, std::uint64_t& lineNumber, Take take) {
        char utc[kUtcTextSize + 64];
        std::string longUtc; // for a time with more fractional digits than fit above
        return ReadRecords(
            log, FieldsWanted(), record_, {}, lineNumber, [&](const Record& record) -> std::optional<Fault> {
                TrackPoint point;
                if (record_.date) {
                    const std::optional<Fault> fault = UtcTime(record, utc, sizeof utc, longUtc, point.time);
                    if (fault) return fault;
                }
                point.lineNumber = record.lineNumber;
                point.longitude = record.longitude;
                point.latitude = record.latitude;
                point.altitude = record.altitude;
                point.fields = record.fields;
                point.plain = record.fields->Plain();
                point.afterNoFix = record.afterNoFix;
                take(point);
                return std::nullopt;
            });
    }

    std::unique_ptr<TrackDocument> MakeDocument(ByteSink& sink, PlacedSink& placed) const {
        if (options_.Format == OutputFormat::Gpx) {
            const std::string& log = options_.LogFileName;
            return std::make_unique<GpxDocument>(
                sink, std::string_view(log).substr(platform::FileNameStart(log)), gpxColumns_);
        }
        KmlLook look;
        // what the window cannot write goes in the OGC's namespace
        look.ogcNamespace = options_.Altitude == AltitudeSource::Msl || options_.Extrude || options_.Timed;
        look.gxNamespace = options_.Timed;
        look.extrude = options_.Extrude;
        look.altitudeMode = options_.Altitude == AltitudeSource::Ground ? "clampToGround"
                            : options_.Altitude == AltitudeSource::Agl  ? "relativeToGround"
                                                                        : "absolute";
        if (options_.Timed) return std::make_unique<GxTrackDocument>(placed, look, dataColumns_);
        return std::make_unique<LineStringDocument>(sink, look);
    }

    // The fields past the last one used change neither values nor errors.
    std::size_t FieldsWanted() const {
        if (!dataColumns_.empty()) return std::max<std::size_t>(header_.width, record_.longitude + 1);
        std::size_t last = std::max(record_.latitude, record_.longitude);
        for (const auto& column :
             {record_.altitude, record_.date, record_.time, gpxColumns_.satellites, gpxColumns_.hdop})
            if (column) last = std::max(last, *column);
        return last + 1;
    }

    // The record's time in UTC into `text`, or what is wrong with its date or time.
    std::optional<Fault> UtcTime(const Record& record, char* buffer, std::size_t size, std::string& longText,
                                 std::string_view& text) {
        const std::string_view date = ValueOf(record.date);
        const std::string_view time = ValueOf(record.time);
        if (kUtcTextSize + time.size() > size) {
            longText.resize(kUtcTextSize + time.size());
            buffer = longText.data();
        }
        const char* end = clock_.Format(date, time, buffer);
        if (!end) {
            if (clock_.Rejected() == UtcClock::Part::Time) return Fault{"time", record.time, "is not a time"};
            return Fault{"date", record.date, "is not a date"};
        }
        text = {buffer, static_cast<std::size_t>(end - buffer)};
        return std::nullopt;
    }

    const ExportOptions& options_;
    Header header_;
    RecordColumns record_;
    bool untimed_ = false;
    GpxColumns gpxColumns_;
    std::vector<DataColumn> dataColumns_;
    UtcClock clock_;
};

} // namespace

std::string ExportPathFor(const ExportOptions& options) {
    switch (options.Format) {
    case OutputFormat::Kmz: return OutputPathFor(options.LogFileName, "KMZ");
    case OutputFormat::Gpx: return OutputPathFor(options.LogFileName, "GPX");
    default: return OutputPathFor(options.LogFileName, "KML");
    }
}

ExportResult ExportLog(const ExportOptions& options, const ReportWork& reportWork) {
    // the window's own documents take the window's path, and its speed
    if (options.Format == OutputFormat::Kml && !options.Timed && !options.Extrude &&
        options.Altitude != AltitudeSource::Msl) {
        const bool flat = options.Altitude == AltitudeSource::Ground;
        std::uint64_t logBytes = 0;
        ReportBytesRead read;
        if (reportWork)
            read = [&](std::uint64_t n) {
                // asked once the run has read the log, so that the run reports what is wrong with it
                if (logBytes == 0) logBytes = platform::InfoOf(options.LogFileName).size;
                reportWork(n, logBytes);
            };
        TrackResult track = ConvertTrack({options.LogFileName, flat}, options.SkipBadLines, {}, read);
        ExportResult result;
        result.EntryCount = track.EntryCount;
        result.Damaged = std::move(track.Damaged);
        return result;
    }
    std::uint64_t lineNumber = 0;
    return WithRunErrors(lineNumber, [&] { return Exporter(options).Run(reportWork, lineNumber); });
}

} // namespace conversion
