#pragma once

#include "conversion/block_writer.h"
#include "conversion/byte_sink.h"
#include "conversion/coordinate_copy.h"
#include "conversion/export_options.h"
#include "conversion/kml_document_text.h"
#include "conversion/record_pass.h"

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

    // A record's values are checked numbers, plain text each (see Record): the
    // tuple is put together in the block in one go.
    void Draw(const Record& record) {
        const std::optional<std::string_view>& altitude = record.altitude;
        const std::size_t size =
            record.longitude.size() + record.latitude.size() + (altitude ? altitude->size() + 1 : 0) + 3;
        if (size > BlockWriter::kBlockSize) return DrawLong(record);
        char* const start = out_.Room(size);
        char* out = CopyCoordinate(start, record.longitude);
        *out++ = ',';
        out = CopyCoordinate(out, record.latitude);
        if (altitude) {
            *out++ = ',';
            out = CopyCoordinate(out, *altitude);
        }
        out[0] = '\r';
        out[1] = '\n';
        out_.Advance(size);
    }
    // Writes the document's end and closes its sink.
    void Finish();

private:
    // A record longer than a block, a value at a time.
    void DrawLong(const Record& record);

    BlockWriter out_;
};

} // namespace conversion
