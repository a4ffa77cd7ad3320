#include <algorithm>
#include <memory>
#include <utility>

#include "document/diagram_file.h"
#include "document/file_io.h"
#include "document/printable_text.h"
#include "export/output_formats.h"
#include "platform/input_handlers.h"
#include "session/commands.h"

namespace zarn {

namespace {

constexpr char kOpenFilter[] = "fichier Zarn|*.zrw|schéma JSON|*.json";
constexpr char kDiagramExtension[] = ".zrw";

bool HasExtension(const std::string& path) {
    return !ExtensionOf(path).empty();
}

// A name typed without an extension is taken as a diagram file.
std::string DiagramName(const std::string& chosen) {
    return HasExtension(chosen) ? chosen : chosen + kDiagramExtension;
}

// The document as the user knows it: while the palette is shown, its samples (the records above
// each floor) are left out and the labels set aside are put back.
std::unique_ptr<DocumentState> WithoutPaletteSamples(const Session& s) {
    auto copy = std::make_unique<DocumentState>(static_cast<const DocumentState&>(s));
    copy->Doc.ForEachTable([](auto& table, TableId id) {
        if (id != TableId::TextLabels) table.Count = std::min(table.Count, table.PickFloor);
        table.PickFloor = 0;
    });
    copy->Doc.TextLabels.Count = s.HeldTextLabelCount;
    return copy;
}

void ForgetLeftovers(Session& s) {
    s.Leftovers = FileLeftovers{};
    s.LeftoversFile.clear();
}

// Asked before unsaved changes would be lost. True when the command may go on: the user said
// "Non", or said "Oui" and the file was written.
bool UnsavedChangesSettled(Session& s, Host& host) {
    if (!s.Modified) return true;
    switch (host.AskSaveChanges()) {
        case SaveAnswer::Cancel:
            return false;
        case SaveAnswer::No:
            return true;
        case SaveAnswer::Yes:
            return SaveDocumentAs(s, host);
    }
    return false;
}

// Writes the document to `path`, which becomes its own file. A save over the file that held
// more than the diagram drops that, so the user is asked first; "Non" writes nothing.
bool WriteDiagramFile(Session& s, Host& host, const std::string& path) {
    const bool dropsLeftovers = !s.Leftovers.Empty() && NamesOneTarget(path, s.LeftoversFile);
    if (dropsLeftovers && !host.AskYesNo(LeftoversQuestion(s.Leftovers))) return false;
    const auto trimmed = s.PaletteShown ? WithoutPaletteSamples(s) : nullptr;
    if (const Status saved = SaveDiagram(trimmed ? *trimmed : s, path); !saved) {
        ShowFileError(host, "Impossible d'enregistrer le fichier", path, saved);
        return false;
    }
    if (dropsLeftovers) ForgetLeftovers(s);
    s.DocumentPath = path;
    s.DiagramFile = path;
    s.Modified = false;
    return true;
}

// The run recorded belongs to the diagram just replaced: whoever shows it is told it is gone.
void ForgetLastRun(Session& s) {
    s.LastRun.reset();
    if (s.RunHistoryChanged) s.RunHistoryChanged();
}

}  // namespace

bool IsJsonDiagram(const std::string& path) {
    return ExtensionOf(path) == ".json";
}

Status OpenDiagramFile(Session& s, const std::string& path) {
    if (!IsJsonDiagram(path)) {
        FileLeftovers leftovers;
        if (Status loaded = LoadDiagram(s, path, &leftovers); !loaded) return loaded;
        s.DiagramFile = path;
        s.Leftovers = std::move(leftovers);
        s.LeftoversFile = s.Leftovers.Empty() ? std::string() : path;
        return Status::Ok();
    }
    auto read = std::make_unique<Document>();
    ClearDocument(*read);
    if (Status loaded = FindOutputFormat(".json")->Read(path, *read, nullptr); !loaded)
        return loaded;
    s.Doc = *read;
    ForgetLeftovers(s);
    s.DocumentPath = path;
    s.DiagramFile.clear();
    s.Modified = false;
    return Status::Ok();
}

void WarnOfLeftovers(const Session& s, Host& host) {
    if (s.Leftovers.Empty()) return;
    host.ShowMessage(
        "Zarn",
        "Fichier « " + PrintableText(s.LeftoversFile) + " ».\n" + LeftoversWarning(s.Leftovers),
        MessageIcon::Warning);
}

void ShowFileError(Host& host, const std::string& what, const std::string& path,
                   const Status& status) {
    host.ShowMessage("Zarn", what + " « " + PrintableText(path) + " ».\n" + status.Message(),
                     MessageIcon::Error);
}

bool NewDocument(Session& s, Host& host) {
    if (!UnsavedChangesSettled(s, host)) return false;
    ClearDocument(s.Doc);
    // The new diagram has no file of its own yet, and no past to go back to.
    s.DiagramFile.clear();
    ForgetLeftovers(s);
    s.Edits.Clear();
    ForgetLastRun(s);
    s.Draw.ZoomFactor = 1.0f;
    RedrawColour(s, host);
    s.Modified = false;
    return true;
}

bool OpenDocument(Session& s, Host& host) {
    if (!UnsavedChangesSettled(s, host)) return false;
    const std::optional<std::string> chosen = host.AskOpenPath(kOpenFilter);
    if (!chosen) {
        RedrawColour(s, host);
        return false;
    }
    std::string path = *chosen;
    if (!HasExtension(path) && !PathExists(path)) path += kDiagramExtension;
    // The loader replaces the document only when the whole file is good.
    if (const Status loaded = OpenDiagramFile(s, path); !loaded) {
        ShowFileError(host, kCannotOpen, path, loaded);
        return false;
    }
    s.Edits.Clear();
    ForgetLastRun(s);
    s.Draw.ZoomFactor = 1.0f;
    RedrawColour(s, host);
    WarnOfLeftovers(s, host);
    return true;
}

bool SaveDocumentAs(Session& s, Host& host) {
    // After an export the path names a picture; proposing it as is would invite saving the
    // diagram over that picture.
    const std::optional<std::string> chosen = host.AskSavePath(
        std::string(FindOutputFormat(kDiagramExtension)->DialogFilter),
        s.DocumentPath.empty() ? "" : WithExtension(s.DocumentPath, kDiagramExtension));
    if (!chosen) return false;
    return WriteDiagramFile(s, host, DiagramName(*chosen));
}

bool SaveDocument(Session& s, Host& host) {
    if (s.DiagramFile.empty()) return SaveDocumentAs(s, host);
    return WriteDiagramFile(s, host, s.DiagramFile);
}

bool CloseQuery(Session& s, Host& host) {
    // A command waiting in a modal loop ends as if cancelled, even when the close is refused.
    RequestCancel(s.Input);
    return UnsavedChangesSettled(s, host);
}

}  // namespace zarn
