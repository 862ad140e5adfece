/*
 * Sets up an export run from the log's header: which columns give the coordinates, altitude, time,
 * colour modes and data arrays, and how many fields each record must be cut into. The constructor
 * settles all of this once. The lookups and FieldsWanted then read the state it left, and
 * UtcDateTime formats a one-column date and time for each record of the data pass.
 */
#include "conversion/export_run.h"

#include "conversion/log/log_date_time.h"
#include "conversion/log/log_errors.h"
#include "platform/file/file_name.h"

#include <stdexcept>

namespace conversion {

ExportRun::ExportRun(const ExportOptions& options, const ReportWork& reportWork,
                     const ReportProgress& reportProgress, std::uint64_t& lineNumber)
    : options_(options),
      kind_(*options.Document),
      reportWork_(reportWork),
      reportProgress_(reportProgress),
      lineNumber_(lineNumber),
      clock_(options.UtcOffsetMinutes) {
    {
        // The header's source is scoped so that it closes before Write opens the log anew for its
        // passes.
        FileSource log(options.LogFileName);
        header_ = ReadHeader(log, options.Separator, options.Columns);
    }
    const Columns& columns = header_.columns;
    record_ = CoordinateColumns(header_);
    record_.skipBadLines = options.SkipBadLines;
    // flights are found from the times, whatever the document
    const bool readsTimes = options.ReadsTimes();
    if (kind_.times != Times::None || readsTimes) {
        const ColumnNames& names = options.Columns;
        // A missing date or time column is an error only where the document or the options need
        // times; otherwise the track goes untimed.
        const bool needed = kind_.times == Times::Needed || readsTimes;
        if (names.datetime) {
            // both in one column, read into `date`
            record_.date = header_.Named(*names.datetime);
            if (needed && !record_.date) throw MissingColumnError(*names.datetime);
            dateTime_ = true;
        } else {
            const std::optional<std::size_t> date = header_.Named(names.DateName());
            const std::optional<std::size_t> time = header_.Named(names.TimeName());
            if (needed && !date) throw MissingColumnError(names.DateName());
            if (needed && !time) throw MissingColumnError(names.TimeName());
            // Separate date and time columns count only as a pair; either one alone leaves the
            // track untimed.
            if (date && time) {
                record_.date = date;
                record_.time = time;
            }
        }
        untimed_ = !record_.date;
    }
    if (!kind_.takesAltitude) {
        record_.altitude = columns.altitudeMsl; // left out where empty
    } else if (options.Altitude == AltitudeSource::Msl) {
        if (!columns.altitudeMsl) throw MissingColumnError("Alt_MSL");
        record_.altitude = columns.altitudeMsl;
    } else {
        record_.altitude = columns.altitude;
    }
    // Only a document that takes altitude from a source other than the ground requires a value in
    // each record.
    record_.altitudeRequired = kind_.takesAltitude && options.Altitude != AltitudeSource::Ground;
    for (const std::string_view name : kind_.columns) columns_.push_back(header_.Named(name));
    for (const ColourMode& mode : options.ColourModes) {
        // Only modes that read a column take a slot, so colourColumns_ need not line up with
        // ColourModes.
        if (mode.source != ColourMode::Source::Column) continue;
        const std::optional<std::size_t> column = header_.Named(mode.column);
        if (!column) throw MissingColumnError(mode.column);
        colourColumns_.push_back(*column);
    }
    if (kind_.everyOtherColumn) {
        // every other column the header names, as an array of values; a height
        // the user named for its role is none
        const std::optional<std::size_t> namedAgl = options.Columns.agl ? columns.altitude : std::nullopt;
        const std::optional<std::size_t> namedMsl = options.Columns.msl ? columns.altitudeMsl : std::nullopt;
        for (std::size_t i = 0; i < header_.width; ++i)
            if (i != record_.date && i != record_.time && i != record_.latitude && i != record_.longitude &&
                i != record_.altitude && i != namedAgl && i != namedMsl && !header_.names[i].empty())
                dataColumns_.push_back({i, header_.names[i]});
    }
}

std::string_view ExportRun::LogName() const {
    const std::string& log = options_.LogFileName;
    return std::string_view(log).substr(platform::FileNameStart(log));
}

std::optional<std::size_t> ExportRun::Column(std::string_view name) const {
    for (std::size_t i = 0; i < kind_.columns.size(); ++i)
        if (kind_.columns[i] == name) return columns_[i];
    // A name missing from kind_.columns is a program error, not a fault of the log.
    throw std::logic_error("a column the document did not ask for: " + std::string(name));
}

std::size_t ExportRun::ColourColumn(std::string_view name) const {
    const std::optional<std::size_t> column = header_.Named(name);
    // The constructor already threw for a colour column the header lacks, so a miss here means a
    // name that no mode asked for.
    if (!column) throw std::logic_error("a column no colour mode reads: " + std::string(name));
    return *column;
}

std::size_t ExportRun::FieldsWanted() const {
    // Data arrays take every header field, so the record is cut at the full width.
    if (!dataColumns_.empty()) return std::max<std::size_t>(header_.width, record_.longitude + 1);
    std::size_t last = std::max(record_.latitude, record_.longitude);
    for (const auto& column : {record_.altitude, record_.date, record_.time})
        if (column) last = std::max(last, *column);
    for (const std::optional<std::size_t>& column : columns_)
        if (column) last = std::max(last, *column);
    for (const std::size_t column : colourColumns_) last = std::max(last, column);
    if (options_.ReadsTimes())
        for (const auto& column : {MslColumn(), AglColumn()})
            if (column) last = std::max(last, *column);
    // For example, latitude 2, longitude 3, altitude 7 and date 0 give 8 fields.
    return last + 1;
}

// Every value escaped at most six times over, and per record (4 bytes of log
// at the least) its tags and a time; a coloured track's once per mode.
std::uint64_t ExportRun::DocumentSizeBound(std::uint64_t logBytes) const {
    const std::uint64_t modes = std::max<std::size_t>(1, options_.ColourModes.size());
    // For a 4000-byte log with a width of 10 and one mode: 65536 + 24000 + 1001 × 384 = 473920
    // bytes.
    return 64 * 1024 + modes * (6 * logBytes + (logBytes / 4 + 1) * (64 + 32 * header_.width));
}

std::optional<Fault> ExportRun::UtcDateTime(const Record& record, std::string_view value, char* buffer,
                                            std::size_t size, std::string& longText, std::string_view& text) {
    // A value too long for the caller's buffer switches to longText, so `text` may point into
    // either one and stays valid only while that one does.
    if (kUtcTextSize + value.size() > size) {
        longText.resize(kUtcTextSize + value.size());
        buffer = longText.data();
    }
    LogTime time;
    std::optional<int> zone;
    const char* end = nullptr;
    // In a comma-separated log a comma cannot be a decimal point, so such a value fails without
    // being parsed; a zone in the value wins over the configured offset.
    if ((CommaIsPoint() || value.find(',') == std::string_view::npos) && ParseLogDateTime(value, time, zone))
        end = FormatUtc(buffer, time, zone.value_or(options_.UtcOffsetMinutes));
    if (!end) return Fault{"datetime", record.date, "is not a date and time"};
    text = {buffer, static_cast<std::size_t>(end - buffer)};
    return std::nullopt;
}

} // namespace conversion
