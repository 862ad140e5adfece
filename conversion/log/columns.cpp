#include "conversion/log/columns.h"

#include "conversion/log/field_splitter.h"
#include "conversion/log/log_errors.h"
#include "conversion/log/log_reader.h"
#include "conversion/log/log_value.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace conversion {
namespace {

constexpr std::string_view kNames[] = {"Latitude", "Longitude", "Alt_AGL", "Alt_MSL"};
constexpr std::size_t kWindow = 16; // more than the longest name
// The names kept, together; past it the header's bytes only count for the places.
constexpr std::size_t kNamesMemory = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Follows the header's text byte by byte, remembering for each name the field
// that holds its first occurrence, and the fields' texts up to a bound. Keeps
// only the last bytes for the search, so that a header of any length is read in
// a block's memory.
class HeaderScan {
public:
    explicit HeaderScan(char separator)
        : tracker_({static_cast<unsigned char>(separator)}, {}, EmptyFields::Keep) {}
    void Take(unsigned char b) {
        if (markPassed_) return Text(b);
        head_ += static_cast<char>(b);
        if (kByteOrderMark.starts_with(head_)) {
            if (head_.size() == kByteOrderMark.size()) markPassed_ = true; // dropped whole
            return;
        }
        PassMark();
    }
    void Finish() {
        PassMark();
        fieldCount_ = tracker_.Finish();
        texts_.resize(std::min(fieldCount_, Header::kMostColumns));
    }
    // Whether the separator cut the header: it stands there outside quotes.
    bool Cut() const { return fieldCount_ > 1; }
    // The field holding the name's first occurrence; none when it does not occur
    // or occurs only past the header's NUL, where no field is.
    std::optional<std::size_t> FieldOf(std::size_t name) const {
        if (!found_[name] || field_[name] == FieldTracker::kNoField) return std::nullopt;
        return field_[name];
    }
    std::vector<std::string>& Texts() { return texts_; }

private:
    // The bytes held back while they could begin a byte-order mark are text after all.
    void PassMark() {
        if (markPassed_) return;
        markPassed_ = true;
        for (char c : head_) Text(static_cast<unsigned char>(c));
    }

    void Text(unsigned char b) {
        bytes_[at_ % kWindow] = static_cast<char>(b);
        const std::size_t field = tracker_.Next(b);
        fields_[at_ % kWindow] = field;
        ++at_;
        for (std::size_t n = 0; n < std::size(kNames); ++n) {
            if (!found_[n] && EndsWith(kNames[n])) {
                found_[n] = true;
                field_[n] = fields_[(at_ - kNames[n].size()) % kWindow];
            }
        }
        if (field < Header::kMostColumns && kept_ < kNamesMemory) {
            if (field >= texts_.size()) texts_.resize(field + 1);
            texts_[field] += static_cast<char>(b);
            ++kept_;
        }
    }

    bool EndsWith(std::string_view name) const {
        if (at_ < name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (bytes_[(at_ - name.size() + i) % kWindow] != name[i]) return false;
        return true;
    }

    FieldTracker tracker_;
    std::size_t fieldCount_ = 0;
    std::string head_; // the first bytes, while they may be a byte-order mark
    bool markPassed_ = false;
    std::uint64_t at_ = 0; // bytes taken
    std::array<char, kWindow> bytes_{};
    std::array<std::size_t, kWindow> fields_{};
    std::array<bool, std::size(kNames)> found_{};
    std::array<std::size_t, std::size(kNames)> field_{};
    std::vector<std::string> texts_;
    std::size_t kept_ = 0;
};

} // namespace

std::optional<std::size_t> Header::Named(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
}

std::string_view Header::NameAt(std::size_t index) const {
    return index < names.size() ? std::string_view(names[index]) : std::string_view();
}

Header ReadHeader(ByteSource& log, std::optional<char> separator, const ColumnNames& names) {
    // the separator the header holds outside quotes, in this order, where none is given
    constexpr char kSeparators[] = {';', '\t', ','};
    std::vector<HeaderScan> scans;
    if (separator) scans.emplace_back(*separator);
    else
        for (char candidate : kSeparators) scans.emplace_back(candidate);
    // a small block: the header is mostly short, and the data pass reads the log again
    LogReader(log, 1 << 16).ScanLine([&](unsigned char b) {
        for (HeaderScan& scan : scans) scan.Take(b);
        return true;
    });
    std::size_t chosen = scans.size() - 1;
    for (std::size_t i = scans.size(); i-- > 0;) {
        scans[i].Finish();
        if (scans[i].Cut()) chosen = i;
    }
    HeaderScan& scan = scans[chosen];

    Header header;
    header.separator = separator ? *separator : kSeparators[chosen];
    for (std::string& text : scan.Texts()) header.names.emplace_back(ValueOf(text));
    for (std::size_t i = 0; i < header.names.size(); ++i)
        if (!header.names[i].empty()) header.width = i + 1;

    // a column the user names is found by its name; the others by the usual search
    std::vector<std::size_t> taken;
    auto find = [&](std::size_t name, const std::optional<std::string>& named,
                    bool required) -> std::optional<std::size_t> {
        if (named) {
            const std::optional<std::size_t> index = header.Named(*named);
            if (!index) throw MissingColumnError(*named);
            taken.push_back(*index);
            return index;
        }
        auto index = scan.FieldOf(name);
        for (std::size_t earlier : taken)
            if (index == earlier) index.reset();
        if (!index && required) throw MissingColumnError(std::string(kNames[name]));
        if (index) taken.push_back(*index);
        return index;
    };
    if (names.position) {
        header.columns.latitude = header.columns.longitude = *find(0, names.position, true);
        header.columns.position = true;
    } else {
        header.columns.latitude = *find(0, names.latitude, true);
        header.columns.longitude = *find(1, names.longitude, true);
    }
    header.columns.altitude = find(2, names.agl, false);
    header.columns.altitudeMsl = find(3, names.msl, false);
    return header;
}

} // namespace conversion
