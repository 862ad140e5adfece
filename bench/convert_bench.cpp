// Measures the conversion against bounds taken in the same run:
// - a plain pass that reads the same log in 1 MiB blocks and counts its line
//   ends with memchr;
// - the I/O floor (io_floor, a program of its own like the converter): the same
//   reading, writing as many bytes as the track has to a new file beside the log
//   in step with it, then renaming that file over the earlier track, which is
//   the kernel's share of a conversion;
// - for --timed, --format gpx, --color-by altitude and --flights --color-by
//   climb --timed, the same I/O floor for the size of their own outputs;
// - for the log cut at TABs and at commas, the semicolon log's time.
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

// The largest peak memory of the converter's runs, in KiB.
long converterPeakKiB = 0;

// Runs a program with its arguments; returns the CPU seconds, user and system,
// it took. `peakKiB`, when given, grows to the run's peak memory.
double RunProgram(const std::vector<std::string>& command, long* peakKiB = nullptr) {
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        std::exit(1);
    }
    if (peakKiB) *peakKiB = std::max(*peakKiB, usage.ru_maxrss);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double RunConverter(const char* converter, const char* log) {
    return RunProgram({converter, log}, &converterPeakKiB);
}

// The converter with options before the log; its peak memory goes to `peakKiB`.
double RunConverterWith(const char* converter, const std::vector<std::string>& options, const char* log,
                        long* peakKiB) {
    std::vector<std::string> command = {converter};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(log);
    return RunProgram(command, peakKiB);
}

// The I/O floor is a program of its own, as the converter is: io_floor beside
// this benchmark.
std::string IoFloorProgram() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) Fail("/proc/self/exe");
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "io_floor";
}

struct Ratios {
    double wall;
    double cpu;
};

