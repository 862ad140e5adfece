/*
 * Holds the table of outputs and the table of containers, and looks rows up in them. Each row of
 * kDocumentKinds ties the option that picks a document to its extensions, its need for times,
 * whether it takes --altitude and --extrude, the columns it asks for and the function that writes
 * it. DocumentKinds and ContainerFormats hand out the tables as spans, and DocumentPickedBy finds
 * a row by its option. A row's extensions are indexed by Container, so File is the first and Kmz
 * the second; an empty one, as GPX's second, means the document cannot go in that container.
 */
#include "conversion/document_kinds.h"

namespace conversion {

// How each document is written, each in a file of its own (see *_output.cpp).
ExportResult WriteLineString(ExportRun& run);
ExportResult WriteTimedTrack(ExportRun& run);
ExportResult WriteGpx(ExportRun& run);
ExportResult WriteFlightTrack(ExportRun& run);

namespace {

// The GPX row asks for these columns by name, besides the coordinates, height, Date and Time, and
// takes them where the log has them.
constexpr std::string_view kGpxColumns[] = {"Sats", "HDOP"};

// The table of outputs. A new kind of document is a row here and its writer,
// with the document itself where no other file has it, in a file of its own.
constexpr DocumentKind kDocumentKinds[] = {
    {.pickedBy = "",
     .extensions = {"KML", "KMZ"},
     .times = Times::None,
     .takesAltitude = true,
     .takesExtrude = true,
     .everyOtherColumn = false,
     .write = WriteLineString},
    {.pickedBy = "--timed",
     .help = "a track in time (gx:Track) for Google Earth's time slider, with the log's other columns for "
             "its elevation profile; needs the columns Date and Time",
     .extensions = {"KML", "KMZ"},
     .times = Times::Needed,
     .takesAltitude = true,
     .takesExtrude = true,
     .everyOtherColumn = true,
     .write = WriteTimedTrack},
    {.pickedBy = "--color-by",
     .value = "MODE",
     .help = "colour the track by MODE: altitude (the track's own, Alt_AGL on the ground), climb (m/s, from "
             "Alt_MSL where logged), speed (km/h over the ground) or column:NAME (the column named NAME), in "
             "up to 16 bands with a legend; climb and speed over 4 s, from Date and Time; given again, each "
             "MODE in a folder of its own, one shown at a time; with --timed, each run in time: --color-by "
             "altitude "
             "--color-by climb",
     .extensions = {"KML", "KMZ"},
     .times = Times::None,
     .takesAltitude = true,
     .takesExtrude = true,
     .everyOtherColumn = false,
     .write = WriteFlightTrack},
    {.pickedBy = "--format gpx",
     .help = "a GPX 1.1 track: elevations from Alt_MSL, times from Date and Time, satellites and HDOP from "
             "Sats and HDOP",
     .extensions = {"GPX", ""},
     .times = Times::WhereLogged,
     .takesAltitude = false,
     .whyAboveSea = "GPX elevations are always above sea level",
     .takesExtrude = false,
     .columns = kGpxColumns,
     .everyOtherColumn = false,
     .write = WriteGpx},
};

// The first row is the default container, so its order matters to whoever reads the first as the
// default.
constexpr ContainerFormat kContainerFormats[] = {
    {Container::File, "kml", "a KML document (the default)"},
    {Container::Kmz, "kmz", "the same KML zipped, as doc.kml in LOG.KMZ"},
};

} // namespace

// A view of a constexpr array, so the span stays valid for the whole program.
std::span<const DocumentKind> DocumentKinds() { return kDocumentKinds; }

// Compares the option with each row's pickedBy in table order and returns the first that is equal
// as typed: "--format gpx" gives the GPX row, and "" gives the default row, whose pickedBy is
// empty.
const DocumentKind* DocumentPickedBy(std::string_view option) {
    for (const DocumentKind& kind : kDocumentKinds)
        if (kind.pickedBy == option) return &kind;
    // An option that names no row, such as "--format kmz", which names a container instead, gives
    // nullptr.
    return nullptr;
}

std::span<const ContainerFormat> ContainerFormats() { return kContainerFormats; }

} // namespace conversion
