// Reading and atomic writing through the POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "document/file_io.h"
#include "document/number_text.h"

namespace zarn {

namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

Status FailWith(int errorNumber) {
    return Status::Fail(FileErrorMessage(errorNumber));
}

}  // namespace

Status ReadFileBytes(const std::string& path, std::size_t maxBytes,
                     std::vector<std::uint8_t>& out) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) return FailWith(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return FailWith(errno);
    if (S_ISDIR(st.st_mode)) return Status::Fail(kFolderNotAFile);
    // A pipe or a device would block or never end; the check is made on the file opened, which
    // the non-blocking open above reached without waiting for a writer.
    if (!S_ISREG(st.st_mode)) return Status::Fail(kNotARegularFile);

    // Room for the file as it stands and one byte more, grown if it grows while read: a buffer of
    // the largest size allowed would be cleared in full for every small diagram.
    out.clear();
    out.resize(InitialRoom(static_cast<std::uint64_t>(st.st_size), maxBytes));
    std::size_t got = 0;
    while (got < maxBytes) {
        if (got == out.size()) out.resize(GrownRoom(out.size(), maxBytes));
        const ssize_t n = ::read(fd.Get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FailWith(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return Status::Ok();
}

namespace {

bool InSystemFolder(const std::string& path) {
    return path.starts_with("/dev/") || path.starts_with("/proc/") || path == "/dev" ||
           path == "/proc";
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the folder that holds `path`, its links and relative names resolved, is a system one: a
// link to /proc/self/fd, say, makes ".../lien/1" the process's own standard output.
bool InSystemFolderReally(const std::string& path) {
    char* folder = ::realpath(FolderOf(path).c_str(), nullptr);
    if (folder == nullptr) return false;
    const bool system = InSystemFolder(folder);
    std::free(folder);
    return system;
}

// Follows symbolic links from `path` to the name that is to be replaced or created: the link's
// target is written and the link kept, even when the target does not exist yet.
Status FollowLinks(const std::string& path, std::string& target) {
    // The system's own limit on links followed in one name.
    constexpr int kMaxLinks = 40;
    target = path;
    for (int hops = 0;; ++hops) {
        // The process's own streams, terminals and pipes are reached through these: /dev/stdout
        // leads to whatever the shell redirected, which a rename would replace.
        if (InSystemFolder(target) || InSystemFolderReally(target))
            return Status::Fail(kNotARegularFile);
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? Status::Ok() : FailWith(errno);
        if (!S_ISLNK(st.st_mode)) return Status::Ok();
        if (hops == kMaxLinks) return FailWith(ELOOP);
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) return FailWith(errno);
        if (static_cast<std::size_t>(n) >= link.size()) return FailWith(ENAMETOOLONG);
        link.resize(static_cast<std::size_t>(n));
        const auto slash = target.find_last_of('/');
        target = link.front() == '/' || slash == std::string::npos
                     ? link
                     : target.substr(0, slash + 1) + link;
    }
}

// A hidden name for a temporary file in `folder`, short so that a target name at the length limit
// still has room for it.
std::string TemporaryName(const std::string& folder, std::random_device& random) {
    return folder + "/" + TemporaryNamePart(random());
}

// Set by the tests to have every temporary file named, as where the file system has no nameless
// ones.
std::atomic<bool> namedTemporaries{false};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a temporary file left by a killed save looks like: a regular file of this user's with no
// other name (removing a name that a file shares with another would take nothing back).
bool LooksLeftBehind(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// Removes the temporary file `name` of `folder` if no save holds it: its lock is taken, which a
// save holds from the file's creation to its end, and only then is the name removed, after
// checking that it is still the file locked. The file is opened without following a link nor
// waiting on a pipe, and only once its kind and owner say it is a regular file of the user's.
void RemoveIfLeftBehind(int folder, const char* name) {
    struct stat seen {};
    if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !LooksLeftBehind(seen)) return;
    constexpr int kLookOnly = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(folder, name, O_RDONLY | kLookOnly);
    // A temporary file takes the permissions of the file it replaces, which may not allow reading.
    if (fd < 0 && errno == EACCES) fd = ::openat(folder, name, O_WRONLY | kLookOnly);
    if (fd < 0) return;
    const Fd file(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !SameFile(opened, seen) || !LooksLeftBehind(opened)) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return;
    struct stat now {};
    if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, opened) &&
        LooksLeftBehind(now))
        (void)::unlinkat(folder, name, 0);
}

// Removes from `folder` the temporary files that saves killed while writing left there. Nothing
// here makes the save fail: a file that cannot be looked at stays for a later save.
void RemoveTemporariesLeftBehind(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // The browser's files have locks that always succeed, which would let a save remove the
    // temporary file of another save still writing.
    (void)folder;
#else
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryNamePart(entry->d_name)) names.emplace_back(entry->d_name);
    }
    for (const std::string& name : names)
        RemoveIfLeftBehind(fd, name.c_str());
    ::closedir(dir);
#endif
}

