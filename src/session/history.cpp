/*
 * Moves whole document copies between two stacks: an edit pushes the state before it for undo, and
 * each undo or redo pops one copy while pushing the current document on the opposite stack. Both
 * stacks index into one shared pan list, so that list is emptied only when neither holds a copy.
 * The menu enters through RunEditingCommand, UndoEdit and RedoEdit, which look at Busy and
 * PaletteShown before touching the history.
 */
#include "session/history.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "session/commands.h"

namespace zarn {

namespace {

template <typename TableType>
bool SameTable(const TableType& a, const TableType& b) {
    if (a.Count != b.Count || a.PickFloor != b.PickFloor) return false;
    // Records are byte images with their padding spelled out, so their bytes compare fairly.
    const auto used = static_cast<std::size_t>(std::clamp<int>(a.Count, 0, TableType::kCapacity));
    // The clamp keeps a count outside the table's capacity from reading past Slots; a count of 0
    // compares no bytes.
    return std::memcmp(a.Slots.data(), b.Slots.data(),
                       sizeof(typename TableType::RecordType) * used) == 0;
}

}  // namespace

bool SameRecords(const Document& a, const Document& b) {
    bool same = true;
    ForEachTableMember(
        [&](auto member, TableId) { same = same && SameTable(a.*member, b.*member); });
    return same;
}

void EditHistory::Push(std::deque<Snapshot>& stack, Snapshot snapshot) {
    stack.push_back(std::move(snapshot));
    if (stack.size() > kLevels) stack.pop_front();
}

bool EditHistory::Record(std::unique_ptr<Document> before, const Document& after) {
    if (!before || SameRecords(*before, after)) return false;
    Push(undo_, {std::move(before), pans_.size()});
    redo_.clear();
    return true;
}

bool EditHistory::Swap(std::deque<Snapshot>& from, std::deque<Snapshot>& to, Document& doc) {
    if (from.empty()) return false;
    Snapshot back = std::move(from.back());
    from.pop_back();
    // Copied before the assignment below overwrites it. It already contains the pans made so far,
    // so it is marked with the current count.
    Push(to, {std::make_unique<Document>(doc), pans_.size()});
    doc = *back.Doc;
    // A copy marked 2 when the list holds 5 gets pans 2, 3 and 4, in order.
    for (std::size_t k = back.PansBefore; k < pans_.size(); ++k)
        ShiftDocument(doc, pans_[k].Along, pans_[k].Delta);
    return true;
}

bool EditHistory::Undo(Document& doc) {
    return Swap(undo_, redo_, doc);
}

bool EditHistory::Redo(Document& doc) {
    return Swap(redo_, undo_, doc);
}

void EditHistory::NotePan(Axis axis, float delta) {
    // With no copy kept, no copy needs the shift.
    if (undo_.empty() && redo_.empty()) {
        // No remaining copy holds an index into the list, so counting can restart from zero.
        pans_.clear();
        return;
    }
    pans_.push_back({axis, delta});
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    pans_.clear();
}

void RunEditingCommand(Session& s, Host& host, void (*command)(Session&, Host&)) {
    // A command is never started from within another; should one be, its changes belong to the
    // outer command's step.
    if (s.Input.Busy || s.PaletteShown) {
        command(s, host);
        return;
    }
    auto before = std::make_unique<Document>(s.Doc);
    command(s, host);
    // A command that leaves the palette open makes no step here; its copy is simply discarded.
    if (!s.PaletteShown) s.Edits.Record(std::move(before), s.Doc);
}

namespace {

void Step(Session& s, Host& host, bool (EditHistory::*way)(Document&)) {
    if (s.Input.Busy || s.PaletteShown) return;
    if (!(s.Edits.*way)(s.Doc)) return;
    s.Modified = true;
    RedrawColour(s, host);
}

}  // namespace

void UndoEdit(Session& s, Host& host) {
    Step(s, host, &EditHistory::Undo);
}

void RedoEdit(Session& s, Host& host) {
    Step(s, host, &EditHistory::Redo);
}

}  // namespace zarn
