#pragma once

#include "conversion/log/byte_source.h"
#include "conversion/log/columns.h"
#include "conversion/log/damaged_records.h"
#include "conversion/log/field_list.h"
#include "conversion/log/log_errors.h"
#include "conversion/log/log_position.h"
#include "conversion/log/log_reader.h"
#include "conversion/log/record.h"
#include "conversion/log/record_values.h"
#include "conversion/progress.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// What a data pass takes from each record, in the order it fetches them.
struct RecordColumns {
    std::size_t longitude = 0, latitude = 0;
    // the columns' own names in the header: a record holding them is a header line
    std::string longitudeName = "Longitude", latitudeName = "Latitude";
    std::optional<std::size_t> altitude; // the altitude the output writes
    bool altitudeRequired = false;       // an empty one is damaged: the track is above the ground
    std::optional<std::size_t> date, time;
    bool skipBadLines = false; // a record cut short anywhere is damaged, not a stop
    char separator = ';';      // the log's, as its header has it (see Header)
    bool position = false;     // latitude and longitude in one column, `longitude`'s
};

// The coordinates' columns of `header`; the rest is the output's to choose.
inline RecordColumns CoordinateColumns(const Header& header) {
    RecordColumns columns;
    columns.longitude = header.columns.longitude;
    columns.latitude = header.columns.latitude;
    columns.separator = header.separator;
    columns.position = header.columns.position;
    if (!header.NameAt(columns.longitude).empty()) columns.longitudeName = header.NameAt(columns.longitude);
    if (!header.NameAt(columns.latitude).empty()) columns.latitudeName = header.NameAt(columns.latitude);
    return columns;
}

inline constexpr std::string_view kCutShort = "is missing: the record is cut short";

