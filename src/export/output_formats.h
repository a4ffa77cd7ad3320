// The formats a diagram can be written in, one row each: `zarn-cli convert` chooses a row by the
// output file's extension and the menu's exports take their dialog filter and writer from it, so
// that a new picture format is one new row.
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

struct OutputFormat {
    std::string_view Extension;     // with its dot, lower case: ".svg"
    std::string_view DialogFilter;  // the save dialog's filter: "Fichier .SVG|*.svg"
    // Writes the file atomically: on failure any earlier file is left as it was.
    Status (*Write)(const Document& doc, const PictureOptions& options, const std::string& path);
};

// Every row, in the order the user reads them.
std::span<const OutputFormat> OutputFormats();

// The row of `extension` (".svg", any case), or null.
const OutputFormat* FindOutputFormat(std::string_view extension);

// The row of the extension that ends `path`, or null.
const OutputFormat* OutputFormatOf(const std::string& path);

// The extensions of every row for a message: ".zrw, .json, .svg ou .png".
std::string OutputExtensionsText();

}  // namespace zarn
