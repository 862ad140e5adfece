// Measures trasolin-convert on a folder of many logs, --jobs 2 against
// --jobs 1, in the same run: the median of paired runs, each going first in
// turn, with the page cache warm.
//
//   jobs_bench TRASOLIN_CONVERT FOLDER
//
// Prints the ratio of the wall times with its target, and the load average,
// since other work on the machine takes from the second job's core.

#include "measure.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs the converter with `jobs` on the folder, its report to /dev/null;
// returns the wall seconds it took.
double RunSeconds(const char* converter, const char* folder, const char* jobs) {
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
    if (::posix_spawn(&child, converter, &actions, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s --jobs %s %s failed\n", converter, jobs, folder);
        std::exit(1);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    RunSeconds(converter, folder, "1");
    const std::string loadBefore = LoadAverage();
    std::vector<double> ratios, one, two;
    for (int i = 0; i < pairs; ++i) {
        double a, b;
        if (i % 2 == 0) a = RunSeconds(converter, folder, "1"), b = RunSeconds(converter, folder, "2");
        else b = RunSeconds(converter, folder, "2"), a = RunSeconds(converter, folder, "1");
        one.push_back(a);
        two.push_back(b);
        ratios.push_back(b / a);
    }
    std::printf("folder: %s\n", folder);
    std::printf("--jobs 1: %.2f s, --jobs 2: %.2f s (medians)\n", bench::Median(one), bench::Median(two));
    std::printf("--jobs 2 over --jobs 1: %.2f  (target <= 0.65; median of %d pairs)\n", bench::Median(ratios),
                pairs);
    std::printf("load average: %s before, %s after\n", loadBefore.c_str(), LoadAverage().c_str());
    return 0;
}
