#include "conversion/kml_track_writer.h"

#include "conversion/output_path.h"
#include "conversion/xml_text.h"

#include <algorithm>
#include <cstring>

namespace conversion {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://earth.google.com/kml/2.2\">\r\n"
    " <Document>\r\n"
    "  <name>Tarnlevik</name>\r\n"
    "   <Style id=\"brelquin\">\r\n"
    "    <LineStyle>\r\n"
    "     <color>ff0000ff</color>\r\n"
    "     <width>5</width>\r\n"
    "    </LineStyle>\r\n"
    "   </Style>\r\n"
    "  <Placemark>\r\n"
    "   <name>Flight</name>\r\n"
    "   <styleUrl>#brelquin</styleUrl>\r\n"
    "   <LineString>\r\n"
    "   <tessellate>1</tessellate>\r\n";

constexpr std::string_view kClampToGround = "   <altitudeMode>clampToGround</altitudeMode>\r\n";
constexpr std::string_view kRelativeToGround =
    "   <altitudeMode>relativeToGround</altitudeMode>\r\n";
constexpr std::string_view kCoordinatesStart = "    <coordinates>\r\n";

constexpr std::string_view kTail = "            </coordinates>\r\n"
                                   "   </LineString>\r\n"
                                   "  </Placemark>\r\n"
                                   " </Document>\r\n"
                                   "</kml>\r\n";

} // namespace

std::string KmlTrackWriter::TrackPathFor(const std::string& logPath) {
    return OutputPathFor(logPath, "KML");
}

KmlTrackWriter::KmlTrackWriter(const std::string& logPath)
    : trackPath_(TrackPathFor(logPath)),
      file_((platform::CheckWritable(trackPath_), platform::ReplacementFile(trackPath_))) {
    for (std::vector<char>& block : blocks_) block.resize(kBlockSize);
}

void KmlTrackWriter::Head(bool flat) {
    Put(kHead);
    Put(flat ? kClampToGround : kRelativeToGround);
    Put(kCoordinatesStart);
}

void KmlTrackWriter::Tuple(std::string_view longitude, std::string_view latitude,
                           const std::optional<std::string_view>& altitude) {
    PutCoordinate(longitude);
    Put(",");
    PutCoordinate(latitude);
    if (altitude) {
        Put(",");
        PutCoordinate(*altitude);
    }
    Put("\r\n");
}

void KmlTrackWriter::Tail() { Put(kTail); }

void KmlTrackWriter::Close() {
    Flush();
    writing_.Wait();
    file_.Commit();
}

void KmlTrackWriter::Put(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == kBlockSize) Flush();
        std::size_t n = std::min(bytes.size(), kBlockSize - used_);
        std::memcpy(Block() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void KmlTrackWriter::PutWithPoints(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == kBlockSize) Flush();
        std::size_t n = std::min(bytes.size(), kBlockSize - used_);
        CopyCoordinate(Block() + used_, bytes.substr(0, n));
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void KmlTrackWriter::PutCoordinate(std::string_view value) {
    // the commas become points after escaping, which is the same: no entity or
    // U+FFFD holds a comma
    PutXmlText(value, [this](std::string_view piece) { PutWithPoints(piece); });
}

void KmlTrackWriter::Flush() {
    // Start() first waits until fewer than kBlocks - 1 writes are queued or
    // running, so the block filled next, handed over two flushes ago, is written
    writing_.Start([this, data = Block(), size = used_] { file_.Write(data, size); });
    filling_ = (filling_ + 1) % kBlocks;
    used_ = 0;
}

} // namespace conversion
