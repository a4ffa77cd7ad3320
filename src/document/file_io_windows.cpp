// Reading and atomic writing through the Windows calls. Every name goes to the system as UTF-16,
// made from the UTF-8 text the program holds, so that any name the user can type is reached.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <random>

#include "document/file_io.h"
#include "document/number_text.h"

namespace zarn {

namespace {

// The system's error numbers, turned into the ones the messages are made for; any other keeps its
// own number in the message.
Status FailWithSystem(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_DIRECTORY:
            return Status::Fail(FileErrorMessage(ENOENT));
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        case ERROR_NOT_READY:
            return Status::Fail(FileErrorMessage(EACCES));
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Status::Fail(FileErrorMessage(ENOSPC));
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return Status::Fail(FileErrorMessage(ENAMETOOLONG));
        case ERROR_TOO_MANY_OPEN_FILES:
            return Status::Fail(FileErrorMessage(EMFILE));
        case ERROR_INVALID_NAME:
        case ERROR_NO_UNICODE_TRANSLATION:
            return Status::Fail(FileErrorMessage(EILSEQ));
        default:
            return Status::Fail("Erreur d'entrée-sortie (code " + IntegerText(error) + ")");
    }
}

Status FailWithLast() {
    return FailWithSystem(::GetLastError());
}

// The UTF-16 form of a UTF-8 name; false when the name is not valid text.
bool Wide(const std::string& path, std::wstring& out) {
    out.clear();
    if (path.empty()) return true;
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                 static_cast<int>(path.size()), out.data(), size) == size;
}

// The UTF-8 form of a name the system gives.
std::string Narrow(const wchar_t* name) {
    const int length = static_cast<int>(std::wcslen(name));
    if (length == 0) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, name, length, out.data(), size, nullptr, nullptr);
    return out;
}

class Handle {
  public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() {
        if (Valid()) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return h_; }

  private:
    HANDLE h_;
};

// Opens what answers to a name without asking to read or write it, through links, and folders
// too, so that what it is can be asked.
HANDLE OpenToLookAt(const std::wstring& name) {
    return ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The full name of `path`, which stays right if the current folder changes before the file is put
// in place, and which every call takes (the system's replace call refuses relative names).
bool FullName(const std::wstring& path, std::wstring& full) {
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    full.assign(size, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (n == 0 || n >= size) return false;
    full.resize(n);
    return true;
}

// The name the system is given for `path`: full, each part checked against the system's limit of
// 255 characters, and in the long form ("\\?\C:\...") past the 260 characters that the short
// form allows, so that a deep folder is reached as any other.
Status SystemName(const std::string& path, std::wstring& out) {
    std::wstring name;
    if (!Wide(path, name)) return Status::Fail(FileErrorMessage(EILSEQ));
    if (!FullName(name, out)) return FailWithLast();
    std::size_t start = 0;
    for (std::size_t i = 0; i <= out.size(); ++i) {
        if (i == out.size() || out[i] == L'\\' || out[i] == L'/') {
            if (i - start > 255) return Status::Fail(FileErrorMessage(ENAMETOOLONG));
            start = i + 1;
        }
    }
    if (out.size() >= MAX_PATH && out.rfind(L"\\\\", 0) != 0)
        out = L"\\\\?\\" + out;
    else if (out.size() >= MAX_PATH && out.rfind(L"\\\\?\\", 0) != 0 &&
             out.rfind(L"\\\\.\\", 0) != 0)
        out = L"\\\\?\\UNC\\" + out.substr(2);
    return Status::Ok();
}

std::size_t LastSeparator(const std::wstring& path) {
    return path.find_last_of(L"/\\");
}

std::wstring FolderOf(const std::wstring& path) {
    const auto slash = LastSeparator(path);
    if (slash == std::wstring::npos) {
        // "C:name" is in the current folder of drive C.
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
    }
    // The root of a drive ("C:\") or of the current drive ("\") keeps its separator.
    if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() &&
        (folder.back() == L'\\' || folder.back() == L'/' || folder.back() == L':'))
        return folder + name;
    return folder + L'\\' + name;
}

// A name for a temporary file in `folder`, short so that a target name at the length limit still
// has room for it.
std::wstring TemporaryName(const std::wstring& folder, std::random_device& random) {
    const std::string name = TemporaryNamePart(random());
    return InFolder(folder, std::wstring(name.begin(), name.end()));
}

// The owner this process gives the files it makes (the user, or the administrators' group for an
// administrator's elevated process), in a buffer that holds it.
bool OwnerOfNewFiles(std::vector<std::uint8_t>& buffer, PSID& owner) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    const Handle held(token);
    DWORD size = 0;
    (void)::GetTokenInformation(token, TokenOwner, nullptr, 0, &size);
    if (size == 0) return false;
    buffer.resize(size);
    if (!::GetTokenInformation(token, TokenOwner, buffer.data(), size, &size)) return false;
    owner = reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    return true;
}

