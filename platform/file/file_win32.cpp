#include "platform/file/file.h"
#include "platform/file/io_error.h"
#include "platform/file/temporary_name.h"

#include <windows.h>

namespace platform {
namespace {

const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

[[noreturn]] void ThrowLastError() {
    DWORD error = ::GetLastError(); // before anything else can change it
    throw IoError(static_cast<int>(error));
}

// Windows refuses to open a read-only file for writing (5). Wine run by root
// would not, root passing every permission check, and would truncate the file;
// asking for the attribute first makes both refuse alike.
void RefuseReadOnly(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw IoError(kAccessDenied);
}

std::intptr_t Open(const std::string& path, DWORD access, DWORD disposition, DWORD flags) {
    if (access & GENERIC_WRITE) RefuseReadOnly(path);
    HANDLE h = ::CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) ThrowLastError();
    return reinterpret_cast<std::intptr_t>(h);
}

void WriteAll(HANDLE h, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(h, data, chunk, &written, nullptr)) ThrowLastError();
        if (written == 0) throw IoError(kDiskFull);
        data += written;
        size -= written;
    }
}

// Where a read or write at `offset` from the file's start goes.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

void WriteAllAt(HANDLE h, std::uint64_t offset, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        OVERLAPPED at = At(offset);
        if (!::WriteFile(h, data, chunk, &written, &at)) ThrowLastError();
        if (written == 0) throw IoError(kDiskFull);
        data += written;
        offset += written;
        size -= written;
    }
}

// Marks the file for the system to delete when its last handle closes, or clears
// the mark; false where the file system does not take it.
bool MarkForDeletion(HANDLE h, bool deleted) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleted)};
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

} // namespace

InputFile::InputFile(const std::string& path)
    : handle_(Open(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN)) {}

InputFile::InputFile(InputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

InputFile::~InputFile() { Close(); }

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(AsHandle(handle_), buffer, chunk, &got, nullptr)) ThrowLastError();
    return got;
}

void InputFile::Close() noexcept {
    if (handle_ != kClosed) ::CloseHandle(AsHandle(handle_));
    handle_ = kClosed;
}

OutputFile::OutputFile(const std::string& path, Mode mode)
    : handle_(Open(path, GENERIC_WRITE, mode == Mode::CreateNew ? CREATE_NEW : CREATE_ALWAYS,
                   FILE_ATTRIBUTE_NORMAL)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != kClosed) ::CloseHandle(AsHandle(handle_));
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (handle_ != kClosed) ::CloseHandle(AsHandle(handle_));
}

void OutputFile::Write(const char* data, std::size_t size) { WriteAll(AsHandle(handle_), data, size); }

void OutputFile::Close() {
    if (handle_ == kClosed) return;
    HANDLE h = AsHandle(handle_);
    handle_ = kClosed;
    if (!::CloseHandle(h)) ThrowLastError();
}

ReplacementFile::ReplacementFile(const std::string& path) : path_(path), handle_(kClosed) {
    for (unsigned attempt = 0;; ++attempt) {
        std::string name = TemporaryNameFor(path, ::GetCurrentProcessId(), attempt);
        // DELETE for the mark and the rename; others may read it, and rename it
        // as MoveFileEx does, which opens it for deletion
        HANDLE h = ::CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            tempPath_ = std::move(name);
            break;
        }
        const DWORD error = ::GetLastError();
        // a file of that name, perhaps one that the system is deleting (5)
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED) || attempt == 99)
            throw IoError(static_cast<int>(error));
    }
    deletedOnClose_ = MarkForDeletion(AsHandle(handle_), true);
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : path_(std::move(other.path_)),
      tempPath_(std::move(other.tempPath_)),
      handle_(other.handle_),
      deletedOnClose_(other.deletedOnClose_) {
    other.handle_ = kClosed;
    other.tempPath_.clear();
}

ReplacementFile::~ReplacementFile() {
    if (handle_ == kClosed) return;
    // marked again if Commit() cleared the mark and then failed
    const bool deleted = deletedOnClose_ && MarkForDeletion(AsHandle(handle_), true);
    ::CloseHandle(AsHandle(handle_));
    if (!deleted) ::DeleteFileA(tempPath_.c_str());
}

void ReplacementFile::Write(const char* data, std::size_t size) { WriteAll(AsHandle(handle_), data, size); }

void ReplacementFile::WriteAt(std::uint64_t offset, const char* data, std::size_t size) {
    WriteAllAt(AsHandle(handle_), offset, data, size);
}

void ReplacementFile::Commit() {
    HANDLE h = AsHandle(handle_);
    // unmarked first, or the track it becomes would go when its handle closes
    if (deletedOnClose_ && !MarkForDeletion(h, false)) ThrowLastError();
    if (!::MoveFileExA(tempPath_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) ThrowLastError();
    handle_ = kClosed;
    tempPath_.clear();
    if (!::CloseHandle(h)) ThrowLastError();
}

ScratchFile::ScratchFile(const std::string& path) : handle_(kClosed) {
    for (unsigned attempt = 0;; ++attempt) {
        const std::string name = TemporaryNameFor(path, ::GetCurrentProcessId(), attempt);
        HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(h);
            return;
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED) || attempt == 999)
            throw IoError(static_cast<int>(error));
    }
}

ScratchFile::~ScratchFile() { ::CloseHandle(AsHandle(handle_)); }

void ScratchFile::Write(const char* data, std::size_t size) { WriteAll(AsHandle(handle_), data, size); }

void ScratchFile::WriteAt(std::uint64_t offset, const char* data, std::size_t size) {
    WriteAllAt(AsHandle(handle_), offset, data, size);
}

void ScratchFile::Rewind() {
    if (::SetFilePointer(AsHandle(handle_), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        ThrowLastError();
}

std::size_t ScratchFile::Read(char* buffer, std::size_t size) {
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(AsHandle(handle_), buffer, chunk, &got, nullptr)) ThrowLastError();
    return got;
}

void ScratchFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD got = 0;
        OVERLAPPED at = At(offset);
        if (!::ReadFile(AsHandle(handle_), buffer, chunk, &got, &at)) ThrowLastError();
        if (got == 0) throw IoError(kReadBeyondEnd); // the bytes were written: the file lost them
        buffer += got;
        offset += got;
        size -= got;
    }
}

FileInfo InfoOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) ThrowLastError();
    const std::uint64_t ticks =
        (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    const std::uint64_t size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    // 100 ns ticks since 1601-01-01
    return {size, static_cast<std::int64_t>(ticks / 10000000) - 11644473600};
}

void CheckWritable(const std::string& path) {
    RefuseReadOnly(path);
    // The rename that replaces the file needs DELETE access to it, and fails
    // while another program holds it open whatever that program shares (5): a
    // viewer sharing reading and writing, or deletion too. Asking for DELETE and
    // sharing nothing meets every such holder now, as a sharing violation.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return;
        throw IoError(static_cast<int>(error));
    }
    ::CloseHandle(h);
}

std::string SystemErrorText(int code) {
    char* text = nullptr;
    DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length ? std::string(text, length) : "Error " + std::to_string(code);
    if (text) ::LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    return result;
}

} // namespace platform
