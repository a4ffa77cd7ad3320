// The formats a diagram can be written in, one row each, with what each can do: `zarn-cli`
// chooses a row by a file's extension, finds there whether it may read it, convert to it, write a
// run's diagram or phase diagram in it, and builds its usage and its refusals from the rows; the
// menu's exports take their dialog filter and writer from it. A new format is one new row.
#pragma once

#include <QImage>
#include <QSize>
#include <span>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/status.h"
#include "drawing/draw_state.h"

namespace zarn {

class AtomicFile;
struct FileLeftovers;

struct PictureOptions {
    // The drawing state the SVG records through. The window passes its own, whose canvas gets
    // the filled squares and the font height that the recording paints; null: a fresh one over
    // an 800 by 600 surface.
    DrawState* Draw = nullptr;
    // The time of day in the SVG's comment; empty: now.
    std::string TimeText;
    // Raster pictures: the screen as shown, written as it is; null: a fresh surface drawn at the
    // zoom, in the colours and at the size below, grown to hold the whole diagram unless the size
    // was given.
    const QImage* Picture = nullptr;
    float Zoom = 1.0f;
    bool Monochrome = false;
    QSize Size{800, 600};
    bool SizeGiven = false;
};

// What a row can be used for; a row has several.
enum FormatUse : unsigned {
    kReadable = 1u << 0,        // a diagram to read: `convert`'s input, `check`, `run`
    kConvertOutput = 1u << 1,   // `convert`'s output
    kRunOutput = 1u << 2,       // `run --out`: the diagram after the last step
    kPhaseDiagram = 1u << 3,    // `run --phases`: the phase diagram of the run
    kPictureOptions = 1u << 4,  // takes --zoom, --mono and --size
    kDrawn = 1u << 5,           // drawn with the toolkit's painter and fonts
};

struct OutputFormat {
    std::string_view Extension;     // with its dot, lower case: ".svg"
    std::string_view DialogFilter;  // the save dialog's filter: "Fichier .SVG|*.svg"
    unsigned Uses;                  // FormatUse bits
    std::string_view Note;          // said of it in the usage; may be empty
    // Writes the file atomically: on failure any earlier file is left as it was.
    Status (*Write)(const Document& doc, const PictureOptions& options, const std::string& path);
    // kReadable rows: reads the file into `doc`, whole or not at all; what the file held that a
    // save would not write back goes to `leftovers` when given.
    Status (*Read)(const std::string& path, Document& doc, FileLeftovers* leftovers) = nullptr;
    // kRunOutput rows: the file's bytes into an open file, as they are made, without a copy.
    Status (*WriteInto)(const Document& doc, AtomicFile& file) = nullptr;
};

// Every row, in the order the user reads them.
std::span<const OutputFormat> OutputFormats();

// The row of `extension` (".svg", any case), or null.
const OutputFormat* FindOutputFormat(std::string_view extension);

// The row of the extension that ends `path`, or null.
const OutputFormat* OutputFormatOf(const std::string& path);

// The row of the extension that ends `path` if it has `use`, or null.
const OutputFormat* FormatOf(const std::string& path, FormatUse use);

// The extensions of the rows that have `use`, for a message: ".zrw, .json, .svg ou .png", the
// last two joined by `last`.
std::string ExtensionsText(FormatUse use, std::string_view last = " ou ");

// The extensions of every row for a message: ".zrw, .json, .svg ou .png".
std::string OutputExtensionsText();

// Why `path` is refused for `use`, in French, naming the extensions expected: "format de sortie
// inconnu (.zrw ou .json attendu)".
std::string UnknownFormatText(FormatUse use);

}  // namespace zarn
