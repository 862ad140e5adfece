// Measures the conversion against bounds taken in the same run:
// - a plain pass that reads the same log in 1 MiB blocks and counts its line
//   ends with memchr;
// - the I/O floor: the same reading, writing as many bytes as the track has to
//   a new file beside the log in step with it, then renaming that file over the
//   earlier track, which is the kernel's share of a conversion.
//
//   convert_bench TRASOLIN_CONVERT LOG [EARLIER_TRASOLIN_CONVERT]
//
// Prints the throughput of each, their ratios (medians of paired runs, warm
// cache), the converter's peak memory, what a ReportProgress call per line
// costs and, where valgrind is installed, the instructions per line. Given an
// earlier converter, it measures that one against the first in the same way.

#include "conversion/convert_log.h"
#include "measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBlock = 1 << 20;

double WallSeconds(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of a few runs: the machine's noise only ever adds time.
double BestSeconds(int runs, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) best = std::min(best, WallSeconds(work));
    return best;
}

[[noreturn]] void Fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

std::uint64_t CountLineEnds(const char* path) {
    int fd = ::open(path, O_RDONLY);
    if (fd < 0) Fail(path);
    std::vector<char> block(kBlock);
    std::uint64_t ends = 0;
    for (;;) {
        ssize_t n = ::read(fd, block.data(), block.size());
        if (n <= 0) break;
        const char* p = block.data();
        const char* end = p + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
            ++ends;
            ++p;
        }
    }
    ::close(fd);
    return ends;
}

// The I/O floor: reads the log as the bound does and writes `trackBytes` bytes,
// in step with the reading, to a new file that then replaces the track.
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

// Runs the converter on the log; returns the CPU seconds, user and system, it took.
double RunConverter(const char* converter, const char* log) {
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(converter, converter, log, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", converter);
        std::exit(1);
    }
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Ratios {
    double wall;
    double cpu;
};

// Medians of `pairs` paired runs of `first` and `second`, each going first in
// turn: second's time over first's. Each returns its CPU seconds.
Ratios PairedRatios(int pairs, const std::function<double()>& first,
                    const std::function<double()>& second) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < pairs; ++i) {
        double firstCpu = 0, secondCpu = 0;
        auto timeFirst = [&] { return WallSeconds([&] { firstCpu = first(); }); };
        auto timeSecond = [&] { return WallSeconds([&] { secondCpu = second(); }); };
        double a, b;
        if (i % 2 == 0) a = timeFirst(), b = timeSecond();
        else b = timeSecond(), a = timeFirst();
        wall.push_back(b / a);
        cpu.push_back(secondCpu / firstCpu);
    }
    return {bench::Median(wall), bench::Median(cpu)};
}

