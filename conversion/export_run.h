#pragma once

#include "conversion/documents/gx_track_document.h"
#include "conversion/documents/track_document.h"
#include "conversion/export_log.h"
#include "conversion/log/byte_source.h"
#include "conversion/log/columns.h"
#include "conversion/log/log_time.h"
#include "conversion/output/document_sinks.h"
#include "conversion/progress.h"
#include "conversion/record_pass.h"
#include "conversion/reporting_source.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// A document drawn from the records' checked values alone, which takes each
// record as the pass keeps it (see LineStringDocument); any other takes a
// TrackPoint, the record with its time in UTC.
template <class Document>
concept DrawsRecords = requires(Document& document, const Record& record) {
    document.Draw(record);
};

// One run of ExportLog: the log's header read for the columns the document asks
// of it, then the data pass, which hands each record kept to the document;
// twice for a document measured first. The document is the pass's static
// parameter (see Write): no record takes a virtual call.
class ExportRun {
public:
    // Reads the log's header. `lineNumber` follows the data pass, for an error
    // to name its line.
    ExportRun(const ExportOptions& options, const ReportWork& reportWork,
              const ReportProgress& reportProgress, std::uint64_t& lineNumber);

    // What a document is made of.
    const ExportOptions& Options() const { return options_; }
    std::string_view LogName() const;
    const std::vector<DataColumn>& DataColumns() const { return dataColumns_; }
    // Whether a decimal comma reads as a point: not in a log cut at commas.
    bool CommaIsPoint() const { return header_.separator != ','; }
    // The place of a column the document asks for by name (see
    // DocumentKind::columns), where the log has it.
    std::optional<std::size_t> Column(std::string_view name) const;
    // The place of a column a colour mode reads (see ColourMode::column).
    std::size_t ColourColumn(std::string_view name) const;
    // The places of Alt_MSL and Alt_AGL, or of the columns named for them,
    // where the log has them: a flight's figures give both.
    std::optional<std::size_t> MslColumn() const { return header_.columns.altitudeMsl; }
    std::optional<std::size_t> AglColumn() const { return header_.columns.altitude; }

    // Runs the export into the document make(sinks) returns, made in the sinks
    // of the output's container.
    template <class Make>
    ExportResult Write(Make make);

private:
    // One data pass over `log`, handing each kept record to `take` as a point.
    template <class Take>
    DamagedRecords ReadPoints(ByteSource& log, Take take);
    // The fields past the last one used change neither values nor errors.
    std::size_t FieldsWanted() const;
    // The record's time in UTC into `text`, or what is wrong with its date or time.
    std::optional<Fault> UtcTime(const Record& record, char* buffer, std::size_t size, std::string& longText,
                                 std::string_view& text);
    // The same for a date and time in one column, `value`; a zone in it goes
    // before the log's offset.
    std::optional<Fault> UtcDateTime(const Record& record, std::string_view value, char* buffer,
                                     std::size_t size, std::string& longText, std::string_view& text);
    // The most bytes the document can have.
    std::uint64_t DocumentSizeBound(std::uint64_t logBytes) const;

    const ExportOptions& options_;
    const DocumentKind& kind_;
    const ReportWork& reportWork_;
    const ReportProgress& reportProgress_;
    std::uint64_t& lineNumber_;
    Header header_;
    RecordColumns record_;
    bool untimed_ = false;
    bool dateTime_ = false;                           // the date and time in one column, the record's `date`
    std::vector<std::optional<std::size_t>> columns_; // of kind_.columns
    std::vector<DataColumn> dataColumns_;
    std::vector<std::size_t> colourColumns_; // of the options' colour modes, each read by name
    UtcClock clock_;
};