// Whether the open file belongs to `owner`; a file system that keeps no owners (FAT, as on most
// USB sticks) has no other user's files.
bool OwnedBy(HANDLE file, PSID owner) {
    PSID fileOwner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = ::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                          &fileOwner, nullptr, nullptr, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) return error == ERROR_NOT_SUPPORTED;
    const bool owned = fileOwner == nullptr || ::EqualSid(fileOwner, owner);
    ::LocalFree(descriptor);
    return owned;
}

// Removes the temporary file `name` if no save holds it. A save keeps its temporary file open
// without sharing it, so the open here, which shares nothing either, fails while a save writes
// it; a link is opened as itself and left alone, as a folder, a read-only file, a file with
// another name and another user's file are.
void RemoveIfLeftBehind(const std::wstring& name, PSID owner) {
    const Handle file(::CreateFileW(name.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, 0,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid() || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info) || info.nNumberOfLinks != 1 ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                  FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) != 0 ||
        !OwnedBy(file.Get(), owner))
        return;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    (void)::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition,
                                       sizeof disposition);
}

// Removes from `folder` the temporary files that saves killed while writing left there. Nothing
// here makes the save fail: a file that cannot be looked at stays for a later save.
void RemoveTemporariesLeftBehind(const std::wstring& folder) {
    std::vector<std::uint8_t> buffer;
    PSID owner = nullptr;
    if (!OwnerOfNewFiles(buffer, owner)) return;
    const std::wstring pattern(kTemporaryPrefix.begin(), kTemporaryPrefix.end());
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW(InFolder(folder, pattern + L'*').c_str(), FindExInfoBasic, &found,
                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> names;
    do {
        const std::wstring_view name(found.cFileName);
        // The pattern also meets the short forms of longer names; only the name itself counts.
        if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x80; }) &&
            IsTemporaryNamePart(std::string(name.begin(), name.end())))
            names.push_back(InFolder(folder, found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    for (const std::wstring& name : names)
        RemoveIfLeftBehind(name, owner);
}

// Looks at the target of a save: through a symbolic link the file it points to is the target (the
// link is kept), and only a regular file that may be written is replaced.
// `exists` says whether there is a file to replace.
Status LookAtTarget(std::wstring& target, bool& exists) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    Handle h(OpenToLookAt(target));
    if (!h.Valid()) {
        const DWORD error = ::GetLastError();
        // A link whose target does not exist yet: the link's own name is written over.
        if (error == ERROR_FILE_NOT_FOUND) return Status::Ok();
        return FailWithSystem(error);
    }
    // Console, printer port, NUL, a pipe: never replaced by a file.
    if (::GetFileType(h.Get()) != FILE_TYPE_DISK) return Status::Fail(kNotARegularFile);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.Get(), &info)) return FailWithLast();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Status::Fail(FileErrorMessage(EISDIR));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return Status::Fail(kNotARegularFile);
    // A read-only file stays as it is, as one without write permission does elsewhere.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return Status::Fail(FileErrorMessage(EACCES));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        std::wstring final(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n =
                ::GetFinalPathNameByHandleW(h.Get(), final.data(), static_cast<DWORD>(final.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (n == 0) return FailWithLast();
            if (n < final.size()) {
                final.resize(n);
                break;
            }
            final.resize(n + 1);
        }
        target = final;
    }
    exists = true;
    return Status::Ok();
}

// A new, empty file beside the target, removed again unless Keep() is called. It is shared with
// nobody while it is open, which tells the next save into the folder that it is not left behind.
class TemporaryFile {
  public:
    Status Create(const std::wstring& folder) {
        RemoveTemporariesLeftBehind(folder);
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = TemporaryName(folder, random);
            h_ = ::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h_ != INVALID_HANDLE_VALUE) return Status::Ok();
            if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
        const DWORD error = ::GetLastError();
        path_.clear();
        return FailWithSystem(error);
    }
    ~TemporaryFile() {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
        if (!path_.empty()) ::DeleteFileW(path_.c_str());
    }
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE Get() const { return h_; }
    const std::wstring& Path() const { return path_; }
    // Closes the file, reporting the system's error of a failed close (0 when it went well).
    DWORD Close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(h) ? 0 : ::GetLastError();
    }
    void Keep() { path_.clear(); }

  private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
    std::wstring path_;
};

}  // namespace

