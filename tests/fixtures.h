// Small diagrams built with the record constructors, shared by the tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "drawing/draw_state.h"
#include "drawing/image_canvas.h"
#include "drawing/recording_canvas.h"
#include "simulation/circuit_state.h"

namespace zarn::test {

// A fresh, cleared document on the heap (a document is some 40 KB).
std::unique_ptr<Document> EmptyDocument();

// A sound diagram with a record in every table: a double-acting cylinder driven by a 5/2 valve,
// a push button and a roller sensor on an AND cell, a memory, a sequencer, supplies, junctions,
// lines joining them and a label. States are set away from their defaults so that a lost field
// shows.
std::unique_ptr<Document> SampleDiagram();

// Appends a line through the given points, attached at both ends.
int AddLine(Document& doc, bool power, std::vector<std::pair<float, float>> points, LineEnd origin,
            LineEnd end);

// A drawing state that paints on `canvas` at `zoom`.
DrawState DrawOn(Canvas& canvas, float zoom = 1);

// An image canvas striped with grey rows every other row: a drawing that leaves out a pixel the
// same drawing paints elsewhere, or paints one white, shows against it.
std::unique_ptr<ImageCanvas> StripedCanvas(int width, int height);

// The recorded calls that begin with `head` ("Polygon", "TextOut", ...).
std::vector<std::string> CallsStartingWith(const RecordingCanvas& canvas, const std::string& head);

// A folder of its own under the system's temporary folder, removed at destruction with what it
// holds, read-only files included.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Makes `link` a symbolic link to `target` (a folder when `folder` is set), as
// std::filesystem::create_symlink does. On Windows the C++ library of MinGW-w64 makes none, and
// the system grants the right only to the administrator or in developer mode: there a refusal
// gives false, for the test to leave out what needs the link. Elsewhere a failure throws.
bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link,
                 bool folder = false);

// Why a test that needs a symbolic link skips on Windows.
inline constexpr const char* kNoSymlinks =
    "MinGW's std::filesystem makes no symbolic link on Windows, which allows them only with a "
    "privilege";

// The C library set to French for the scope, as QApplication sets it on a French desktop: "1,5"
// is then what printf writes and strtod reads. Active() is false when the machine lacks the
// locale (fr_FR.UTF-8; on Windows also its own names for French).
class FrenchLocale {
  public:
    FrenchLocale();
    ~FrenchLocale();
    bool Active() const { return active_; }

  private:
    std::string saved_;
    bool active_ = false;
};

// Whether the POSIX shell finds a tool. The tools are called through it, which Windows lacks:
// there none is.
bool HaveTool(const char* name);

std::vector<std::uint8_t> ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// Lists what a circuit tells its observer, in order: "before valve 2", "unchanged device 1",
// "memory 1", "lines", "warn 3 both".
class EventLog final : public CircuitObserver {
  public:
    void BeforeChange(ElementKind kind, int index) override { Told("before", kind, index); }
    void AfterChange(ElementKind kind, int index) override { Told("after", kind, index); }
    void Unchanged(ElementKind kind, int index) override { Told("unchanged", kind, index); }
    void MemoryUpdated(int index) override { Events.push_back("memory " + std::to_string(index)); }
    void SequencerUpdated(int index) override {
        Events.push_back("sequencer " + std::to_string(index));
    }
    void LinesUpdated() override { Events.push_back("lines"); }
    void Warned(int cylinder, CylinderWarning w) override;
    std::vector<std::string> Events;

  private:
    void Told(const char* when, ElementKind kind, int index);
};

}  // namespace zarn::test
