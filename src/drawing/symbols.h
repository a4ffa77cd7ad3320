// The drawer of every element. Each draws one record (numbered from 1) through the primitives.
// `ink` is black for a normal drawing and white to erase; `monochrome` is the black-and-white
// redraw. A drawer checks every reference it follows into another table.
#pragma once

#include "document/document.h"
#include "document/kinds/registry.h"
#include "drawing/draw_state.h"

namespace zarn {

// Cylinders (cylinder_symbol.cpp).
void DrawCylinder(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);

// Valves with their actuators (valve_symbol.cpp). `shift` is the sideways shift of the boxes.
void DrawValve(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);
void DrawValveActuator(DrawState& g, const Document& doc, int actuator, Color ink, bool monochrome,
                       float shift, int position);

// Push buttons, roller sensors and logic cells (signal_device_symbol.cpp).
void DrawSignalDevice(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);
void SetLogicCellFont(DrawState& g);

// Lines, supplies and junctions (line_symbol.cpp, supply_symbol.cpp, junction_symbol.cpp).
void DrawPowerLine(DrawState& g, const Document& doc, int index, bool monochrome);
void DrawControlLine(DrawState& g, const Document& doc, int index, bool monochrome);
void DrawPowerSupply(DrawState& g, const Document& doc, int index, Color color, bool monochrome);
void DrawControlSupply(DrawState& g, const Document& doc, int index, Color color, bool monochrome);
void DrawPowerJunction(DrawState& g, const Document& doc, int index, bool monochrome);
void DrawControlJunction(DrawState& g, const Document& doc, int index, bool monochrome);

// Memories, sequencers and text labels (memory_symbol.cpp, sequencer_symbol.cpp,
// text_label_symbol.cpp).
void DrawMemory(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);
void DrawSequencer(DrawState& g, const Document& doc, int index, bool monochrome);
void DrawSequencerSteps(DrawState& g, const Document& doc, int index);
void DrawTextLabel(DrawState& g, const Document& doc, int index, Color color);

// The time-delay valve, the counter and the one-way flow control (time_delay_valve_symbol.cpp,
// counter_symbol.cpp, flow_control_symbol.cpp).
void DrawTimeDelayValve(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);
void DrawCounter(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);
void DrawFlowControl(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);

#ifdef ZARN_SCRATCH_KIND
// The scratch kind (scratch_symbol.cpp).
void DrawScratch(DrawState& g, const Document& doc, int index, Color ink, bool monochrome);
#endif

// ---- One drawer a kind ----
// Each kind drawn as a symbol has its DrawSymbol: record `index` as the whole picture draws it,
// `ink` black, or white to wipe it (supplies keep their colour but when wiped); each kind of line
// its DrawLineRecord. The lists that draw every kind (redraw.h) reach them by kind, so that a kind
// added without its drawer does not build.
inline void DrawSymbol(KindTag<ElementKind::Cylinder>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawCylinder(g, doc, i, ink, mono);
}
inline void DrawSymbol(KindTag<ElementKind::Valve>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawValve(g, doc, i, ink, mono);
}
inline void DrawSymbol(KindTag<ElementKind::SignalDevice>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawSignalDevice(g, doc, i, ink, mono);
}
inline void DrawSymbol(KindTag<ElementKind::PowerSupply>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawPowerSupply(g, doc, i, ink == kWhite ? kWhite : kRed, mono);
}
inline void DrawSymbol(KindTag<ElementKind::ControlSupply>, DrawState& g, const Document& doc,
                       int i, Color ink, bool mono) {
    DrawControlSupply(g, doc, i, ink == kWhite ? kWhite : kPurple, mono);
}
inline void DrawSymbol(KindTag<ElementKind::PowerJunction>, DrawState& g, const Document& doc,
                       int i, Color, bool mono) {
    DrawPowerJunction(g, doc, i, mono);
}
inline void DrawSymbol(KindTag<ElementKind::ControlJunction>, DrawState& g, const Document& doc,
                       int i, Color, bool mono) {
    DrawControlJunction(g, doc, i, mono);
}
inline void DrawSymbol(KindTag<ElementKind::Memory>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawMemory(g, doc, i, ink, mono);
}
inline void DrawSymbol(KindTag<ElementKind::Sequencer>, DrawState& g, const Document& doc, int i,
                       Color, bool mono) {
    DrawSequencer(g, doc, i, mono);
}
inline void DrawSymbol(KindTag<ElementKind::TextLabel>, DrawState& g, const Document& doc, int i,
                       Color ink, bool) {
    DrawTextLabel(g, doc, i, ink);
}
inline void DrawSymbol(KindTag<ElementKind::TimeDelayValve>, DrawState& g, const Document& doc,
                       int i, Color ink, bool mono) {
    DrawTimeDelayValve(g, doc, i, ink, mono);
}
inline void DrawSymbol(KindTag<ElementKind::Counter>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawCounter(g, doc, i, ink, mono);
}
inline void DrawSymbol(KindTag<ElementKind::FlowControl>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawFlowControl(g, doc, i, ink, mono);
}
#ifdef ZARN_SCRATCH_KIND
inline void DrawSymbol(KindTag<ElementKind::Scratch>, DrawState& g, const Document& doc, int i,
                       Color ink, bool mono) {
    DrawScratch(g, doc, i, ink, mono);
}
#endif

inline void DrawLineRecord(KindTag<ElementKind::PowerLine>, DrawState& g, const Document& doc,
                           int i, bool mono) {
    DrawPowerLine(g, doc, i, mono);
}
inline void DrawLineRecord(KindTag<ElementKind::ControlLine>, DrawState& g, const Document& doc,
                           int i, bool mono) {
    DrawControlLine(g, doc, i, mono);
}

}  // namespace zarn
