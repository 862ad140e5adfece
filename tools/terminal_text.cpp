#include "tools/terminal_text.h"

#include "conversion/documents/xml_text.h"

#include <vector>

namespace tools {
namespace {

// Whether the character at the start of `text`, `length` bytes long, shows as
// it is: not a control character of C0, DEL or C1.
bool Shows(std::string_view text, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (length == 1) return lead >= 0x20 && lead != 0x7F;
    return !(length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F);
}

// What one character or one escaped byte shows as, and the columns it takes.
struct Piece {
    std::string text;
    std::size_t columns;
};

std::vector<Piece> Pieces(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = conversion::Utf8SequenceLength(text.substr(i));
        if (length > 0 && Shows(text.substr(i), length)) {
            pieces.push_back({std::string(text.substr(i, length)), 1});
            i += length;
            continue;
        }
        // a control character's bytes each, or the one byte that starts no character
        for (std::size_t end = i + (length > 0 ? length : 1); i < end; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            pieces.push_back({{'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]}, 4});
        }
    }
    return pieces;
}

} // namespace

std::string TerminalText(std::string_view text) {
    std::string shown;
    for (const Piece& piece : Pieces(text)) shown += piece.text;
    return shown;
}

std::string TerminalTextTail(std::string_view text, std::size_t columns) {
    const std::vector<Piece> pieces = Pieces(text);
    std::size_t first = pieces.size();
    for (std::size_t used = 0; first > 0 && used + pieces[first - 1].columns <= columns; --first)
        used += pieces[first - 1].columns;
    std::string tail;
    for (std::size_t i = first; i < pieces.size(); ++i) tail += pieces[i].text;
    return tail;
}

} // namespace tools
