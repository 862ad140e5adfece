/*
 * Implements the file layer on POSIX. Each open refuses folders, and read-only files when writing,
 * then takes an open-file-description lock, shared for readers and exclusive for writers, so the
 * share rules hold between the program's own opens. Failed system calls become IoErrors with codes
 * mapped from errno by IoCodeFromErrno. ReplacementFile and ScratchFile first try a nameless
 * O_TMPFILE file in the target's folder, falling back on names from TemporaryNameFor; a
 * ReplacementFile is renamed over its target only in Commit().
 */
#include "platform/file/file.h"
#include "platform/file/errno_codes.h"
#include "platform/file/io_error.h"
#include "platform/file/temporary_name.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::intptr_t kClosed = -1;

// Splits ENOENT into two codes: for "/a/b/c.txt" it is file not found when "/a/b" is a folder,
// path not found otherwise; a bare name or an empty path counts as having its folder.
bool ParentFolderExists(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// `path` matters only for ENOENT; EAGAIN and EDEADLK, which come from locking, read as a sharing
// violation.
int IoCodeFromErrno(int error, const std::string& path) {
    switch (error) {
    case ENOENT: return ParentFolderExists(path) ? kFileNotFound : kPathNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
    case EAGAIN:
    case EDEADLK: return kSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EEXIST: return kFileExists;
    case ENAMETOOLONG: return kFilenameTooLong;
    case EINVAL: return kInvalidParameter;
    case ENOMEM: return kNotEnoughMemory;
    case EBADF: return kInvalidHandle;
    case EIO: return kGeneralIoError;
    default: return 31; // a device attached to the system is not functioning
    }
}

namespace {

[[noreturn]] void ThrowErrno(const std::string& path = {}) {
    int error = errno; // before anything else can change it
    throw IoError(IoCodeFromErrno(error, path));
}

// Windows' read-only attribute, which holds for every user: no write bit at all.
bool IsReadOnly(int fd) {
    struct stat st;
    // Only regular files are judged here, and the write bits of owner, group and others must all
    // be clear.
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool IsDirectory(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Takes the share lock over the whole file for this open, or fails with the
// sharing violation another open's lock gives.
void Lock(int fd, short type) {
    // Zero-initialised, so l_start and l_len are 0: a length of 0 locks from the start to any end,
    // bytes written later included.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait, and it fails on a conflicting lock from any open description, in
    // this process or another. On failure the descriptor is already closed here, so callers must
    // not close it again.
    if (::fcntl(fd, F_OFD_SETLK, &lock) == -1) {
        int error = errno;
        ::close(fd);
        throw IoError(error == EAGAIN || error == EACCES ? kSharingViolation : IoCodeFromErrno(error));
    }
}

[[noreturn]] void CloseAndThrow(int fd, int code) {
    ::close(fd);
    throw IoError(code);
}

// Loops over partial writes and retries EINTR; a write of 0 bytes is taken as a full disk, so the
// loop cannot spin.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno();
        }
        if (n == 0) throw IoError(kDiskFull);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// pwrite leaves the descriptor's position alone, so WriteAt does not move where Write goes on.
void WriteAllAt(int fd, std::uint64_t offset, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno();
        }
        if (n == 0) throw IoError(kDiskFull);
        data += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

// "." for a bare name and "/" for "/x", so O_TMPFILE opens the right folder.
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name of an open file in /proc, which links it back into a folder.
std::string ProcPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Open, check, then lock: the checks refuse a folder or a file with no write bits even where
// open(2) let the caller in. The 0666 mode is narrowed by the umask.
int OpenForWriting(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
    if (fd == -1) ThrowErrno(path);
    if (IsDirectory(fd) || IsReadOnly(fd)) CloseAndThrow(fd, kAccessDenied);
    Lock(fd, F_WRLCK);
    return fd;
}

} // namespace

InputFile::InputFile(const std::string& path) : handle_(kClosed) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd == -1) ThrowErrno(path);
    if (IsDirectory(fd)) CloseAndThrow(fd, kAccessDenied);
    Lock(fd, F_RDLCK);
    handle_ = fd;
}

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

