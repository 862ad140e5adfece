// What the application's error box shows for an error leaving a handler.

#include "platform/errors.h"
#include "platform/ui/components.h"
#include "platform/ui/headless/headless_backend.h"

#include <gtest/gtest.h>

namespace {

using components::headless::HeadlessBackend;

// A stop is added only when the last byte, read unsigned, sorts above '.' (0x2E). '/' (0x2F) gets
// one, while ')', a blank, '!', ',' and '-' sort below '.', and '.' itself is equal, so those
// messages stay as given.
TEST(ErrorBoxTest, AddsAFullStopAfterALetterDigitOrHigherByte) {
    struct Case {
        std::string message, shown;
    };
    const Case cases[] = {
        {"File not found", "File not found."},
        {"I/O error 32", "I/O error 32."},
        {"a/", "a/."},
        {"bez wpisów", "bez wpisów."}, // the last byte, of "ó", sorts above "." unsigned
        {"List index out of bounds (2)", "List index out of bounds (2)"},
        {"ends in a blank ", "ends in a blank "},
        {"Czekaj!", "Czekaj!"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"Done.", "Done."},
        {"", ""},
    };
    HeadlessBackend backend;
    components::Application application(backend);
    application.Title = "Trasolin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Handle takes the error leaving the lambda and records it as a box, with the
        // application's Title as its caption.
        application.Handle([&] { throw platform::Error(c.message); });
        ASSERT_FALSE(backend.ErrorBoxes().empty());
        EXPECT_EQ(backend.ErrorBoxes().back(), (HeadlessBackend::ErrorBox{c.shown, "Trasolin"}));
    }
    // There is one box per Handle call, none dropped or doubled across the loop.
    EXPECT_EQ(backend.ErrorBoxes().size(), std::size(cases));
}

TEST(ErrorBoxTest, MemoryThatRanOutAnywhereInACommandReadsOutOfMemory) {
    HeadlessBackend backend;
    components::Application application(backend);
    application.Title = "Trasolin";
    // A std::bad_alloc, not a platform::Error, still gets a box with fixed words that already end
    // in a stop.
    application.Handle([] { throw std::bad_alloc(); });
    EXPECT_EQ(backend.ErrorBoxes(), (std::vector<HeadlessBackend::ErrorBox>{{"Out of memory.", "Trasolin"}}));
}

} // namespace
