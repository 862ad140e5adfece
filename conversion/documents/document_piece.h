#pragma once

#include "conversion/documents/coordinate_copy.h"
#include "conversion/documents/xml_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace conversion {

// A piece of a document, such as a point's element, is told once as a function
// `lay(out)` that calls out.Put(text) for text as it stands and PutValue or
// PutText for a log's values. The same function then bounds the piece, copies
// it, counts it or streams it, by the target it is given.

// Copies the piece at `at`.
struct PieceCopy {
    char* at;
    void Put(std::string_view text) { at += text.copy(at, text.size()); }
    void PutWithPoints(std::string_view text) { at = CopyCoordinate(at, text); }
};

// Counts the piece's bytes.
struct PieceSize {
    std::uint64_t bytes = 0;
    void Put(std::string_view text) { bytes += text.size(); }
    void PutWithPoints(std::string_view text) { bytes += text.size(); }
};

// The most bytes the piece can take, told without escaping its values.
struct PieceBound {
    std::size_t bytes = 0;
    void Put(std::string_view text) { bytes += text.size(); }
};

// Puts the piece into a ring (see BlockRing) a run at a time, whatever its
// length. Out of line: only a piece longer than a block goes this way.
template <class Ring>
struct PieceStream {
    Ring* ring;
    [[gnu::noinline]] void Put(std::string_view text) { ring->Put(text); }
    [[gnu::noinline]] void PutWithPoints(std::string_view text) { ring->Put(text, CopyCoordinate); }
};

// A text as XML text (PutXmlText), which a text of plain text (see
// LineFields::Plain) needs not, each piece handed to put(out, piece). PutXmlText
// is handed a copy of `out`, so that `out` itself can stay in registers.
template <class Out, class Put>
[[gnu::always_inline]] inline void PutEscaped(Out& out, std::string_view text, bool plain, Put put) {
    if (plain) return put(out, text);
    Out escaped = out;
    PutXmlText(text, [&](std::string_view piece) { put(escaped, piece); });
    out = escaped;
}

// A log's value as the tracks write values: its commas as points (see
// CopyCoordinate), then as XML text; what XML text puts in place of a byte
// holds no comma.
template <class Out>
[[gnu::always_inline]] inline void PutValue(Out& out, std::string_view value, bool plain) {
    PutEscaped(out, value, plain, [](Out& to, std::string_view piece) { to.PutWithPoints(piece); });
}

// A text as XML text, commas kept.
template <class Out>
[[gnu::always_inline]] inline void PutText(Out& out, std::string_view text, bool plain) {
    PutEscaped(out, text, plain, [](Out& to, std::string_view piece) { to.Put(piece); });
}

// XML text takes "&amp;" for a byte at most.
inline void PutValue(PieceBound& bound, std::string_view value, bool plain) {
    bound.bytes += plain ? value.size() : value.size() * 5;
}
inline void PutText(PieceBound& bound, std::string_view text, bool plain) { PutValue(bound, text, plain); }

// Puts the piece into `ring`: in one go where a block holds it, else a run at a time.
template <class Ring, class Lay>
[[gnu::always_inline]] inline void PutPiece(Ring& ring, Lay&& lay) {
    PieceBound bound;
    lay(bound);
    if (bound.bytes > ring.BlockSize()) [[unlikely]] {
        PieceStream<Ring> stream{&ring};
        return lay(stream);
    }
    char* const start = ring.Room(bound.bytes);
    PieceCopy copy{start};
    lay(copy);
    ring.Advance(static_cast<std::size_t>(copy.at - start));
}

// Counts the piece's bytes, as a document measuring its points does.
template <class Lay>
[[gnu::always_inline]] inline void PutPiece(PieceSize& size, Lay&& lay) {
    lay(size);
}

} // namespace conversion