// Retries only EINTR; 0 comes back only at end of file.
std::size_t InputFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowErrno();
    }
}

void InputFile::Close() noexcept {
    if (handle_ != kClosed) ::close(static_cast<int>(handle_));
    handle_ = kClosed;
}

// CreateNew adds O_EXCL, so an existing file fails with file exists; CreateOrReplace does not
// truncate at open time.
OutputFile::OutputFile(const std::string& path, Mode mode) : handle_(kClosed) {
    int fd = OpenForWriting(path, O_CREAT | (mode == Mode::CreateNew ? O_EXCL : 0));
    // truncated only now that the lock shows nobody else has it open
    if (mode == Mode::CreateOrReplace && ::ftruncate(fd, 0) == -1) {
        int error = errno;
        CloseAndThrow(fd, IoCodeFromErrno(error));
    }
    handle_ = fd;
}

OutputFile::OutputFile(OutputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (handle_ != kClosed) ::close(static_cast<int>(handle_));
        handle_ = other.handle_;
        other.handle_ = kClosed;
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (handle_ != kClosed) ::close(static_cast<int>(handle_));
}

void OutputFile::Write(const char* data, std::size_t size) {
    WriteAll(static_cast<int>(handle_), data, size);
}

// The handle is marked closed before close(2), so a throw leaves nothing for the destructor; EINTR
// is not reported.
void OutputFile::Close() {
    if (handle_ == kClosed) return;
    int fd = static_cast<int>(handle_);
    handle_ = kClosed;
    if (::close(fd) == -1 && errno != EINTR) ThrowErrno();
}

// `replacing_` is fixed here and decides whether SendToDisk starts writeback early. The nameless
// file is kept only if its /proc name can be stat'ed, which Commit() needs; otherwise a named file
// is made with O_EXCL, moving to another name only on file exists, up to 100 names.
ReplacementFile::ReplacementFile(const std::string& path) : path_(path), handle_(kClosed) {
    struct stat existing;
    replacing_ = ::stat(path.c_str(), &existing) == 0;
    int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd != -1) {
        // Commit() names it through /proc, which any user may
        struct stat st;
        if (::stat(ProcPathOf(fd).c_str(), &st) == 0) {
            handle_ = fd;
            return;
        }
        ::close(fd);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        // any other way than those of file systems without nameless files
        ThrowErrno(path);
    }
    for (unsigned attempt = 0;; ++attempt) {
        std::string name = TemporaryNameFor(path, static_cast<unsigned long>(::getpid()), attempt);
        try {
            handle_ = OpenForWriting(name, O_CREAT | O_EXCL);
            tempPath_ = std::move(name);
            return;
        } catch (const IoError& e) {
            if (e.code() != kFileExists || attempt == 99) throw;
        }
    }
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : path_(std::move(other.path_)),
      tempPath_(std::move(other.tempPath_)),
      handle_(other.handle_),
      deletedOnClose_(other.deletedOnClose_),
      replacing_(other.replacing_) {
    other.handle_ = kClosed;
    other.tempPath_.clear();
}

