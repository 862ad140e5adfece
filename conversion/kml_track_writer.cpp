/*
 * Writes a KML document with one line string. Head puts the document start up to the opening
 * coordinates tag, each tuple adds one coordinate line, Tail closes the coordinates and the
 * document, and Close closes the writer. The path constructor owns a ReplacementSink for the track
 * file, while the other writes into a sink it does not own.
 */
#include "conversion/kml_track_writer.h"

#include "conversion/output_path.h"

namespace conversion {

std::string KmlTrackWriter::TrackPathFor(const std::string& logPath) { return OutputPathFor(logPath, "KML"); }

KmlTrackWriter::KmlTrackWriter(const std::string& logPath)
    : file_(std::make_unique<ReplacementSink>(TrackPathFor(logPath))), out_(*file_) {}

KmlTrackWriter::KmlTrackWriter(ByteSink& sink) : out_(sink) {}

void KmlTrackWriter::Head(bool flat) {
    // A flat track is clamped to the ground; any other goes relativeToGround.
    Head(KmlLook{.altitudeMode = flat ? "clampToGround" : "relativeToGround"});
}

void KmlTrackWriter::Head(const KmlLook& look) {
    out_.Put(KmlStart(look));
    out_.Put(kPlacemarkStart);
    out_.Put(kStyleUrl);
    out_.Put("   <LineString>\r\n");
    out_.Put(GeometrySettings(look));
    out_.Put("    <coordinates>\r\n");
}

void KmlTrackWriter::Tuple(std::string_view longitude, std::string_view latitude,
                           const std::optional<std::string_view>& altitude) {
    PutTuple(longitude, latitude, altitude, false);
}

void KmlTrackWriter::Tail() {
    out_.Put(
        "            </coordinates>\r\n"
        "   </LineString>\r\n");
    out_.Put(kDocumentEnd);
}

void KmlTrackWriter::Close() { out_.Close(); }

} // namespace conversion
