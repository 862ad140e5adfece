#include "platform/ui/win32/resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace components::win32 {
namespace {

constexpr Color kSystemColor = 0x80000000;

// The TrueType fonts that stand in for the bitmap "MS Sans Serif" where it lacks
// letters: its own TrueType version, then the dialog font of later Windows,
// drawn at the same height with the same ascent.
const char* const kFallbackFaces[] = {"Microsoft Sans Serif", "Tahoma"};

std::wstring Wide(const std::string& text) {
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Whether `font` has a glyph for every character of `text`, and what face it is.
bool HasEveryLetter(HFONT font, const std::wstring& text, std::string* face = nullptr) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    bool every = true;
    if (metrics.tmPitchAndFamily & TMPF_TRUETYPE) {
        std::vector<WORD> glyphs(text.size());
        every = ::GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
                std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
    } else {
        // a bitmap font has the letters of its character set's code page
        CHARSETINFO charset{};
        BOOL usedDefault = FALSE;
        every =
            ::TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<std::uintptr_t>(metrics.tmCharSet)),
                                   &charset, TCI_SRCCHARSET) &&
            ::WideCharToMultiByte(charset.ciACP, WC_NO_BEST_FIT_CHARS, text.c_str(),
                                  static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault) > 0 &&
            !usedDefault;
    }
    if (face) {
        char name[LF_FACESIZE] = {};
        ::GetTextFaceA(dc, LF_FACESIZE, name);
        *face = name;
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return every;
}

} // namespace

COLORREF ColorRefOf(Color color) {
    if (color & kSystemColor) return ::GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0x00FFFFFF);
}

Resources::~Resources() {
    for (auto& [key, font] : fonts_) ::DeleteObject(font);
    for (auto& [color, brush] : brushes_) ::DeleteObject(brush);
    for (HFONT font : statusFonts_) ::DeleteObject(font);
}

HFONT Resources::FontFor(const Font& font) {
    auto key = std::make_tuple(font.name, font.height);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;

    LOGFONTA description{};
    description.lfHeight = font.height;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::strncpy(description.lfFaceName, font.name.c_str(), LF_FACESIZE - 1);
    HFONT created = ::CreateFontIndirectA(&description);
    fonts_.emplace(key, created);
    return created;
}

HFONT Resources::FontShowing(const Font& font, const std::string& text) {
    HFONT designed = FontFor(font);
    const std::wstring wide = Wide(text);
    if (wide.empty() || HasEveryLetter(designed, wide)) return designed;
    // only a face the system has: the font mapper's stand-in for a missing one
    // may be another size
    for (const char* faceName : kFallbackFaces) {
        HFONT fallback = FontFor(Font{.name = faceName, .height = font.height, .color = font.color});
        std::string face;
        if (HasEveryLetter(fallback, wide, &face) && face == faceName) return fallback;
    }
    return designed;
}

HBRUSH Resources::BrushFor(Color color) {
    // system colours have brushes of their own that follow the system's settings
    if (color & kSystemColor) return ::GetSysColorBrush(static_cast<int>(color & 0xFF));
    auto found = brushes_.find(color);
    if (found != brushes_.end()) return found->second;
    HBRUSH created = ::CreateSolidBrush(ColorRefOf(color));
    brushes_.emplace(color, created);
    return created;
}

HFONT Resources::StatusFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    const bool known = !statusFonts_.empty();
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return known ? statusFonts_.back() : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (known && std::memcmp(&metrics.lfStatusFont, &statusLogFont_, sizeof statusLogFont_) == 0)
        return statusFonts_.back();
    statusFonts_.push_back(::CreateFontIndirectA(&metrics.lfStatusFont));
    statusLogFont_ = metrics.lfStatusFont;
    return statusFonts_.back();
}

} // namespace components::win32