// A nameless file goes with its descriptor; a named one that was never committed is unlinked.
ReplacementFile::~ReplacementFile() {
    if (handle_ != kClosed) ::close(static_cast<int>(handle_));
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void ReplacementFile::Write(const char* data, std::size_t size) {
    WriteAll(static_cast<int>(handle_), data, size);
    SendToDisk();
}

void ReplacementFile::WriteAt(std::uint64_t offset, const char* data, std::size_t size) {
    WriteAllAt(static_cast<int>(handle_), offset, data, size);
    SendToDisk();
}

void ReplacementFile::SendToDisk() {
#if defined(SYNC_FILE_RANGE_WRITE)
    // Renaming a file over another sends its data to the disk first (ext4 and
    // btrfs do, lest a crash leave an empty file in its place), and Commit()
    // would wait for all of it: send each block now, while the caller goes on.
    // A file that replaces none the system writes out in its own time.
    if (replacing_) ::sync_file_range(static_cast<int>(handle_), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

// If the rename fails, tempPath_ stays set and the destructor unlinks the new file, leaving `path`
// as it was. Clearing tempPath_ after success stops the destructor from unlinking that name.
void ReplacementFile::Commit() {
    const int fd = static_cast<int>(handle_);
    // a nameless file gets a name beside `path` first: no rename can take it there
    // directly, and linkat will not replace a file
    const std::string procPath = ProcPathOf(fd);
    // Up to 100 names, moving on only when a name is taken.
    for (unsigned attempt = 0; tempPath_.empty(); ++attempt) {
        std::string name = TemporaryNameFor(path_, static_cast<unsigned long>(::getpid()), attempt);
        // through /proc; AT_EMPTY_PATH, which needs the right to look up any
        // file, should /proc have gone since
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0))
            tempPath_ = std::move(name);
        else if (errno != EEXIST || attempt == 99) ThrowErrno(path_);
    }
    // Marked closed first, so the destructor never closes this descriptor again, whatever close(2)
    // returns.
    handle_ = kClosed;
    if (::close(fd) == -1 && errno != EINTR) ThrowErrno();
    if (::rename(tempPath_.c_str(), path_.c_str()) == -1) ThrowErrno(path_);
    tempPath_.clear();
}

// Mode 0600 and no lock: no other open can reach the file. The fallback tries up to 1000 names,
// moving on only past names already taken.
ScratchFile::ScratchFile(const std::string& path) : handle_(kClosed) {
    int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd == -1 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowErrno(path);
    // where the file system has no nameless files, a name dropped at once
    for (unsigned attempt = 0; fd == -1; ++attempt) {
        const std::string name = TemporaryNameFor(path, static_cast<unsigned long>(::getpid()), attempt);
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd != -1) ::unlink(name.c_str());
        else if (errno != EEXIST || attempt == 999) ThrowErrno(path);
    }
    handle_ = fd;
}

// A constructed ScratchFile always holds a descriptor, since the constructor throws otherwise and
// copying is deleted.
ScratchFile::~ScratchFile() { ::close(static_cast<int>(handle_)); }

void ScratchFile::Write(const char* data, std::size_t size) {
    WriteAll(static_cast<int>(handle_), data, size);
}

void ScratchFile::WriteAt(std::uint64_t offset, const char* data, std::size_t size) {
    WriteAllAt(static_cast<int>(handle_), offset, data, size);
}

void ScratchFile::Rewind() {
    if (::lseek(static_cast<int>(handle_), 0, SEEK_SET) == -1) ThrowErrno();
}

std::size_t ScratchFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowErrno();
    }
}

// Loops over short reads at rising offsets; unlike Read, an early end of file is an error here.
void ScratchFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
        if (n == 0) throw IoError(kReadBeyondEnd); // the bytes were written: the file lost them
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno();
        }
        buffer += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

FileInfo InfoOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == -1) ThrowErrno(path);
    return {static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtime)};
}

// Opens without O_CREAT or O_TRUNC, so a missing file returns at once and an existing one is left
// unchanged; O_NONBLOCK keeps the open from waiting on a FIFO. The exclusive lock fails if any of
// our opens holds the file, and close drops it again.
void CheckWritable(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1) {
        if (errno == ENOENT) return;
        ThrowErrno(path);
    }
    if (IsDirectory(fd) || IsReadOnly(fd)) CloseAndThrow(fd, kAccessDenied);
    Lock(fd, F_WRLCK);
    ::close(fd);
}

// Maps a code back to an errno to borrow strerror's wording: both not-found codes use ENOENT,
// unknown codes read as EIO, and the sharing violation, with no errno of its own, gets fixed text.
std::string SystemErrorText(int code) {
    int error;
    switch (code) {
    case kFileNotFound:
    case kPathNotFound: error = ENOENT; break;
    case kTooManyOpenFiles: error = EMFILE; break;
    case kAccessDenied: error = EACCES; break;
    case kSharingViolation: return "The file is in use by another program";
    case kDiskFull: error = ENOSPC; break;
    case kFilenameTooLong: error = ENAMETOOLONG; break;
    case kNotEnoughMemory: error = ENOMEM; break;
    default: error = EIO; break;
    }
    return std::strerror(error);
}

} // namespace platform
