#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace conversion {

class ExportRun;
struct ExportResult;

// Where a document goes: a file of its own, or a KMZ, a zip holding it as doc.kml.
enum class Container { File, Kmz };

// Whether a document's points carry time, from the log's Date and Time.
enum class Times {
    None,
    WhereLogged, // where the log has both columns
    Needed,      // a log without them is refused
};

// A kind of document trasolin-convert writes: a row of the table of outputs
// (see DocumentKinds), which its options, its usage text and ExportLog's
// set-up read.
struct DocumentKind {
    // The option that asks for it, as typed ("--timed", "--format gpx"); none
    // for the default; the value it takes, as the usage text names it ("MODE");
    // and what the usage text says of it.
    std::string_view pickedBy, value = {}, help = {};
    // Its file's extension in each container, none where it cannot go.
    std::string_view extensions[2];
    Times times;
    // Whether --altitude chooses its height; otherwise it is Alt_MSL, where
    // logged, for the reason given.
    bool takesAltitude;
    std::string_view whyAboveSea = {};
    bool takesExtrude;
    // What it asks of the header besides the coordinates, its height, Date and
    // Time: columns by name, taken where the log has them, and every other
    // column the header names, as data.
    std::span<const std::string_view> columns = {};
    bool everyOtherColumn;
    // How it is made: with the run's driver (see ExportRun::Write).
    ExportResult (*write)(ExportRun& run);

    std::string_view ExtensionIn(Container in) const { return extensions[static_cast<std::size_t>(in)]; }
    // The value of --format that picks it, where that is its option ("gpx").
    std::string_view FormatName() const {
        constexpr std::string_view format = "--format ";
        return pickedBy.starts_with(format) ? pickedBy.substr(format.size()) : std::string_view();
    }
};

// The table's rows, the default first: the window's own line string.
std::span<const DocumentKind> DocumentKinds();
// The row that `option` picks, as DocumentKind::pickedBy gives it; none for another.
const DocumentKind* DocumentPickedBy(std::string_view option);

// A container as --format names it, and what the usage text says of it; the
// first is the default. A document of a file type of its own is picked by
// --format too (see DocumentKind::pickedBy).
struct ContainerFormat {
    Container container;
    std::string_view name, help;
};
std::span<const ContainerFormat> ContainerFormats();

} // namespace conversion
