#pragma once

#include "conversion/log/byte_source.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// Where the run finds its values: places among the fields a line splits into.
struct Columns {
    std::size_t latitude = 0;
    std::size_t longitude = 0;
    std::optional<std::size_t> altitude;    // a log may have no Alt_AGL column
    std::optional<std::size_t> altitudeMsl; // nor an Alt_MSL column
    bool position = false;                  // latitude and longitude share their column
};

// The log's header, its first line (read as LogReader reads lines, a UTF-8
// byte-order mark before it left out), split as records are, empty fields kept.
struct Header {
    // A column's place is that of the header field holding the first occurrence
    // of its name in the header's text (case-sensitive, so GPS_Latitude holds
    // "Latitude"). The names are looked up as "Latitude", "Longitude", "Alt_AGL",
    // "Alt_MSL"; one found in a field that holds an earlier name counts as absent.
    Columns columns;
    // Each field's name as values read (see ValueOf), for the first kMostColumns
    // fields; an empty one names no column.
    std::vector<std::string> names;
    // How many fields the records have under it: up to the last that names a column.
    std::size_t width = 0;
    // What cuts its lines into fields: ";", TAB or ",".
    char separator = ';';

    static constexpr std::size_t kMostColumns = 1024; // more than any recorder writes

    // The place of the column named exactly `name`, the first where several are.
    std::optional<std::size_t> Named(std::string_view name) const;
    // The name of the column at `index`; empty past the names kept.
    std::string_view NameAt(std::size_t index) const;
};

// The columns the user names for their roles, each by its name exactly, in
// place of the usual search.
struct ColumnNames {
    std::optional<std::string> latitude, longitude, agl, msl, date, time;
    std::optional<std::string> position; // latitude then longitude, in one column
    std::optional<std::string> datetime; // date and time, in one column

    std::string DateName() const { return date.value_or("Date"); }
    std::string TimeName() const { return time.value_or("Time"); }
};

// Reads the header of `log`, cut by `separator` or, where none is given, by the
// first of ";", TAB and "," that stands in it outside quotes ("," where none
// does); a missing latitude or longitude, or a column named in `names` that the
// header lacks, throws MissingColumnError.
Header ReadHeader(ByteSource& log, std::optional<char> separator = std::nullopt,
                  const ColumnNames& names = {});

// The columns of ReadHeader.
inline Columns FindColumns(ByteSource& log) { return ReadHeader(log).columns; }

} // namespace conversion
