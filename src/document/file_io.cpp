#include "document/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <cerrno>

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

namespace {

// QSaveFile keeps the system's reason for a failure only as text. The error number that the
// failed call left behind is trusted when it gives that very text; otherwise the kind of
// failure and the folder say what the user needs to know.
Status SaveFailure(const QSaveFile& file, int errorNumber) {
    if (errorNumber != 0 && (file.error() == QFileDevice::NoError ||
                             file.errorString() == qt_error_string(errorNumber)))
        return FailWith(errorNumber);
    switch (file.error()) {
        case QFileDevice::OpenError:
            return FailWith(QFileInfo(file.fileName()).dir().exists() ? EACCES : ENOENT);
        case QFileDevice::WriteError:  // also its own refusal of a folder or a read-only file
        case QFileDevice::PermissionsError:
            return FailWith(EACCES);
        case QFileDevice::ResourceError:
            return FailWith(ENOSPC);
        default:
            return FailWith(EIO);
    }
}

// Read-only in the file's own permission bits. Saving refuses such a file even for a user whom
// the system would let replace it (the administrator), since the rename would drop the
// protection the user put there.
bool MarkedReadOnly(const QFileInfo& info) {
    constexpr auto kAnyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && !info.isDir() && (info.permissions() & kAnyWrite) == 0;
}

// The permission bits of the file itself. QFileInfo adds what the current user may do, which
// for the administrator is everything; carried over, that would widen the replaced file's.
QFileDevice::Permissions OwnPermissions(const QFileInfo& info) {
    constexpr auto kUserBits =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    return info.permissions() & ~QFileDevice::Permissions(kUserBits);
}

}  // namespace

Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // A name that is not valid text in the file-name encoding would be written under another
    // name.
    if (QFile::encodeName(name).toStdString() != path) return FailWith(EILSEQ);
    const QFileInfo existing(name);  // follows links: the file that would be replaced
    if (MarkedReadOnly(existing)) return FailWith(EACCES);

    // Writes a temporary file beside the target (the link's target for a link), keeps the
    // replaced file's permissions and renames over it only when everything was written. Never
    // falls back to writing in place, which a failure would leave half written.
    QSaveFile file(name);
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return SaveFailure(file, errno);
    errno = 0;
    if (existing.exists() && !file.setPermissions(OwnPermissions(existing)))
        return SaveFailure(file, errno);
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = static_cast<qint64>(bytes.size());
    // A write cut short says why only when it is tried again. On a failure the temporary file
    // goes away with `file`, uncommitted.
    for (qint64 done = 0; done < size;) {
        errno = 0;
        const qint64 n = file.write(data + done, size - done);
        if (n <= 0) return SaveFailure(file, errno);
        done += n;
    }
    errno = 0;
    if (!file.flush()) return SaveFailure(file, errno);
    errno = 0;
    if (!file.commit()) return SaveFailure(file, errno);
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
