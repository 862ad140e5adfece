// Measures trasolin-convert on a folder of many logs, --jobs 2 against
// --jobs 1, in the same run: the median of paired runs, each going first in
// turn, with the page cache warm.
//
//   jobs_bench TRASOLIN_CONVERT FOLDER
//
// Prints the ratio of the wall times with its target; the CPU time, since
// much of a run's time may be waiting, for the disk or for a core that other
// work holds, which two jobs overlap; and the load average, which says how
// much other work there was.

#include "measure.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Seconds {
    double wall;
    double cpu; // user and system, of every thread
};

// Runs the converter with `jobs` on the folder, its report to /dev/null.
Seconds Run(const char* converter, const char* folder, const char* jobs) {
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {converter, "--jobs", jobs, folder};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    struct rusage usage {};
    if (::posix_spawn(&child, converter, &actions, nullptr, argv.data(), environ) != 0 ||
        ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s --jobs %s %s failed\n", converter, jobs, folder);
        std::exit(1);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

std::string LoadAverage() {
    double load[3] = {};
    if (::getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: jobs_bench TRASOLIN_CONVERT FOLDER\n");
        return 2;
    }
    const char* converter = argv[1];
    const char* folder = argv[2];
    const int pairs = 21;
    // warms the cache, and writes the tracks each later run replaces
    Run(converter, folder, "1");
    const std::string loadBefore = LoadAverage();
    std::vector<double> ratios, one, two, oneCpu, twoCpu;
    for (int i = 0; i < pairs; ++i) {
        Seconds a, b;
        if (i % 2 == 0) a = Run(converter, folder, "1"), b = Run(converter, folder, "2");
        else b = Run(converter, folder, "2"), a = Run(converter, folder, "1");
        one.push_back(a.wall);
        two.push_back(b.wall);
        oneCpu.push_back(a.cpu);
        twoCpu.push_back(b.cpu);
        ratios.push_back(b.wall / a.wall);
    }
    std::printf("folder: %s\n", folder);
    std::printf("--jobs 1: %.2f s, --jobs 2: %.2f s (medians; CPU time %.2f s and %.2f s)\n",
                bench::Median(one), bench::Median(two), bench::Median(oneCpu), bench::Median(twoCpu));
    std::printf("--jobs 2 over --jobs 1: %.2f  (target <= 0.65; median of %d pairs)\n", bench::Median(ratios),
                pairs);
    std::printf("load average: %s before, %s after\n", loadBefore.c_str(), LoadAverage().c_str());
    return 0;
}
