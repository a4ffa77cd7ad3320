// The drawer of every element. Each draws one record (numbered from 1) through the primitives.
// `ink` is black for a normal drawing and white to erase; `monochrome` is the black-and-white
// redraw. A drawer checks every reference it follows into another table.
#pragma once

#include "document/document.h"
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

// Lines, supplies and junctions (circuit_symbols.cpp).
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

}  // namespace zarn