// The data pass that every output shares: reads `log` from its top, telling
// `reportProgress` each line's number first, and hands each record that it
// keeps to keep(record), which returns a Fault to have it counted as damaged
// instead. The header is the pass's first line, counted like any, and so is a
// line without a field, which is skipped. A record without fix is skipped, one
// with a value that cannot be drawn is damaged. A record too short for a field
// stops the pass with its ListIndexError, unless `skipBadLines` or the lines after
// it have no field: a log's last record, cut short by a power cut, is damaged.
// `lineNumber` is the running LineNumber, the caller's so that an error can name
// its line; at the end it is EntryCount, the lines read.
template <class Keep>
DamagedRecords ReadRecords(ByteSource& log, std::size_t fieldsWanted, const RecordColumns& columns,
                           const ReportProgress& reportProgress, std::uint64_t& lineNumber, Keep keep) {
    LogReader reader(log, LogReader::kBlockSize, BlockMarker(), columns.separator);
    // in a log cut at commas, a comma is never a decimal point
    const bool commaIsPoint = columns.separator != ',';
    LineFields fields(fieldsWanted);
    DamagedRecords damaged;
    // a record too short, waiting to learn whether it is the last, and its missing field
    std::optional<LineError> cutShort;
    std::string_view cutShortField;
    // whether a field `index` of the record is there; one without it is cut short
    std::size_t count = 0;
    auto missing = [&](std::size_t index, std::string_view what) {
        if (index < count) return false;
        if (columns.skipBadLines) damaged.Add(lineNumber, {what, std::nullopt, kCutShort});
        else cutShort.emplace(platform::ListIndexError(index), lineNumber), cutShortField = what;
        return true;
    };
    bool noFix = false;
    Record record;
    record.fields = &fields;
    // Fetches a coordinate's field and reads it; false where the record goes no
    // further: cut short there, without fix, or a header line repeated (a value
    // that is not a number but the column's name).
    auto fetchCoordinate = [&](std::size_t index, std::string_view what, std::string_view name,
                               std::string_view usualName, std::string_view limit, std::string_view& field,
                               Coordinate& coordinate) {
        if (missing(index, what)) return false;
        field = fields.At(index);
        if (field.empty() || IsNoFix(field)) return noFix = true, false;
        coordinate = ReadCoordinate(field, limit, commaIsPoint);
        return coordinate.number || (coordinate.value != name && coordinate.value != usualName);
    };
    // Any record but the usual one: its fields fetched one by one, each tested
    // as it comes. True for a record to keep, its values put in `record`; false
    // for one skipped, without fix or damaged.
    // Fetches a position's field, latitude then longitude in one, and reads it;
    // false where the record goes no further, as fetchCoordinate. A damaged one
    // is told in `fault`, to be counted once every field is fetched.
    auto fetchPosition = [&](Coordinate& longitude, Coordinate& latitude, std::optional<Fault>& fault) {
        if (missing(columns.longitude, "position")) return false;
        const std::string_view field = fields.At(columns.longitude);
        const Position position = ReadPosition(field, commaIsPoint);
        if (position.kind == Position::Kind::NoFix) return noFix = true, false;
        if (position.kind == Position::Kind::Damaged) {
            if (ValueOf(field) == columns.longitudeName) return false; // a header line repeated
            fault = Fault{"position", field, position.problem};
        }
        longitude = {position.longitude, true, false, true};
        latitude = {position.latitude, true, false, true};
        return true;
    };
    auto readOther = [&]() __attribute__((noinline, cold)) {
        std::string_view longitudeField, latitudeField;
        Coordinate longitude, latitude;
        std::optional<Fault> positionFault;
        if (columns.position) {
            if (!fetchPosition(longitude, latitude, positionFault)) return false;
        } else {
            if (!fetchCoordinate(columns.longitude, "longitude", columns.longitudeName, "Longitude", "180",
                                 longitudeField, longitude) ||
                !fetchCoordinate(columns.latitude, "latitude", columns.latitudeName, "Latitude", "90",
                                 latitudeField, latitude))
                return false;
            if (longitude.zero && latitude.zero) return noFix = true, false;
        }

        std::string_view altitudeField;
        if (columns.altitude) {
            if (missing(*columns.altitude, "altitude")) return false;
            altitudeField = fields.At(*columns.altitude);
        }
        if (columns.date && missing(*columns.date, "date")) return false;
        if (columns.time && missing(*columns.time, "time")) return false;

        if (positionFault) {
            damaged.Add(lineNumber, *positionFault);
            return false;
        }
        bool drawable = longitude.number && longitude.inRange && latitude.number && latitude.inRange;
        std::string_view altitude;
        record.altitude.reset();
        if (drawable && columns.altitude) {
            if (ReadHeight(altitudeField, altitude, commaIsPoint)) record.altitude = altitude;
            else drawable = altitude.empty() && !columns.altitudeRequired;
        }
        if (!drawable) {
            damaged.Add(lineNumber,
                        FaultOf(longitude, longitudeField, latitude, latitudeField, altitude, altitudeField));
            return false;
        }
        record.longitude = longitude.value;
        record.latitude = latitude.value;
        return true;
    };
    // the usual record has every field the pass fetches
    std::size_t fieldsFetched = std::max(columns.longitude, columns.latitude);
    for (const std::optional<std::size_t>& column : {columns.altitude, columns.date, columns.time})
        if (column) fieldsFetched = std::max(fieldsFetched, *column);
    ++fieldsFetched;
    lineNumber = 0;
    while (!cutShort && !reader.AtEnd()) {
        ++lineNumber;
        if (reportProgress) reportProgress(lineNumber);
        if (lineNumber == 1) {
            reader.SkipLine(); // the header, counted like any line
            continue;
        }
        reader.ReadFields(fields);
        count = fields.Count();
        if (count == 0) continue; // a blank line, or one that starts with NUL

        // the usual record goes straight on: its coordinates bare numbers in
        // range and not zero, its height a bare number
        if (count >= fieldsFetched && !columns.position &&
            IsBareCoordinate(fields, columns.longitude, "180") &&
            IsBareCoordinate(fields, columns.latitude, "90") &&
            (!columns.altitude || IsBareNumber(fields, *columns.altitude))) {
            record.longitude = fields.At(columns.longitude);
            record.latitude = fields.At(columns.latitude);
            if (columns.altitude) record.altitude = fields.At(*columns.altitude);
            else record.altitude.reset();
        } else if (!readOther()) {
            continue;
        }
        if (columns.date) record.date = fields.At(*columns.date);
        if (columns.time) record.time = fields.At(*columns.time);
        record.lineNumber = lineNumber;
        record.afterNoFix = noFix;
        if (const std::optional<Fault> fault = keep(record)) {
            damaged.Add(lineNumber, *fault);
            continue;
        }
        noFix = false;
    }
    if (cutShort) {
        // past a record cut short only lines without a field may come, as a power
        // cut leaves them; the run stops at the record otherwise
        while (!reader.AtEnd()) {
            reader.ReadFields(fields);
            if (fields.Count() > 0) throw *cutShort;
            ++lineNumber;
            if (reportProgress) reportProgress(lineNumber);
        }
        damaged.Add(cutShort->LineNumber(), {cutShortField, std::nullopt, kCutShort});
    }
    return damaged;
}

} // namespace conversion
