#include "conversion/columns.h"

#include "conversion/errors.h"
#include "conversion/field_splitter.h"
#include "conversion/log_reader.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace conversion {
namespace {

constexpr std::string_view kNames[] = {"Latitude", "Longitude", "Alt_AGL", "Alt_MSL"};
constexpr std::size_t kWindow = 16; // more than the longest name

// Follows the header's text byte by byte, remembering for each name the field
// that holds its first occurrence. Keeps the last bytes only, so that a header of
// any length is read in a block's memory.
class NameFinder {
public:
    // False once every name has been found: the rest of the header cannot matter.
    bool Take(unsigned char b) {
        bytes_[at_ % kWindow] = static_cast<char>(b);
        fields_[at_ % kWindow] = tracker_.Next(b);
        ++at_;
        bool allFound = true;
        for (std::size_t n = 0; n < std::size(kNames); ++n) {
            if (!found_[n] && EndsWith(kNames[n])) {
                found_[n] = true;
                field_[n] = fields_[(at_ - kNames[n].size()) % kWindow];
            }
            allFound &= found_[n];
        }
        return !allFound;
    }
    // The field holding the name's first occurrence; none when it does not occur
    // or occurs only past the header's NUL, where no field is.
    std::optional<std::size_t> FieldOf(std::size_t name) const {
        if (!found_[name] || field_[name] == FieldTracker::kNoField) return std::nullopt;
        return field_[name];
    }

private:
    bool EndsWith(std::string_view name) const {
        if (at_ < name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (bytes_[(at_ - name.size() + i) % kWindow] != name[i]) return false;
        return true;
    }

    FieldTracker tracker_{{';'}, {}};
    std::uint64_t at_ = 0; // bytes taken
    std::array<char, kWindow> bytes_{};
    std::array<std::size_t, kWindow> fields_{};
    std::array<bool, std::size(kNames)> found_{};
    std::array<std::size_t, std::size(kNames)> field_{};
};

} // namespace

Columns FindColumns(ByteSource& log) {
    NameFinder finder;
    // a small block: the header is mostly short, and the data pass reads the log again
    LogReader(log, 1 << 16).ScanLine([&](unsigned char b) { return finder.Take(b); });

    std::vector<std::size_t> taken;
    auto find = [&](std::size_t name, bool required) -> std::optional<std::size_t> {
        auto index = finder.FieldOf(name);
        for (std::size_t earlier : taken)
            if (index == earlier) index.reset();
        if (!index && required) throw MissingColumnError(std::string(kNames[name]));
        if (index) taken.push_back(*index);
        return index;
    };

    Columns columns;
    columns.latitude = *find(0, true);
    columns.longitude = *find(1, true);
    columns.altitude = find(2, false);
    columns.altitudeMsl = find(3, false);
    return columns;
}

} // namespace conversion
