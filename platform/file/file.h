#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Files with Windows share rules on every platform. Paths are byte strings in the
// system's code page, passed to the system unconverted. Every failure throws
// platform::IoError with a Windows-numbered code.
//
// Share rules: a reader lets other readers in and keeps writers out; a writer lets
// readers in and keeps other writers out. So a file open for reading cannot be
// opened for writing, and a file open for writing cannot be opened for reading,
// both failing with a sharing violation (32). On Windows these are the system's
// share modes. On POSIX they hold between our own opens, in this process and in
// other running instances of the program: a reader holds a shared and a writer an
// exclusive open-file-description lock over the whole file.

namespace platform {

class InputFile {
public:
    explicit InputFile(const std::string& path);
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    ~InputFile();

    // Reads up to `size` bytes; returns how many, 0 only at the end of the file.
    std::size_t Read(char* buffer, std::size_t size);
    void Close() noexcept;

private:
    std::intptr_t handle_;
};

class OutputFile {
public:
    enum class Mode { CreateOrReplace, CreateNew };

    OutputFile(const std::string& path, Mode mode);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    // Closes without reporting: call Close() to learn whether the data reached the file.
    ~OutputFile();

    // Writes all of `size` bytes or throws.
    void Write(const char* data, std::size_t size);
    void Close();

private:
    std::intptr_t handle_;
};

// A new file that takes the place of `path` only on Commit(), so that a run that
// stops, however it stops, leaves a file there as it was and nothing beside it.
// Until then it has no name where the system allows (Linux's O_TMPFILE), or is
// marked for the system to delete when its handle closes, with the process if
// need be (Windows); elsewhere it has a name of its own beside `path`
// (TemporaryNameFor) and is removed when dropped, which only a killed process
// leaves undone. Others may read it while it is written, as an OutputFile.
class ReplacementFile {
public:
    // Fails as creating a file in `path`'s folder would.
    explicit ReplacementFile(const std::string& path);
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    // Without Commit(), removes the new file.
    ~ReplacementFile();

    // Writes all of `size` bytes or throws.
    void Write(const char* data, std::size_t size);
    // The same at `offset` from the file's start, for a file written in parts
    // side by side; a gap it leaves is filled by later writes.
    void WriteAt(std::uint64_t offset, const char* data, std::size_t size);
    // Closes the file and puts it in `path`'s place, replacing a file there.
    void Commit();

private:
    void SendToDisk();

    std::string path_;
    std::string tempPath_; // the new file's own name while it has one
    std::intptr_t handle_;
    bool deletedOnClose_ = false;
    bool replacing_ = false; // a file stood at `path` when this one was made
};

// A file for a run's own use while it runs, beside `path`, read back once
// written. It has no name where the system allows (Linux's O_TMPFILE), or loses
// it as soon as it is open (POSIX), or is deleted by the system when its handle
// closes, with the process if need be (Windows): a run that stops, even a killed
// one, leaves nothing of it.
class ScratchFile {
public:
    // Fails as creating a file in `path`'s folder would.
    explicit ScratchFile(const std::string& path);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // Writes all of `size` bytes or throws.
    void Write(const char* data, std::size_t size);
    // The same at `offset` from the file's start (see ReplacementFile::WriteAt).
    void WriteAt(std::uint64_t offset, const char* data, std::size_t size);
    // Goes back to the start, to read what was written.
    void Rewind();
    // Reads up to `size` bytes; returns how many, 0 only at the end.
    std::size_t Read(char* buffer, std::size_t size);
    // Reads all of `size` bytes at `offset` from the file's start, which were
    // written, or throws.
    void ReadAt(std::uint64_t offset, char* buffer, std::size_t size);

private:
    std::intptr_t handle_;
};

// Throws the IoError that replacing the existing file `path` by a
// ReplacementFile would give, leaving the file as it is: held open (32),
// read-only (5). On Windows held means open in any program, whatever it shares,
// since the rename needs DELETE access and fails on a file held open. On POSIX a
// rename replaces a file whoever has it open: held means held by one of our own
// opens, whose locks refuse a writer, as for opening it. A path naming no file
// passes.
void CheckWritable(const std::string& path);

// What the system knows of a file without opening it.
struct FileInfo {
    std::uint64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970-01-01 UTC
};
FileInfo InfoOf(const std::string& path);

// The system's own wording of an error code, as used in "Cannot open file" messages.
std::string SystemErrorText(int code);

} // namespace platform
