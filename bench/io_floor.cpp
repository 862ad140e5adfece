// The I/O floor of a conversion, the kernel's share of its work: reads the log
// in 1 MiB blocks counting its line ends, writes as many bytes as its track has
// to a new file beside it in step with the reading, then renames that file over
// the track.
//
//   io_floor LOG TRACK TRACK_BYTES

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 20;

[[noreturn]] void Fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

std::uint64_t IoFloor(const char* log, std::uint64_t logBytes, const std::string& track,
                      std::uint64_t trackBytes) {
    const std::string temporary = track + ".floor";
    int in = ::open(log, O_RDONLY);
    int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) Fail("I/O floor");
    std::vector<char> block(kBlock);
    const std::vector<char> zeros(256 * 1024); // the size of the track writer's buffer
    std::uint64_t ends = 0, read = 0, written = 0;
    auto writeUpTo = [&](std::uint64_t target) {
        while (written + zeros.size() <= target || (target == trackBytes && written < target)) {
            std::size_t n = std::min<std::uint64_t>(zeros.size(), target - written);
            if (::write(out, zeros.data(), n) != static_cast<ssize_t>(n)) Fail(temporary);
            written += n;
        }
    };
    for (;;) {
        ssize_t n = ::read(in, block.data(), block.size());
        if (n <= 0) break;
        read += static_cast<std::uint64_t>(n);
        const char* p = block.data();
        const char* end = p + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
            ++ends;
            ++p;
        }
        writeUpTo(trackBytes * read / logBytes);
    }
    writeUpTo(trackBytes);
    ::close(in);
    if (::close(out) != 0 || std::rename(temporary.c_str(), track.c_str()) != 0) Fail(track);
    return ends;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: io_floor LOG TRACK TRACK_BYTES\n");
        return 2;
    }
    struct stat st;
    if (::stat(argv[1], &st) != 0) Fail(argv[1]);
    const std::uint64_t ends = IoFloor(argv[1], static_cast<std::uint64_t>(st.st_size), argv[2],
                                       std::strtoull(argv[3], nullptr, 10));
    std::printf("%llu\n", static_cast<unsigned long long>(ends));
    return 0;
}
