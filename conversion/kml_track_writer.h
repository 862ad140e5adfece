#pragma once

#include "conversion/serial_queue.h"
#include "conversion/coordinate_copy.h"
#include "platform/file/file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// Writes a flight's track as a KML 2.2 document beside its log. The document
// collects in a new file in the log's folder that takes the track's place only on
// Close(): a run that stops, even a killed one, leaves an earlier track as it was
// and nothing beside it.
class KmlTrackWriter {
public:
    // The track's path: OutputPathFor(logPath, "KML").
    static std::string TrackPathFor(const std::string& logPath);

    // Fails with the error creating the track file itself would give (held open
    // by another program, the log itself, read-only...) before writing anything.
    // Without Close(), the track stays as it was.
    explicit KmlTrackWriter(const std::string& logPath);

    KmlTrackWriter(const KmlTrackWriter&) = delete;
    KmlTrackWriter& operator=(const KmlTrackWriter&) = delete;

    void Head(bool flat);
    // One coordinate line, of values of any bytes: a "," in a value is written as
    // "." (decimal commas would split KML's tuples), and the value then as XML
    // text (PutXmlText), so that no log makes a broken document. Without an
    // altitude the tuple has two values.
    void Tuple(std::string_view longitude, std::string_view latitude,
               const std::optional<std::string_view>& altitude);
    // The same for values of plain text (ASCII from the space on other than "&",
    // "<" and ">", which XML takes as it stands): the usual tuple, put together in
    // the block in one go.
    void PlainTuple(std::string_view longitude, std::string_view latitude,
                    const std::optional<std::string_view>& altitude) {
        const std::size_t size =
            longitude.size() + latitude.size() + (altitude ? altitude->size() + 1 : 0) + 3;
        if (size > kBlockSize - used_) Flush();
        if (size > kBlockSize) return Tuple(longitude, latitude, altitude);
        char* out = CopyCoordinate(Block() + used_, longitude);
        *out++ = ',';
        out = CopyCoordinate(out, latitude);
        if (altitude) {
            *out++ = ',';
            out = CopyCoordinate(out, *altitude);
        }
        out[0] = '\r';
        out[1] = '\n';
        used_ += size;
    }
    void Tail();
    // Writes out what is in the blocks, closes the file and puts it in the track's place.
    void Close();

private:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    void Put(std::string_view bytes);
    // Bytes of any length, their commas as points.
    void PutWithPoints(std::string_view bytes);
    void PutCoordinate(std::string_view value);
    void Flush();
    char* Block() { return blocks_[filling_].data(); }

    std::string trackPath_;
    platform::ReplacementFile file_;
    // The block being filled is blocks_[filling_]. Up to two full ones are
    // queued for writing meanwhile, so the run waits only when a write is slower
    // than filling two blocks.
    static constexpr std::size_t kBlocks = 3;
    std::vector<char> blocks_[kBlocks];
    std::size_t filling_ = 0;
    std::size_t used_ = 0;
    // declared last, so destroyed first: no write is left running once the
    // blocks and the file go
    SerialQueue writing_{kBlocks - 1};
};

} // namespace conversion