// Instructions the converter executes on the log, counted by callgrind; 0 when
// valgrind is not at hand.
double Instructions(const char* converter, const char* log) {
    char report[] = "/tmp/convert-bench-callgrind-XXXXXX";
    int fd = ::mkstemp(report);
    if (fd < 0) return 0;
    ::close(fd);
    const std::string command = std::string("valgrind --tool=callgrind --callgrind-out-file=/dev/null") +
                                " --log-file=" + report + " '" + converter + "' '" + log +
                                "' > /dev/null 2>&1";
    double instructions = 0;
    if (std::system(command.c_str()) == 0) {
        if (FILE* in = std::fopen(report, "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, in)) {
                if (const char* refs = std::strstr(line, "Collected :")) {
                    std::string digits;
                    for (const char* p = refs + 11; *p; ++p)
                        if (*p >= '0' && *p <= '9') digits += *p;
                    instructions = std::strtod(digits.c_str(), nullptr);
                }
            }
            std::fclose(in);
        }
    }
    std::remove(report);
    return instructions;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: convert_bench TRASOLIN_CONVERT LOG [EARLIER_TRASOLIN_CONVERT]\n");
        return 2;
    }
    const char* converter = argv[1];
    const char* log = argv[2];
    const char* earlier = argc == 4 ? argv[3] : nullptr;
    struct stat st;
    if (::stat(log, &st) != 0) Fail(log);
    const auto logBytes = static_cast<std::uint64_t>(st.st_size);
    const double megabytes = static_cast<double>(logBytes) / 1e6;
    const int runs = 7;
    const int pairs = 2 * runs + 1;

    std::uint64_t lines = CountLineEnds(log); // also warms the page cache
    RunConverter(converter, log);
    const std::string track = std::string(log, std::strlen(log) - 3) + "KML";
    if (::stat(track.c_str(), &st) != 0) Fail(track);
    const auto trackBytes = static_cast<std::uint64_t>(st.st_size);

    double bound = BestSeconds(runs, [&] { CountLineEnds(log); });
    double floor = BestSeconds(runs, [&] { IoFloor(log, logBytes, track, trackBytes); });
    double convert = BestSeconds(runs, [&] { RunConverter(converter, log); });
    // bound, floor and converter pair by pair; CPU time is what else runs on the
    // machine disturbs far less than the wall clock
    const Ratios toBound = PairedRatios(
        pairs, [&] { return RunConverter(converter, log); },
        [&] { return bench::CpuSeconds([&] { CountLineEnds(log); }); });
    const Ratios toFloor = PairedRatios(
        pairs, [&] { return bench::CpuSeconds([&] { IoFloor(log, logBytes, track, trackBytes); }); },
        [&] { return RunConverter(converter, log); });
    struct rusage usage;
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const double peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;

    conversion::ConvertOptions options{log, true};
    std::uint64_t sink = 0;
    const Ratios progress = PairedRatios(
        pairs, [&] { return bench::CpuSeconds([&] { conversion::ConvertLog(options); }); },
        [&] {
            return bench::CpuSeconds([&] {
                conversion::ConvertLog(options, [&](std::uint64_t n) { sink += n; });
            });
        });

    std::printf("log: %s, %.1f MB, %llu lines\n", log, megabytes,
                static_cast<unsigned long long>(lines));
    std::printf("bound (1 MiB reads + memchr):  %8.1f MB/s\n", megabytes / bound);
    std::printf("I/O floor (+ track, rename):   %8.1f MB/s\n", megabytes / floor);
    std::printf("trasolin-convert:              %8.1f MB/s\n", megabytes / convert);
    std::printf("ratio to bound:                %8.2f  (target >= 0.40; median of %d pairs, "
                "%.2f in CPU time)\n", toBound.wall, pairs, toBound.cpu);
    std::printf("time over the I/O floor's:     %8.2f  (target <= 1.25; median of %d pairs, "
                "%.2f in CPU time)\n", toFloor.wall, pairs, toFloor.cpu);
    if (earlier) {
        const Ratios toEarlier = PairedRatios(
            pairs, [&] { return RunConverter(earlier, log); },
            [&] { return RunConverter(converter, log); });
        std::printf("time over the earlier one's:   %8.2f  (target <= 1.00; median of %d pairs, "
                    "%.2f in CPU time)\n", toEarlier.wall, pairs, toEarlier.cpu);
    }
    std::printf("peak memory of the converter:  %8.1f MB  (target < 16)\n", peakMegabytes);
    std::printf("ReportProgress per line costs: %+7.1f %%  (target < 5; CPU, median of pairs) [%llu]\n",
                (progress.cpu - 1.0) * 100.0, static_cast<unsigned long long>(sink % 10));
    const double perLine = static_cast<double>(lines ? lines : 1);
    if (double instructions = Instructions(converter, log); instructions > 0) {
        std::printf("instructions per line:         %8.0f  (callgrind)", instructions / perLine);
        if (earlier) std::printf(", the earlier one %.0f", Instructions(earlier, log) / perLine);
        std::printf("\n");
    } else {
        std::printf("instructions per line:         (valgrind is not installed)\n");
    }
    return 0;
}