Status ReadFileBytes(const std::string& path, std::size_t maxBytes,
                     std::vector<std::uint8_t>& out) {
    std::wstring name;
    if (Status s = SystemName(path, name); !s) return s;
    Handle h(::CreateFileW(name.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.Valid()) return FailWithLast();
    // A pipe or a device (the console, NUL, a port) would block or never end.
    if (::GetFileType(h.Get()) != FILE_TYPE_DISK) return Status::Fail(kNotARegularFile);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.Get(), &info)) return FailWithLast();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Status::Fail(kFolderNotAFile);

    // Room for the file as it stands and one byte more, grown if it grows while read.
    out.clear();
    out.resize(
        InitialRoom((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow, maxBytes));
    std::size_t got = 0;
    while (got < maxBytes) {
        if (got == out.size()) out.resize(GrownRoom(out.size(), maxBytes));
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(h.Get(), out.data() + got, want, &n, nullptr)) return FailWithLast();
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    return Status::Ok();
}

struct AtomicFile::Temporary : TemporaryFile {
    std::wstring Target;
    bool Replaces = false;
};

AtomicFile::AtomicFile() = default;
AtomicFile::~AtomicFile() = default;
AtomicFile::AtomicFile(AtomicFile&&) noexcept = default;
AtomicFile& AtomicFile::operator=(AtomicFile&&) noexcept = default;

Status AtomicFile::Open(const std::string& path) {
    temporary_.reset();
    target_ = path;
    std::wstring target;
    if (Status s = SystemName(path, target); !s) return s;
    bool exists = false;
    if (Status s = LookAtTarget(target, exists); !s) return s;

    // Everything goes to a temporary file beside the target, put in its place only when all of
    // it is on the disk; a failure leaves the earlier file as it was and removes the temporary.
    auto temporary = std::make_unique<Temporary>();
    if (Status s = temporary->Create(FolderOf(target)); !s) return s;
    temporary->Target = target;
    temporary->Replaces = exists;
    temporary_ = std::move(temporary);
    return Status::Ok();
}

Status AtomicFile::Write(std::span<const std::uint8_t> bytes) {
    if (!temporary_) return Status::Fail(FileErrorMessage(EBADF));
    for (std::size_t done = 0; done < bytes.size();) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!::WriteFile(temporary_->Get(), bytes.data() + done, want, &n, nullptr)) {
            const Status s = FailWithLast();
            temporary_.reset();
            return s;
        }
        done += n;
    }
    return Status::Ok();
}

Status AtomicFile::Commit() {
    if (!temporary_) return Status::Fail(FileErrorMessage(EBADF));
    const std::unique_ptr<Temporary> temporary = std::move(temporary_);
    if (!::FlushFileBuffers(temporary->Get())) return FailWithLast();
    if (const DWORD error = temporary->Close(); error != 0) return FailWithSystem(error);
    const wchar_t* from = temporary->Path().c_str();
    const wchar_t* to = temporary->Target.c_str();
    // A replaced file keeps its attributes and its access rights; a file removed meanwhile is
    // simply created.
    bool placed =
        temporary->Replaces &&
        ::ReplaceFileW(to, from, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!placed && (!temporary->Replaces || ::GetLastError() == ERROR_FILE_NOT_FOUND))
        placed = ::MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!placed) return FailWithLast();
    temporary->Keep();
    return Status::Ok();
}

void AtomicFile::Discard() {
    temporary_.reset();
}

bool UseNamedTemporaries(bool) {
    // Every temporary file is named on Windows.
    return true;
}

bool PathExists(const std::string& path) {
    std::wstring name;
    return SystemName(path, name) && ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    std::wstring name;
    if (!SystemName(path, name)) return false;
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> FolderFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::wstring name;
    if (!SystemName(folder, name)) return names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(InFolder(name, L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(Narrow(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool NamesSameFile(const std::string& a, const std::string& b) {
    std::wstring wa, wb;
    if (!SystemName(a, wa) || !SystemName(b, wb)) return false;
    Handle ha(OpenToLookAt(wa)), hb(OpenToLookAt(wb));
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return ha.Valid() && hb.Valid() && ::GetFileInformationByHandle(ha.Get(), &ia) &&
           ::GetFileInformationByHandle(hb.Get(), &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool NamesOneTarget(const std::string& a, const std::string& b) {
    if (NamesSameFile(a, b)) return true;
    std::wstring wa, wb;
    bool existsA = false, existsB = false;
    if (!SystemName(a, wa) || !SystemName(b, wb) || !LookAtTarget(wa, existsA) ||
        !LookAtTarget(wb, existsB))
        return false;
    // Names of one folder differ only in case.
    return ::CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                  static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

// Standard handles are not descriptors that a file opened later could take.
void KeepStandardStreamsOpen() {}

}  // namespace zarn
