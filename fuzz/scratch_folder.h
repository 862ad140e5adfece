/*
 * Gives a fuzz target a private folder under the system's temporary folder, created once, emptied
 * by Empty() before each input and removed with everything in it when the Folder is destroyed;
 * Write and Read move whole files as bytes.
 */
#pragma once

// A fuzz target's files on disk: a folder of the process's own, emptied before
// each input and removed at the end, and whole files written and read back.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_files {

class Folder {
public:
    // The name joins a steady-clock count with the attempt number, and create_directory returns
    // false for a name already there, so the loop tries further names until one is new.
    Folder() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (unsigned attempt = 0; path_.empty(); ++attempt) {
            const auto name = "trasolin-fuzz-" + std::to_string(stamp) + "-" + std::to_string(attempt);
            const auto path = std::filesystem::temp_directory_path() / name;
            if (std::filesystem::create_directory(path)) path_ = path;
            if (attempt == 1000) std::abort();
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Removes entries one at a time, without error_code, so a failure throws.
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove(entry.path());
    }
    std::string File(const char* name) const { return (path_ / name).string(); }
    // Sorted, so results do not depend on the order the directory iterator gives.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline void Write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Any failed open or short write aborts the run, as a mismatch does.
    if (!out) std::abort();
}

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace fuzz_files