// Takes the lock that keeps the file from being removed as one left behind. Where the file system
// keeps no locks it is written unlocked, and no other save can lock it either to remove it.
// False when another save holds the lock: it is removing the file as left behind.
bool LockTemporary(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) return errno != EWOULDBLOCK;
    }
}

// Whether `path` still names the open file `fd`, which a save removing files left behind may have
// taken between its creation and its lock.
bool StillNamed(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           SameFile(opened, named);
}

// A new, empty file beside the target, created with the mode a new file gets (the user's umask
// applies). Where the file system allows it the file has no name until Name() gives it one just
// before it replaces the target, so that a process killed while writing leaves nothing behind;
// elsewhere it is named from the start. It is locked from its creation to its removal or its
// rename, which tells the next save into the folder whether it is left behind. A name given is
// removed again unless Keep() is called.
class TemporaryFile {
  public:
    Status Create(const std::string& folder) {
        folder_ = folder;
#ifdef O_TMPFILE
        // Naming an unnamed file goes through /proc; without it the file could not be named.
        if (!namedTemporaries && ::access("/proc/self/fd", X_OK) == 0) {
            fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                // Nobody else can reach the file before it has a name.
                (void)LockTemporary(fd_);
                return Status::Ok();
            }
            // Older kernels and some file systems lack unnamed files.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return FailWith(errno);
        }
#endif
        // Killed saves leave files behind where files are named from the start (a nameless one
        // is named only for the instant before its rename): looking for them only there spares
        // the saves into the largest folders on Linux a look through every name.
        RemoveTemporariesLeftBehind(folder);
        std::random_device random;
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            std::string name = TemporaryName(folder, random);
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0) {
                error = errno;
                continue;
            }
            if (LockTemporary(fd_) && StillNamed(fd_, name)) {
                path_ = std::move(name);
                return Status::Ok();
            }
            // Another save took the file for one left behind: it removes it, a new name is tried.
            ::close(fd_);
            fd_ = -1;
        }
        return FailWith(error);
    }
    ~TemporaryFile() {
        // The name goes while the lock is held, so that it is this save's file that goes.
        if (!path_.empty()) ::unlink(path_.c_str());
        if (fd_ >= 0) ::close(fd_);
        if (held_ >= 0) ::close(held_);
    }
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const {
        return fd_;
    }
    // Gives the file its name in the folder, if it has none yet.
    Status Name() {
        if (!path_.empty()) return Status::Ok();
        const std::string self = "/proc/self/fd/" + IntegerText(fd_);
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryName(folder_, random);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                path_ = std::move(name);
                return Status::Ok();
            }
            if (errno != EEXIST) break;
        }
        return FailWith(errno);
    }
    const std::string& Path() const {
        return path_;
    }
    // Closes the file, reporting the error number of a failed close (0 when it went well). A
    // second descriptor of the same open file keeps the lock until the file is renamed or removed.
    int Close() {
        held_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (held_ < 0) return errno;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }
    void Keep() {
        path_.clear();
    }

  private:
    int fd_ = -1, held_ = -1;
    std::string folder_, path_;
};

Status WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FailWith(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return Status::Ok();
}

}  // namespace

struct AtomicFile::Temporary : TemporaryFile {};

AtomicFile::AtomicFile() = default;
AtomicFile::~AtomicFile() = default;
AtomicFile::AtomicFile(AtomicFile&&) noexcept = default;
AtomicFile& AtomicFile::operator=(AtomicFile&&) noexcept = default;

