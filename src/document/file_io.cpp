#include "document/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace zarn {

std::string FileErrorMessage(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return "Fichier introuvable";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return "Accès au fichier refusé";
        case ENOSPC:
        case EDQUOT:
            return "Disque plein";
        case ENAMETOOLONG:
            return "Nom de fichier trop long";
        case EFBIG:
            return "Fichier trop volumineux";
        case EMFILE:
        case ENFILE:
            return "Trop de fichiers ouverts";
        default:
            return "Erreur d'entrée-sortie (code " + std::to_string(errorNumber) + ")";
    }
}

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
    // Closes now, reporting the error number of a failed close (0 when it went well).
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

Status FailWith(int errorNumber) {
    return Status::Fail(FileErrorMessage(errorNumber));
}

}  // namespace

Status ReadFileBytes(const std::string& path, std::size_t maxBytes,
                     std::vector<std::uint8_t>& out) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) return FailWith(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return FailWith(errno);
    if (S_ISDIR(st.st_mode)) return FailWith(EISDIR);

    out.clear();
    out.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd.Get(), out.data() + got, maxBytes - got);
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

Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // Saving through a link replaces the file it points to, not the link.
    if (fs::is_symlink(target, ec)) target = fs::weakly_canonical(target, ec);
    if (fs::is_directory(target, ec)) return FailWith(EISDIR);
    // A file the user made read-only stays protected, although the rename could replace it.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
        return FailWith(errno);

    std::string temp = target.string() + ".zarn-XXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (fd.Get() < 0) return FailWith(errno);

    auto fail = [&temp](int errorNumber) {
        ::unlink(temp.c_str());
        return FailWith(errorNumber);
    };

    // A new file gets the usual permissions; a replaced one keeps its own.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd.Get(), mode) != 0) return fail(errno);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return fail(errno);
    if (const int closeError = fd.Close(); closeError != 0) return fail(closeError);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    return Status::Ok();
}

namespace {

// Where the extension of the last path component starts (its dot), or npos.
std::size_t ExtensionDot(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return std::string::npos;
    return dot;
}

}  // namespace

std::string WithExtension(const std::string& path, const std::string& extension) {
    const auto dot = ExtensionDot(path);
    return dot == std::string::npos ? path + extension : path.substr(0, dot) + extension;
}

std::string ExtensionOf(const std::string& path) {
    const auto dot = ExtensionDot(path);
    if (dot == std::string::npos) return {};
    std::string extension = path.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

}  // namespace zarn
