// A canvas that records an enhanced metafile (EMF) through libuemf: every primitive becomes one
// record, in device units of one surface pixel, so that the file replays the drawing as vectors.
// The settings a figure needs come before its first record: a move is written with the line that
// starts there, after the line's pen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/status.h"
#include "drawing/canvas.h"

namespace zarn {

class EmfCanvas : public Canvas {
  public:
    // A fresh recording of a picture `width` by `height` pixels.
    EmfCanvas(int width, int height);
    ~EmfCanvas() override;
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

    // Ends the recording (objects released, end-of-file record, header completed) and hands out
    // the file's bytes. The canvas records nothing afterwards.
    Status Finish(std::vector<std::uint8_t>& bytes);

    void SetPenColor(Color color) override { pen_.Colour = color; }
    void SetPenStyle(PenStyle style, int width) override;
    void SetPenMode(PenMode mode) override { mode_ = mode; }
    void SetBrush(BrushStyle style, Color color) override;
    void SetFontHeight(int pixels) override { fontHeight_ = pixels; }
    int FontHeight() const override { return fontHeight_; }
    void SetFontColor(Color color) override { fontColor_ = color; }

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(std::span<const CanvasPoint> points) override;
    void TextOut(int x, int y, std::string_view cp1252) override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }

  private:
    struct Pen {
        Color Colour = kBlack;
        PenStyle Style = PenStyle::Solid;
        int Width = 1;
        friend bool operator==(const Pen&, const Pen&) = default;
    };
    struct Brush {
        BrushStyle Style = BrushStyle::Solid;
        Color Colour = kWhite;
        friend bool operator==(const Brush&, const Brush&) = default;
    };

    // Appends a record built by a libuemf setter and frees it; a null one marks the recording
    // as failed. Any record ends the figure that the lines drew.
    void Append(char* record);
    // The settings are only written when a figure needs them and they differ from those the
    // file already holds.
    void ApplyPen();
    void ApplyBrush();
    void ApplyText();
    // Creates an object, selects it and deletes the one it replaces.
    void Replace(std::uint32_t& handle, std::uint32_t created, char* record);

    int width_, height_;
    // The library's file in memory and its object table.
    struct File;
    std::unique_ptr<File> file_;
    bool failed_ = false;
    bool finished_ = false;

    // What the drawing asked for.
    Pen pen_;
    PenMode mode_ = PenMode::Copy;
    Brush brush_;
    int fontHeight_ = 10;
    Color fontColor_ = kBlack;
    // The current position, where the next line starts; the file's only while a figure is open,
    // that is while the last record written is a line of it.
    CanvasPoint position_{0, 0};
    bool figureOpen_ = false;

    // What the file holds; unset until first written. A clear brush is the stock one, with no
    // handle of the file's own.
    std::uint32_t penHandle_ = 0, brushHandle_ = 0, fontHandle_ = 0;
    Pen writtenPen_;
    Brush writtenBrush_;
    bool brushWritten_ = false;
    int writtenFontHeight_ = 0;
    std::uint32_t writtenRop2_ = 0, writtenBkMode_ = 0;  // 0: not written yet
    bool textColourWritten_ = false, bkColourWritten_ = false;
    Color writtenTextColour_ = kBlack, writtenBkColour_ = kWhite;
};

}  // namespace zarn