Status AtomicFile::Open(const std::string& path) {
    temporary_.reset();
    // A name that is not valid text in the file-name encoding could not be shown to the user as
    // it is, nor given back by the file dialogs.
    if (!IsUtf8(path)) return FailWith(EILSEQ);

    if (Status s = FollowLinks(path, target_); !s) return s;
    // Also when reached through a relative name or a linked folder.
    if (InSystemFolderReally(target_)) return Status::Fail(kNotARegularFile);
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return FailWith(errno);
    if (exists) {
        if (S_ISDIR(existing.st_mode)) return FailWith(EISDIR);
        // A device or a pipe would be replaced by a plain file.
        if (!S_ISREG(existing.st_mode)) return Status::Fail(kNotARegularFile);
        // Saving refuses a file without any write bit even for a user whom the system would let
        // replace it (the administrator), since the rename would drop the protection the user
        // put there.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return FailWith(EACCES);
    }

    // Everything goes to a temporary file beside the target, renamed over it only when all of
    // it is on the disk; a failure leaves the earlier file as it was and removes the temporary.
    auto temporary = std::make_unique<Temporary>();
    if (Status s = temporary->Create(FolderOf(target_)); !s) return s;
    if (exists) {
        // The replaced file stays its owner's and its group's where this process may say so (the
        // administrator saving a user's file); elsewhere it is the saver's, as any new file.
        struct stat made {};
        if (::fstat(temporary->Fd(), &made) == 0 &&
            (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
            ::fchown(temporary->Fd(), existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(temporary->Fd(), static_cast<uid_t>(-1), existing.st_gid);
        // It keeps its permission bits, without setuid, setgid or sticky; set after the owner,
        // whose change clears some of them.
        if (::fchmod(temporary->Fd(), existing.st_mode & 0777) != 0) return FailWith(errno);
    }
    temporary_ = std::move(temporary);
    return Status::Ok();
}

Status AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    if (!temporary_) return FailWith(EBADF);
    Status s = WriteAll(temporary_->Fd(), bytes);
    if (!s) temporary_.reset();
    return s;
}

Status AtomicFile::Commit() {
    if (!temporary_) return FailWith(EBADF);
    const std::unique_ptr<Temporary> temporary = std::move(temporary_);
    if (::fsync(temporary->Fd()) != 0) return FailWith(errno);
    if (Status s = temporary->Name(); !s) return s;
    if (const int error = temporary->Close(); error != 0) return FailWith(error);
    if (::rename(temporary->Path().c_str(), target_.c_str()) != 0) return FailWith(errno);
    temporary->Keep();
    return Status::Ok();
}

void AtomicFile::Discard() {
    temporary_.reset();
}

bool UseNamedTemporaries(bool named) {
    return namedTemporaries.exchange(named);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FolderFileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && !IsFolder(prefix + name)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool NamesSameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

namespace {

// The name a save to `path` would write, its folder's links and relative parts resolved; empty
// when it cannot be known.
std::string SavedName(const std::string& path) {
    std::string target;
    if (!FollowLinks(path, target)) return {};
    char* folder = ::realpath(FolderOf(target).c_str(), nullptr);
    if (folder == nullptr) return {};
    std::string name = folder;
    std::free(folder);
    const auto slash = target.find_last_of('/');
    return name + "/" + (slash == std::string::npos ? target : target.substr(slash + 1));
}

}  // namespace

bool NamesOneTarget(const std::string& a, const std::string& b) {
    if (NamesSameFile(a, b)) return true;
    const std::string ta = SavedName(a);
    return !ta.empty() && ta == SavedName(b);
}

void KeepStandardStreamsOpen() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Read-only: the descriptor is taken, so that no file opened later becomes standard
        // output, and a write to it still fails as one to a closed stream does.
        const int placeholder = ::open("/dev/null", O_RDONLY);
        if (placeholder >= 0 && placeholder != fd) {
            ::dup2(placeholder, fd);
            ::close(placeholder);
        }
    }
    // A reader that goes away (`| head`) is a failed write, said as any other, not a silent end.
    ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace zarn