template <class Make>
ExportResult ExportRun::Write(Make make) {
    const bool zipped = options_.In == Container::Kmz;
    // the log's size and time, asked only where the run needs them (its
    // progress, a zip), so that a log that is no plain file, as a pipe, converts
    const platform::FileInfo logInfo =
        reportWork_ || zipped ? platform::InfoOf(options_.LogFileName) : platform::FileInfo{};
    FileSource log(options_.LogFileName);

    // The run's work in bytes: the log, read once or more, and a staged
    // document copied into the zip. Until the document is measured, its size
    // is reckoned from the part measured so far.
    const std::uint64_t logBytes = logInfo.size;
    std::uint64_t allPasses = logBytes; // the bytes of every pass over the log
    std::uint64_t stagedBytes = 0;
    ReportBytesRead copied;
    if (reportWork_)
        copied = [&](std::uint64_t n) {
            // the document's head and end, a few bytes past its points, count with them
            reportWork_(allPasses + std::min(n, stagedBytes), allPasses + stagedBytes);
        };
    DocumentSinks sinks(ExportPathFor(options_), zipped, logInfo.modified,
                        zipped && ZipSink::NeedsZip64(DocumentSizeBound(logBytes)), copied);
    auto document = make(sinks);
    using Document = decltype(document);

    ExportResult result;
    result.Untimed = untimed_;
    // the log read once, `pass` over it
    auto readOnce = [&](auto pass) {
        ReportBytesRead read;
        if (reportWork_) read = [&](std::uint64_t n) { reportWork_(n, logBytes); };
        ReportingSource reporting(log, read);
        result.Damaged = pass(reporting);
        log.Close();
    };
    if constexpr (DrawsRecords<Document>) {
        readOnce([&](ByteSource& source) {
            return ReadRecords(source, FieldsWanted(), record_, reportProgress_, lineNumber_,
                               [&](const Record& record) -> std::optional<Fault> {
                                   document.Draw(record);
                                   return std::nullopt;
                               });
        });
    } else {
        const bool dataColumns = !dataColumns_.empty();
        auto add = [&](const TrackPoint& point) {
            result.ShortRecords += dataColumns && point.fields->Count() < header_.width;
            document.Add(point);
        };
        if (!document.Measures()) {
            readOnce([&](ByteSource& source) { return ReadPoints(source, add); });
        } else {
            // the log read once per measuring pass and once per write pass;
            // opened for every pass at once, so that no writer of ours comes in between
            const int measures = document.MeasurePasses();
            const int passes = document.WritePasses();
            std::vector<std::unique_ptr<FileSource>> again;
            for (int pass = 1; pass < measures + passes; ++pass)
                again.push_back(std::make_unique<FileSource>(options_.LogFileName));
            allPasses = static_cast<std::uint64_t>(measures + passes) * logBytes;
            for (int pass = 0; pass < measures; ++pass) {
                ByteSource& source = pass == 0 ? static_cast<ByteSource&>(log) : *again[pass - 1];
                ReportBytesRead measured;
                if (reportWork_) {
                    const bool last = pass + 1 == measures;
                    auto reckonStaged = [&, last](std::uint64_t bytesRead) -> std::uint64_t {
                        if (!last || !sinks.Staged() || bytesRead == 0) return 0;
                        return static_cast<std::uint64_t>(static_cast<double>(document.MeasuredSize()) /
                                                          bytesRead * logBytes);
                    };
                    measured = [&, pass, reckonStaged](std::uint64_t n) {
                        reportWork_(static_cast<std::uint64_t>(pass) * logBytes + n,
                                    allPasses + reckonStaged(n));
                    };
                }
                document.StartMeasure(pass);
                ReportingSource measuring(source, measured);
                ReadPoints(measuring, [&](const TrackPoint& point) { document.Measure(point); });
                if (pass == 0) log.Close();
                else again[pass - 1]->Close();
            }
            if (sinks.Staged()) stagedBytes = document.MeasuredSize();
            for (int pass = 0; pass < passes; ++pass) {
                const int read = measures + pass; // passes over the log before this one
                ReportBytesRead written;
                if (reportWork_)
                    written = [&, read](std::uint64_t n) {
                        reportWork_(static_cast<std::uint64_t>(read) * logBytes + n, allPasses + stagedBytes);
                    };
                document.StartPass(pass);
                ReportingSource reporting(*again[read - 1], written);
                result.Damaged = ReadPoints(reporting, add);
                again[read - 1]->Close();
            }
        }
    }
    result.EntryCount = lineNumber_;
    document.Finish();
    return result;
}

// Inline: it is asked of every record.
inline std::optional<Fault> ExportRun::UtcTime(const Record& record, char* buffer, std::size_t size,
                                               std::string& longText, std::string_view& text) {
    const std::string_view date = ValueOf(record.date);
    if (dateTime_) return UtcDateTime(record, date, buffer, size, longText, text);
    const std::string_view time = ValueOf(record.time);
    if (kUtcTextSize + time.size() > size) {
        longText.resize(kUtcTextSize + time.size());
        buffer = longText.data();
    }
    // a time's fraction after a comma, in a log cut at commas, is no fraction
    if (!CommaIsPoint() && time.find(',') != std::string_view::npos)
        return Fault{"time", record.time, "is not a time"};
    const char* end = clock_.Format(date, time, buffer);
    if (!end) {
        if (clock_.Rejected() == UtcClock::Part::Time) return Fault{"time", record.time, "is not a time"};
        return Fault{"date", record.date, "is not a date"};
    }
    text = {buffer, static_cast<std::size_t>(end - buffer)};
    return std::nullopt;
}

template <class Take>
DamagedRecords ExportRun::ReadPoints(ByteSource& log, Take take) {
    char utc[kUtcTextSize + 64];
    std::string longUtc; // for a time with more fractional digits than fit above
    TrackPoint point;    // one for the pass: a record sets what it changes
    return ReadRecords(log, FieldsWanted(), record_, reportProgress_, lineNumber_,
                       [&](const Record& record) -> std::optional<Fault> {
                           if (record_.date) {
                               const std::optional<Fault> fault =
                                   UtcTime(record, utc, sizeof utc, longUtc, point.time);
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

} // namespace conversion
