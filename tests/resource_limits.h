#pragma once

// Limits the test process puts on itself to make the system refuse for real:
// a full disk, no file handle left. Each is lifted when it goes.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class ResourceLimit {
public:
    ResourceLimit(int resource, rlim_t soft) : resource_(resource) {
        getrlimit(resource_, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = soft;
        setrlimit(resource_, &limit);
    }
    ~ResourceLimit() { setrlimit(resource_, &saved_); }
    ResourceLimit(const ResourceLimit&) = delete;
    ResourceLimit& operator=(const ResourceLimit&) = delete;

private:
    int resource_;
    rlimit saved_{};
};

// Writes past `bytes` into any file fail with EFBIG, as a full disk fails them.
// SIGXFSZ is ignored meanwhile, so that the write returns the error instead of
// the signal ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
        : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)), limit_(RLIMIT_FSIZE, bytes) {}
    ~FileSizeLimit() { std::signal(SIGXFSZ, oldHandler_); }

private:
    void (*oldHandler_)(int);
    ResourceLimit limit_;
};

// Files opened from now on get handles below the lowest free one plus `count`:
// with the handles above it taken, as usual, `count` more files open and the
// next one fails with EMFILE.
class OpenFileLimit {
public:
    explicit OpenFileLimit(int count)
        : limit_(RLIMIT_NOFILE, static_cast<rlim_t>(LowestFreeHandle() + count)) {}

private:
    static int LowestFreeHandle() {
        int fd = open("/dev/null", O_RDONLY | O_CLOEXEC); // the system gives the lowest
        close(fd);
        return fd;
    }
    ResourceLimit limit_;
};

// No more than `room` bytes of address space beyond what the process holds now,
// so that allocations past it fail as when memory runs out.
class AddressSpaceRoom {
public:
    explicit AddressSpaceRoom(std::uint64_t room) : limit_(RLIMIT_AS, static_cast<rlim_t>(Held() + room)) {}

private:
    static std::uint64_t Held() {
        std::uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    }
    ResourceLimit limit_;
};

// Runs `work` in a child process, whose limits and faults go with it, and returns
// the text it answered; a child that died is a test failure.
inline std::string AnswerOfChildProcess(const std::function<std::string()>& work) {
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe to a child process";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const std::string answer = work();
        (void)!write(out[1], answer.data(), answer.size());
        _exit(0);
    }
    close(out[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child process died";
    return answer;
}

} // namespace testing_support
