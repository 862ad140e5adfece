// How the Win32 window draws its texts: every letter of a caption in a font
// that has it, at the window's designed size, and crisp at any screen scale.
// Run under Wine with Wine's own fonts, among them a bitmap "MS Sans Serif"
// without "ł", as a Western Windows has.

#include "ui/Unit1.h"

#include "platform/ui/win32/backend.h"
#include "win32_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HWND WindowOf(const components::Control* control) { return reinterpret_cast<HWND>(control->Handle()); }

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)); }

// The pixels `text` leaves when drawn in `font`, black on white.
std::vector<DWORD> Picture(HFONT font, const std::wstring& text) {
    constexpr int kSize = 32;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all{0, 0, kSize, kSize};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::TextOutW(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
    ::GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                              static_cast<const DWORD*>(bits) + kSize * kSize);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

TEXTMETRICW MetricsOf(HFONT font) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return metrics;
}

class Win32LookTest : public testing::Test {
protected:
    Win32LookTest() {
        components::TheApplication = &application_;
        application_.Initialize();
        application_.Title = "Trasolin";
        application_.CreateForm(Form1);
    }
    ~Win32LookTest() override {
        Form1.reset();
        components::TheApplication = nullptr;
    }

    components::win32::Win32Backend backend_;
    components::Application application_{backend_};
};

// Each letter beyond ASCII in a caption draws otherwise than a character no font
// has (which shows as the font's box or default character), and the font keeps
// the height and ascent of the window's designed font.
TEST_F(Win32LookTest, CaptionsShowEveryLetterAtTheDesignedSize) {
    LOGFONTA designed{};
    designed.lfHeight = -11;
    designed.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(designed.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    HFONT designedFont = ::CreateFontIndirectA(&designed);
    const TEXTMETRICW designedMetrics = MetricsOf(designedFont);

    const struct {
        const components::Control* control;
        std::wstring letters;
    } cases[] = {
        {Form1->CheckBox1, L"\u0142"}, // "Płasko"
        {Form1->Otworz_bt, L"\u00F3"}, // "&Otwórz"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->Name());
        HFONT font = FontOf(WindowOf(c.control));
        ASSERT_NE(font, nullptr);
        const std::vector<DWORD> missing = Picture(font, L"\uE000"); // a private code point
        for (wchar_t letter : c.letters) {
            const std::vector<DWORD> shown = Picture(font, std::wstring(1, letter));
            EXPECT_NE(shown, missing) << "U+" << std::hex << static_cast<int>(letter) << " shows as a box";
            EXPECT_NE(shown, Picture(font, L" "))
                << "U+" << std::hex << static_cast<int>(letter) << " is blank";
        }
        const TEXTMETRICW metrics = MetricsOf(font);
        EXPECT_EQ(metrics.tmHeight, designedMetrics.tmHeight);
        EXPECT_EQ(metrics.tmAscent, designedMetrics.tmAscent);
    }
    ::DeleteObject(designedFont);

    // the picture, once the window has painted
    const DWORD until = ::GetTickCount() + 300;
    MSG message;
    while (::GetTickCount() < until)
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
    win32_driver::Screenshot({WindowOf(Form1.get())}, TRASOLIN_SCREENSHOT_DIR "/win32-captions.png");
}

// At 125 to 200 % scale Windows stretches a program that does not scale itself
// as a bitmap, and its text goes blurred; GDI scaling draws the text at the
// larger size instead. It works only for a program that declares no DPI
// awareness, whose window keeps its 96-dot layout.
TEST(Win32ManifestTest, AsksForGdiScalingAndStaysDpiUnaware) {
    HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
    const std::string manifest(bytes, ::SizeofResource(nullptr, found));
    EXPECT_NE(
        manifest.find("<gdiScaling "
                      "xmlns=\"http://schemas.microsoft.com/SMI/2017/WindowsSettings\">true</gdiScaling>"),
        std::string::npos);
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos); // dpiAware and dpiAwareness alike
}

} // namespace
