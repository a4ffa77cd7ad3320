// Whole-file reading and atomic writing, with the user's French messages for what went wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/status.h"

class QString;

namespace zarn {

// What separates the folders of a path.
#ifdef _WIN32
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr const char* kPathSeparators = "/";
#endif

// Paths are held as UTF-8 text on every system (the system's wide names on Windows are made from
// it); these turn them into and out of the toolkit's strings, for dialogs and titles.
QString PathName(const std::string& path);
std::string PathText(const QString& name);
// Whether a path is valid UTF-8 text, which the user can be shown and the dialogs give back.
bool IsUtf8(const std::string& path);

// What a read or a save says of a name that is not a regular file.
inline constexpr const char* kNotARegularFile =
    "Ce n'est pas un fichier ordinaire (périphérique ou tube)";
inline constexpr const char* kFolderNotAFile = "Ce n'est pas un fichier ordinaire (dossier)";

// The message for an operating-system error number: "Fichier introuvable", "Accès au fichier
// refusé", "Disque plein", ...
std::string FileErrorMessage(int errorNumber);

// The buffer a read starts with for a file of `size` bytes, and the one it grows to when the file
// turned out longer; neither more than `maxBytes`.
std::size_t InitialRoom(std::uint64_t size, std::size_t maxBytes);
std::size_t GrownRoom(std::size_t room, std::size_t maxBytes);

// Reads at most maxBytes bytes from the start of the file, opened for reading only. Only a
// regular file is read: a pipe or a device is refused without waiting on it.
Status ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out);

// Writes a temporary file beside the target and renames it over the target, so that a failure
// leaves the earlier file as it was and no stray file behind. Through a symbolic link the link's
// target is replaced and the link kept; a replaced file keeps its permissions; a file whose
// permissions forbid writing is refused, and so is anything but a regular file (a device or a
// pipe, also behind a link).
Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The same save written piece by piece: Open makes the checks above and the temporary file, so a
// target that cannot be written is known before anything is computed for it; Commit puts the file
// in place. Until then, and after any failure, the target is as it was; a file neither committed
// nor kept open is removed with the object.
//
// A temporary file that has a name while it is written is held locked by the save until it is
// put in place or removed. A save killed part way may leave one behind; the next save into that
// folder removes every such file that no save holds, whichever process made it and however long
// ago, but only a regular file of the user's own with no other name: a link, a pipe, a folder or
// another user's file answering to the name is left alone.
class AtomicFile {
  public:
    AtomicFile();
    ~AtomicFile();
    AtomicFile(AtomicFile&&) noexcept;
    AtomicFile& operator=(AtomicFile&&) noexcept;

    Status Open(const std::string& path);
    bool IsOpen() const { return temporary_ != nullptr; }
    Status Write(std::span<const std::uint8_t> bytes);
    Status Write(std::string_view text);
    Status Commit();
    // Gives up: the temporary file goes, the target stays as it was.
    void Discard();

  private:
    struct Temporary;
    std::unique_ptr<Temporary> temporary_;
    std::string target_;
};

// The temporary files of saves are named ".zarn-" and six lower-case hexadecimal digits
// (".zarn-3fa0c2"); a save removes from its folder those that a save killed while writing left
// there and that no save still writes (see AtomicFile).
inline constexpr std::string_view kTemporaryPrefix = ".zarn-";
// Such a name made from the low 24 bits of `bits`.
std::string TemporaryNamePart(unsigned bits);
// Whether `name`, without its folder, is one of those.
bool IsTemporaryNamePart(std::string_view name);

// Makes saves give their temporary file a name from the start, as they do where the file system
// keeps no nameless files (FAT, most FUSE folders, Windows), so that tests can see what such
// saves leave and remove on any file system. Returns the earlier setting.
bool UseNamedTemporaries(bool named);

// Whether something (a file, a folder) answers to the name.
bool PathExists(const std::string& path);

// Whether the name reaches a folder, through links.
bool IsFolder(const std::string& path);

// The names of what a folder holds, folders left out, as path text, in the order of their bytes;
// empty when the folder cannot be read. A name that is not UTF-8 comes as its bytes, so that it
// still reaches its file.
std::vector<std::string> FolderFileNames(const std::string& folder);

// Whether both names reach one existing file, through links or other names of its folders.
bool NamesSameFile(const std::string& a, const std::string& b);

// Whether saves to both names would write one file: the same file, or, for a file not there yet,
// the same name once links are followed.
bool NamesOneTarget(const std::string& a, const std::string& b);

// Opens a placeholder on each standard stream (input, output, error) that the program was started
// without, so that no file opened later takes its place; writes to it still fail. A closed pipe
// makes a write fail instead of ending the program. Called first thing by each program.
void KeepStandardStreamsOpen();

// `path` with its extension replaced by `extension` (".svg"), or appended when it has none; a
// dot in a folder name or the leading dot of a hidden file starts no extension.
std::string WithExtension(const std::string& path, const std::string& extension);

// The extension of `path` with its dot, in lower case (".svg"), by the same rule; empty when it
// has none.
std::string ExtensionOf(const std::string& path);

}  // namespace zarn
