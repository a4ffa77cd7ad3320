// The undo history of the editing commands. A step keeps a whole copy of the document's tables,
// which are small and of fixed size, so that any command, however it changes them, is undone
// exactly. Panning shifts the whole document without being a step: the shifts made since a copy
// was taken are replayed on it before it comes back, so that undoing never moves the view.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "document/coordinates.h"
#include "document/document.h"

namespace zarn {

struct Session;
class Host;

class EditHistory {
  public:
    // Steps kept each way; beyond that the oldest is forgotten.
    static constexpr std::size_t kLevels = 200;

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoLevels() const { return undo_.size(); }
    std::size_t RedoLevels() const { return redo_.size(); }

    // A command turned `before` into `after`. It makes a step only when the records in use
    // differ, and a new step drops what could have been redone. True when a step was made.
    bool Record(std::unique_ptr<Document> before, const Document& after);
    // Replaces `doc` by the state before the last step (after the last undone step), keeping
    // `doc` for the other way. False, and `doc` untouched, when there is nothing to go back to.
    bool Undo(Document& doc);
    bool Redo(Document& doc);
    // The whole document was shifted by a pan.
    void NotePan(Axis axis, float delta);
    void Clear();

  private:
    struct Snapshot {
        std::unique_ptr<Document> Doc;
        std::size_t PansBefore = 0;  // how many pans had been made when it was taken
    };
    bool Swap(std::deque<Snapshot>& from, std::deque<Snapshot>& to, Document& doc);
    static void Push(std::deque<Snapshot>& stack, Snapshot snapshot);

    std::deque<Snapshot> undo_, redo_;
    struct Pan {
        Axis Along;
        float Delta;
    };
    std::vector<Pan> pans_;
};

// True when both documents have the same counts, floors and records in use; what lies in the
// free slots above the counts (the palette leaves its samples there) does not count.
bool SameRecords(const Document& a, const Document& b);

// Runs an editing command of the menu as one step: the document before it is compared with the
// document once it has ended (the palette closed), and a change makes a step.
void RunEditingCommand(Session& s, Host& host, void (*command)(Session&, Host&));
// "Annuler" and "Rétablir": nothing while a command runs or when there is no step that way;
// otherwise the document comes back as it was, counts as modified and is drawn again.
void UndoEdit(Session& s, Host& host);
void RedoEdit(Session& s, Host& host);

}  // namespace zarn
