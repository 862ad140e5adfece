#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// The lines a job would print, in their order, each to standard output or to
// standard error.
struct JobReport {
    enum class Stream { Output, Error };
    struct Line {
        Stream stream;
        std::string text;
    };
    std::vector<Line> lines;
    std::exception_ptr failure; // what the job threw, if it did: its lines up to then are kept

    void Output(std::string text) { lines.push_back({Stream::Output, std::move(text)}); }
    void Error(std::string text) { lines.push_back({Stream::Error, std::move(text)}); }
};

struct Job {
    std::string key; // what it writes: jobs of the same key run one after the other, in their order
    std::function<void(JobReport&)> run;
};

// How many jobs to run at once unless told: one for each core, or one where
// their number is unknown.
unsigned DefaultJobLimit();

struct JobOptions {
    unsigned limit = DefaultJobLimit(); // the most jobs running at once; 0 is taken for 1
    // whether two keys are the same; == where none is given
    std::function<bool(const std::string&, const std::string&)> sameKey;
    // Called on RunJobs' caller's thread, one call at a time and never while
    // the other runs. `started`: job `index` of `count` has started, told
    // before its report. `reported`: job `index`'s report, in the jobs' order,
    // as soon as the job and every earlier one are done.
    std::function<void(std::size_t index, std::size_t count)> started;
    std::function<void(std::size_t index, JobReport& report)> reported;
};

// Runs the jobs, up to options.limit of them at once on threads of their own,
// each as early as the limit and its key let it; one that throws is done as
// well, and the others go on. Returns when every report has been handed to
// options.reported; where a hook throws, starts no more jobs and rethrows once
// the running ones are done.
void RunJobs(std::vector<Job> jobs, const JobOptions& options);

} // namespace tools
