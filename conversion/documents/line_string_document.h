#pragma once

#include "conversion/documents/altitude_source.h"
#include "conversion/documents/document_piece.h"
#include "conversion/documents/kml_tuple.h"
#include "conversion/documents/kml_document_text.h"
#include "conversion/log/record.h"
#include "conversion/output/block_writer.h"
#include "conversion/output/byte_sink.h"

#include <optional>
#include <string_view>

namespace conversion {

// The look of the line string at `altitude`: the window's own document, on the
// ground or at Alt_AGL without a wall, in the namespace the window has always
// written; any other in the OGC's.
KmlLook LineStringLook(AltitudeSource altitude, bool extrude);

// A flight's track as a KML 2.2 document with one line string, a coordinate
// line per record kept, its values' commas as points (a decimal comma would
// split KML's tuples). Without Finish(), the sink's output does not take the
// place of what was there.
class LineStringDocument {
public:
    LineStringDocument(ByteSink& sink, const KmlLook& look);
    LineStringDocument(const LineStringDocument&) = delete;
    LineStringDocument& operator=(const LineStringDocument&) = delete;

    // A record's values are checked numbers, plain text each (see Record).
    void Draw(const Record& record) {
        PutPiece(out_, [&](auto& out) { LayTuple(out, record.longitude, record.latitude, record.altitude); });
    }
    // Writes the document's end and closes its sink.
    void Finish();

private:
    BlockWriter out_;
};

} // namespace conversion
