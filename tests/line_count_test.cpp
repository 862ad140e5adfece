#include "conversion/log/line_count.h"

#include "platform/file/io_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands out `bytes` a few at a time, then fails as a damaged disk would.
class FailingSource : public conversion::ByteSource {
public:
    explicit FailingSource(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        if (bytes_.empty()) throw platform::IoError(platform::kGeneralIoError);
        std::size_t n = std::min({size, bytes_.size(), std::size_t{3}});
        bytes_.copy(buffer, n);
        bytes_.erase(0, n);
        return n;
    }

private:
    std::string bytes_;
};

TEST(LineCountTest, ReadErrorEndsTheCountWithWhatWasRead) {
    struct {
        std::string readBeforeTheError;
        std::uint64_t lines;
    } cases[] = {
        {"", 0},
        {"h\r\na\r\n", 2},
        {"h\r\na\r\nb", 3}, // the line the error cut counts
        {"h\ra\r", 2},
    };
    for (const auto& c : cases) {
        FailingSource source(c.readBeforeTheError);
        std::vector<std::uint64_t> reported;
        EXPECT_EQ(conversion::CountLines(source, [&](std::uint64_t n) { reported.push_back(n); }), c.lines)
            << c.readBeforeTheError;
        const std::uint64_t lastReported = reported.empty() ? 0 : reported.back();
        EXPECT_EQ(lastReported, c.readBeforeTheError.size()) << c.readBeforeTheError;
    }
}

#ifdef __linux__
TEST(LineCountTest, RealReadErrorIsNotReported) {
    // this process's memory opens as a file, and reading it from offset 0, which
    // no mapping covers, fails with EIO
    EXPECT_EQ(conversion::CountLogLines("/proc/self/mem"), 0u);
}
#endif

TEST(LineCountTest, OpenFailureIsReported) {
    const std::string path = "no such folder/log.csv";
    try {
        conversion::CountLogLines(path);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + path + "\". ", 0), 0u) << e.what();
    }
}

} // namespace