// Medians of `pairs` paired runs of `first` and `second`, each going first in
// turn: second's time over first's. Each returns its CPU seconds.
Ratios PairedRatios(int pairs, const std::function<double()>& first, const std::function<double()>& second) {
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

// A copy of `log` beside it with every ";" turned into `separator`; its path.
std::string CutAt(const char* log, char separator) {
    const std::string path =
        std::string(log, std::strlen(log) - 4) + (separator == ',' ? "-comma" : "-tab") + ".csv";
    FILE* in = std::fopen(log, "rb");
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!in || !out) Fail(path);
    std::vector<char> block(kBlock);
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), in)) > 0;) {
        std::replace(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n), ';', separator);
        if (std::fwrite(block.data(), 1, n, out) != n) Fail(path);
    }
    std::fclose(in);
    if (std::fclose(out) != 0) Fail(path);
    return path;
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
    const std::vector<std::string> ioFloor = {IoFloorProgram(), log, track, std::to_string(trackBytes)};
    double floor = BestSeconds(runs, [&] { RunProgram(ioFloor); });
    double convert = BestSeconds(runs, [&] { RunConverter(converter, log); });
    // bound, floor and converter pair by pair; CPU time is what else runs on the
    // machine disturbs far less than the wall clock
    const Ratios toBound = PairedRatios(
        pairs, [&] { return RunConverter(converter, log); },
        [&] { return bench::CpuSeconds([&] { CountLineEnds(log); }); });
    const Ratios toFloor = PairedRatios(
        pairs, [&] { return RunProgram(ioFloor); }, [&] { return RunConverter(converter, log); });
    const double peakMegabytes = static_cast<double>(converterPeakKiB) / 1024.0;

    conversion::ConvertOptions options{log, true};
    std::uint64_t sink = 0;
    const Ratios progress = PairedRatios(
        pairs, [&] { return bench::CpuSeconds([&] { conversion::ConvertLog(options); }); },
        [&] {
            return bench::CpuSeconds(
                [&] { conversion::ConvertLog(options, [&](std::uint64_t n) { sink += n; }); });
        });

    std::printf("log: %s, %.1f MB, %llu lines\n", log, megabytes, static_cast<unsigned long long>(lines));
    std::printf("bound (1 MiB reads + memchr):  %8.1f MB/s\n", megabytes / bound);
    std::printf("I/O floor (+ track, rename):   %8.1f MB/s\n", megabytes / floor);
    std::printf("trasolin-convert:              %8.1f MB/s\n", megabytes / convert);
    std::printf("ratio to bound:                %8.2f  (median of %d pairs, %.2f in CPU time)\n",
                toBound.wall, pairs, toBound.cpu);
    std::printf(
        "time over the I/O floor's:     %8.2f  (target <= 1.25; median of %d pairs, "
        "%.2f in CPU time)\n",
        toFloor.wall, pairs, toFloor.cpu);
    if (earlier) {
        const Ratios toEarlier = PairedRatios(
            pairs, [&] { return RunConverter(earlier, log); }, [&] { return RunConverter(converter, log); });
        std::printf(
            "time over the earlier one's:   %8.2f  (target <= 1.03; median of %d pairs, "
            "%.2f in CPU time)\n",
            toEarlier.wall, pairs, toEarlier.cpu);
    }
    std::printf("peak memory of the converter:  %8.1f MB  (target < 16)\n", peakMegabytes);
    std::printf("ReportProgress per line costs: %+7.1f %%  (target < 5; CPU, median of pairs) [%llu]\n",
                (progress.cpu - 1.0) * 100.0, static_cast<unsigned long long>(sink % 10));
    // the other outputs, each over the I/O floor of its own size
    struct Output {
        std::vector<std::string> options;
        const char* extension;
        double target;
        bool older = true; // an earlier converter writes it too
    };
    for (const Output& output :
         {Output{{"--timed"}, "KML", 2.0}, Output{{"--format", "gpx"}, "GPX", 1.5},
          Output{{"--color-by", "altitude"}, "KML", 1.5, false},
          Output{{"--flights", "--color-by", "climb", "--timed"}, "KML", 2.0, false}}) {
        long peakKiB = 0;
        RunConverterWith(converter, output.options, log, &peakKiB);
        const std::string path = std::string(log, std::strlen(log) - 3) + output.extension;
        if (::stat(path.c_str(), &st) != 0) Fail(path);
        const std::vector<std::string> outputFloor = {IoFloorProgram(), log, path,
                                                      std::to_string(st.st_size)};
        const Ratios ratios = PairedRatios(
            pairs, [&] { return RunProgram(outputFloor); },
            [&] { return RunConverterWith(converter, output.options, log, &peakKiB); });
        std::string name;
        for (const std::string& option : output.options) name += (name.empty() ? "" : " ") + option;
        std::printf(
            "%-14s time over its floor's: %5.2f  (target <= %.2f; %.1f MB out; median of %d pairs, "
            "%.2f in CPU time; peak memory %.1f MB)\n",
            name.c_str(), ratios.wall, output.target, static_cast<double>(st.st_size) / 1e6, pairs,
            ratios.cpu, peakKiB / 1024.0);
        if (earlier && output.older) {
            long earlierPeakKiB = 0;
            const Ratios toEarlier = PairedRatios(
                pairs, [&] { return RunConverterWith(earlier, output.options, log, &earlierPeakKiB); },
                [&] { return RunConverterWith(converter, output.options, log, &peakKiB); });
            std::printf(
                "%-14s time over the earlier one's: %5.2f  (target <= 1.03; median of %d pairs, %.2f in CPU "
                "time; its peak memory %.1f MB)\n",
                name.c_str(), toEarlier.wall, pairs, toEarlier.cpu, earlierPeakKiB / 1024.0);
        }
    }
    // the same log cut at TABs and at commas, against the semicolon log's time
    for (const char separator : {'\t', ','}) {
        const std::string cut = CutAt(log, separator);
        const Ratios ratios = PairedRatios(
            pairs, [&] { return RunConverter(converter, log); },
            [&] { return RunConverter(converter, cut.c_str()); });
        std::printf(
            "log cut at %-5s time over the ; log's: %5.2f  (target <= 2.00; median of %d pairs, "
            "%.2f in CPU time)\n",
            separator == ',' ? "\",\"" : "TABs", ratios.wall, pairs, ratios.cpu);
        std::remove(cut.c_str());
        std::remove((cut.substr(0, cut.size() - 3) + "KML").c_str());
    }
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
