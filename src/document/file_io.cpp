// The part of file reading and writing that is the same on every system; the calls to the system
// itself are in file_io_posix.cpp and file_io_windows.cpp.
#include "document/file_io.h"

#include <QString>
#include <algorithm>
#include <cerrno>

#include "document/number_text.h"

namespace zarn {

// The spare byte lets the read loop meet the end of the file without growing the buffer: 100 bytes
// get 101 of room, so the read that returns 0 still has somewhere to write. The size is compared
// before the cast, so a value too large for size_t is never narrowed.
std::size_t InitialRoom(std::uint64_t size, std::size_t maxBytes) {
    return size < maxBytes ? static_cast<std::size_t>(size) + 1 : maxBytes;
}

// Testing against half the limit before doubling keeps 2 * room from overflowing. With a limit of
// 1048576, 101 grows to 4096, then 8192; from 524288 it goes straight to the limit.
std::size_t GrownRoom(std::size_t room, std::size_t maxBytes) {
    return room < maxBytes / 2 ? std::max<std::size_t>(2 * room, 4096) : maxBytes;
}

std::string FileErrorMessage(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return "Fichier introuvable";
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
#ifdef ETXTBSY
        // Guarded because not every system defines this error number.
        case ETXTBSY:
#endif
            return "Accès au fichier refusé";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "Disque plein";
        case ENAMETOOLONG:
            return "Nom de fichier trop long";
        case EFBIG:
            return "Fichier trop volumineux";
#ifdef ELOOP
        case ELOOP:
            return "Trop de liens symboliques imbriqués";
#endif
        case EMFILE:
        case ENFILE:
            return "Trop de fichiers ouverts";
        case EILSEQ:
            return "Nom de fichier qui n'est pas un texte valide";
        // A standard stream the program was started without, or a reader that went away.
        case EBADF:
            return "Sortie fermée";
        case EPIPE:
            return "Sortie fermée par le programme qui la lisait";
        default:
            return "Erreur d'entrée-sortie (code " + std::to_string(errorNumber) + ")";
    }
}

QString PathName(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

std::string PathText(const QString& name) {
    return name.toUtf8().toStdString();
}

// Decoding replaces malformed bytes with U+FFFD, so a bad name comes back different: a lone 0xFF
// returns as EF BF BD.
bool IsUtf8(const std::string& path) {
    return PathText(PathName(path)) == path;
}

// The digits must keep the form IsTemporaryNamePart accepts, or files left by killed saves would
// not be recognised for removal.
std::string TemporaryNamePart(unsigned bits) {
    std::string name(kTemporaryPrefix);
    for (int shift = 16; shift >= 0; shift -= 8)
        AppendHexByte(name, bits >> shift);
    return name;
}

bool IsTemporaryNamePart(std::string_view name) {
    constexpr std::size_t kDigits = 6;
    // The exact length is required because a match makes a file a candidate for deletion:
    // ".zarn-3fa0c2" passes, ".zarn-3fa0c2x" and ".zarn-3FA0C2" do not.
    return name.size() == kTemporaryPrefix.size() + kDigits && name.starts_with(kTemporaryPrefix) &&
           std::all_of(name.begin() + kTemporaryPrefix.size(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

Status AtomicFile::Write(std::string_view text) {
    return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// An early return destroys `file`, which removes the temporary; only Commit touches the target.
Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    AtomicFile file;
    if (Status s = file.Open(path); !s) return s;
    if (Status s = file.Write(bytes); !s) return s;
    return file.Commit();
}

namespace {

// Where the extension of the last path component starts (its dot), or npos.
std::size_t ExtensionDot(const std::string& path) {
    const auto slash = path.find_last_of(kPathSeparators);
    const auto dot = path.find_last_of('.');
    // In "a.b/plan" the dot (1) precedes the slash (3); in "dir/.svg" it directly follows the
    // slash. Neither starts an extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return std::string::npos;
    return dot;
}

}  // namespace

// Only the last extension goes: "plan.tar.gz" with ".svg" gives "plan.tar.svg".
std::string WithExtension(const std::string& path, const std::string& extension) {
    const auto dot = ExtensionDot(path);
    return dot == std::string::npos ? path + extension : path.substr(0, dot) + extension;
}

std::string ExtensionOf(const std::string& path) {
    const auto dot = ExtensionDot(path);
    if (dot == std::string::npos) return {};
    std::string extension = path.substr(dot);
    // Only ASCII letters change, whatever the locale, so the bytes of accented UTF-8 letters stay
    // intact.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

}  // namespace zarn
