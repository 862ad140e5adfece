#pragma once

#include "conversion/block_writer.h"
#include "conversion/byte_sink.h"
#include "conversion/document_piece.h"
#include "conversion/kml_document_text.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

// Writes a flight's track as a KML 2.2 document with one line string. Beside its
// log, the document collects in a new file in the log's folder that takes the
// track's place only on Close(): a run that stops, even a killed one, leaves an
// earlier track as it was and nothing beside it.
class KmlTrackWriter {
public:
    // The track's path: OutputPathFor(logPath, "KML").
    static std::string TrackPathFor(const std::string& logPath);

    // Fails with the error creating the track file itself would give (held open
    // by another program, the log itself, read-only...) before writing anything.
    // Without Close(), the track stays as it was.
    explicit KmlTrackWriter(const std::string& logPath);
    // Writes into `sink`, which Close() closes.
    explicit KmlTrackWriter(ByteSink& sink);

    KmlTrackWriter(const KmlTrackWriter&) = delete;
    KmlTrackWriter& operator=(const KmlTrackWriter&) = delete;

    // The window's document: laid on the ground when flat, else relativeToGround.
    void Head(bool flat);
    void Head(const KmlLook& look);
    // One coordinate line, of values of any bytes: a "," in a value is written as
    // "." (decimal commas would split KML's tuples), and the value then as XML
    // text (PutXmlText), so that no log makes a broken document. Without an
    // altitude the tuple has two values.
    void Tuple(std::string_view longitude, std::string_view latitude,
               const std::optional<std::string_view>& altitude);
    // The same for values of plain text (ASCII from the space on other than "&",
    // "<" and ">", which XML takes as it stands), the usual tuple.
    void PlainTuple(std::string_view longitude, std::string_view latitude,
                    const std::optional<std::string_view>& altitude) {
        PutTuple(longitude, latitude, altitude, true);
    }
    void Tail();
    // Writes out what is in the blocks, closes the file and puts it in the track's place.
    void Close();

private:
    // The tuple in one piece, its values as PutValue puts them.
    [[gnu::always_inline]] void PutTuple(std::string_view longitude, std::string_view latitude,
                                         const std::optional<std::string_view>& altitude, bool plain) {
        PutPiece(out_, [&](auto& out) {
            PutValue(out, longitude, plain);
            out.Put(",");
            PutValue(out, latitude, plain);
            if (altitude) {
                out.Put(",");
                PutValue(out, *altitude, plain);
            }
            out.Put("\r\n");
        });
    }

    std::unique_ptr<ByteSink> file_; // the track beside the log, when it writes one
    BlockWriter out_;
};

} // namespace conversion
