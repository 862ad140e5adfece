// ExportLog over arbitrary logs and option sets. A run may stop with an error
// for a bad log; an output it finishes must hold together as its readers need:
// - every KML is well-formed XML;
// - a timed track has as many `when` as `gx:coord`, and as many values in each
//   data column's array; one track in time, or any number coloured or cut into
//   flights;
// - a KMZ's one entry, doc.kml, inflates to the size and CRC its zip gives, and
//   is such a KML;
// - a GPX is valid against GPX 1.1's schema.
//
// Input: byte 0 bits 0-1 the format (KML, KMZ, GPX, KML), bits 2-3 the altitude
// (ground, AGL, MSL, ground), bit 4 extrude, bit 5 timed, bit 6 flights, bit 7
// coloured by climb and altitude (not in a GPX); byte 1, as a signed byte, the
// UTC offset in quarter hours, kept within -14:00 to +14:00; the log follows.

#include "conversion/export_log.h"
#include "platform/errors.h"
#include "rules.h"
#include "scratch_folder.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

using fuzz_rules::Expect;

namespace {

constexpr std::string_view kKmlNamespace = "http://www.opengis.net/kml/2.2";
constexpr std::string_view kGxNamespace = "http://www.google.com/kml/ext/2.2";

conversion::ExportOptions OptionsFrom(std::uint8_t flags, std::uint8_t offset, std::string logPath) {
    using conversion::AltitudeSource;
    static constexpr AltitudeSource kAltitudes[] = {AltitudeSource::Ground, AltitudeSource::Agl,
                                                    AltitudeSource::Msl, AltitudeSource::Ground};
    conversion::ExportOptions options;
    options.LogFileName = std::move(logPath);
    // as trasolin-convert reads --format and --timed
    const unsigned format = flags & 3;
    options.Flights = flags & 64;
    if (flags & 128 && format != 2)
        options.ColourModes = {{.source = conversion::ColourMode::Source::Climb}, {}};
    const bool flightTrack = options.Flights || !options.ColourModes.empty();
    options.Document = conversion::DocumentPickedBy(format == 2   ? "--format gpx"
                                                    : flags & 32  ? "--timed"
                                                    : flightTrack ? "--color-by"
                                                                  : "");
    options.In = format == 1 ? conversion::Container::Kmz : conversion::Container::File;
    options.Altitude = kAltitudes[flags >> 2 & 3];
    options.Extrude = flags & 16;
    options.UtcOffsetMinutes = static_cast<std::int8_t>(offset) % 57 * 15;
    return options;
}

bool Timed(const conversion::ExportOptions& options) {
    return options.Document == conversion::DocumentPickedBy("--timed");
}

// A track in time alone, not coloured nor cut into flights: one gx:Track.
bool OneTrack(const conversion::ExportOptions& options) {
    return Timed(options) && !options.Flights && options.ColourModes.empty();
}

bool Is(const xmlNode* node, std::string_view ns, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           reinterpret_cast<const char*>(node->ns->href) == ns &&
           reinterpret_cast<const char*>(node->name) == name;
}

std::size_t ChildrenNamed(const xmlNode* parent, std::string_view ns, std::string_view name) {
    std::size_t count = 0;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        count += Is(child, ns, name);
    return count;
}

// Each gx:Track under `node`, its times against its places and its data arrays;
// returns how many there were.
std::size_t CheckTracks(const xmlNode* node) {
    std::size_t tracks = 0;
    for (; node != nullptr; node = node->next) {
        if (!Is(node, kGxNamespace, "Track")) {
            tracks += CheckTracks(node->children);
            continue;
        }
        ++tracks;
        const std::size_t times = ChildrenNamed(node, kKmlNamespace, "when");
        Expect(ChildrenNamed(node, kGxNamespace, "coord") == times,
               "a track's gx:coord and when differ in number");
        for (const xmlNode* data = node->children; data != nullptr; data = data->next) {
            if (!Is(data, kKmlNamespace, "ExtendedData")) continue;
            for (const xmlNode* schemaData = data->children; schemaData != nullptr;
                 schemaData = schemaData->next)
                for (const xmlNode* array = schemaData->children; array != nullptr; array = array->next)
                    if (Is(array, kGxNamespace, "SimpleArrayData"))
                        Expect(ChildrenNamed(array, kGxNamespace, "value") == times,
                               "a data array's values and the track's when differ in number");
        }
    }
    return tracks;
}

xmlDocPtr ParseXml(const std::string& document) {
    return xmlReadMemory(document.data(), static_cast<int>(document.size()), "output.xml", nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

void CheckKml(const std::string& kml, const conversion::ExportOptions& options) {
    xmlDocPtr doc = ParseXml(kml);
    Expect(doc != nullptr, "the KML is not well-formed XML");
    const std::size_t tracks = CheckTracks(xmlDocGetRootElement(doc));
    if (OneTrack(options)) Expect(tracks == 1, "a timed KML without its gx:Track");
    if (!Timed(options)) Expect(tracks == 0, "an untimed KML with a gx:Track");
    xmlFreeDoc(doc);
}

std::uint64_t Le(const std::string& bytes, std::size_t at, int size) {
    Expect(at + static_cast<std::size_t>(size) <= bytes.size(), "the KMZ ends inside a record");
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The one entry of a KMZ, found through its central directory and inflated.
std::string DocKmlOf(const std::string& zip) {
    const std::size_t end = zip.rfind(std::string("PK\5\6", 4));
    Expect(end != std::string::npos, "the KMZ has no end of central directory");
    Expect(Le(zip, end + 10, 2) == 1, "the KMZ holds other than one entry");
    const std::size_t directory = Le(zip, end + 16, 4);
    Expect(Le(zip, directory, 4) == 0x02014b50, "the KMZ's central header is not where it says");
    Expect(Le(zip, directory + 10, 2) == 8, "the KMZ's entry is not deflated");
    const auto crc = static_cast<std::uint32_t>(Le(zip, directory + 16, 4));
    const std::size_t packed = Le(zip, directory + 20, 4), size = Le(zip, directory + 24, 4);
    const std::size_t nameSize = Le(zip, directory + 28, 2);
    const std::size_t local = Le(zip, directory + 42, 4);
    Expect(zip.compare(directory + 46, nameSize, "doc.kml") == 0, "the KMZ's entry is not doc.kml");
    Expect(Le(zip, local, 4) == 0x04034b50, "the KMZ's local header is not where it says");
    const std::size_t dataStart = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
    Expect(dataStart + packed <= zip.size(), "the KMZ's data runs past its end");

    std::string kml(size, '\0');
    z_stream z{};
    Expect(inflateInit2(&z, -MAX_WBITS) == Z_OK, "zlib would not start");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + dataStart));
    z.avail_in = static_cast<uInt>(packed);
    z.next_out = reinterpret_cast<Bytef*>(kml.data());
    z.avail_out = static_cast<uInt>(size);
    const int status = inflate(&z, Z_FINISH);
    const bool whole = z.total_in == packed && z.total_out == size;
    inflateEnd(&z);
    Expect(status == Z_STREAM_END && whole, "doc.kml does not inflate to its size");
    Expect(crc32(0, reinterpret_cast<const Bytef*>(kml.data()), static_cast<uInt>(size)) == crc,
           "doc.kml's CRC differs from its zip's");
    return kml;
}

void CheckGpx(const std::string& gpx) {
    static xmlSchemaPtr schema = [] {
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(TRASOLIN_SCHEMA_DIR "/gpx-1.1.xsd");
        xmlSchemaPtr parsed = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        Expect(parsed != nullptr, "GPX 1.1's schema could not be read");
        return parsed;
    }();
    xmlDocPtr doc = ParseXml(gpx);
    Expect(doc != nullptr, "the GPX is not well-formed XML");
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    const int errors = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    Expect(errors == 0, "the GPX is not valid against its schema");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const fuzz_files::Folder folder;
    const conversion::ExportOptions options = OptionsFrom(data[0], data[1], folder.File("LOG.CSV"));
    folder.Empty();
    fuzz_files::Write(options.LogFileName,
                      std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

    try {
        conversion::ExportLog(options);
    } catch (const platform::Error&) {
        return 0; // a bad log, refused
    }
    const std::string output = fuzz_files::Read(conversion::ExportPathFor(options));
    if (options.Document == conversion::DocumentPickedBy("--format gpx")) CheckGpx(output);
    else if (options.In == conversion::Container::Kmz) CheckKml(DocKmlOf(output), options);
    else CheckKml(output, options);
    return 0;
}
