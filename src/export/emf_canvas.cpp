#include "export/emf_canvas.h"

#include <uemf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "document/cp1252.h"

namespace zarn {

namespace {

// libuemf builds the file in memory but insists on opening a file of its own, which it writes
// when finishing. It gets the null device: the bytes go to the atomic writer instead, so that a
// failed export leaves any earlier file as it was.
#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// The reference device is a 96-dpi screen of 1920 by 1080 pixels (508 by 286 mm): one pixel is
// 2540 / 96 hundredths of a millimetre.
constexpr int kDeviceWidth = 1920, kDeviceHeight = 1080;
constexpr int kDeviceWidthMm = 508, kDeviceHeightMm = 286;
constexpr double kHundredthsMmPerPixel = 2540.0 / 96.0;

// The face is left to the reader's nearest sans-serif when it lacks this one.
constexpr char16_t kFontFace[] = u"Arial";

U_COLORREF ColourRef(Color c) {
    return colorref3_set(c.R, c.G, c.B);
}

U_RECTL Rect(int left, int top, int right, int bottom) {
    U_RECTL r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// The library's header says it: a pen wider than one pixel is a geometric one, and then only
// solid. Its square ends and mitred corners are those of the screen's wide pens.
std::uint32_t Win32PenStyle(PenStyle style, int width) {
    if (width > 1 && style == PenStyle::Solid)
        return U_PS_GEOMETRIC | U_PS_SOLID | U_PS_ENDCAP_SQUARE | U_PS_JOIN_MITER;
    switch (style) {
        case PenStyle::Dotted:
            return U_PS_DOT;
        case PenStyle::DashDot:
            return U_PS_DASHDOT;
        case PenStyle::Solid:
            break;
    }
    return U_PS_SOLID;
}

}  // namespace

struct EmfCanvas::File {
    EMFTRACK* Track = nullptr;
    EMFHANDLES* Handles = nullptr;
    ~File() {
        if (Track != nullptr) {
            // Only emf_finish closes the library's file; an unfinished recording closes it here.
            if (Track->fp != nullptr) std::fclose(Track->fp);
            Track->fp = nullptr;
            emf_free(&Track);
        }
        if (Handles != nullptr) emf_htable_free(&Handles);
    }
};

EmfCanvas::EmfCanvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), file_(std::make_unique<File>()) {
    if (emf_start(kNullDevice, 1u << 16, 1u << 16, &file_->Track) != 0) {
        file_->Track = nullptr;
        failed_ = true;
        return;
    }
    if (emf_htable_create(64, 64, &file_->Handles) != 0) {
        file_->Handles = nullptr;
        failed_ = true;
        return;
    }
    // Bounds and frame are inclusive: the last pixel is width - 1.
    const U_RECTL bounds = Rect(0, 0, width_ - 1, height_ - 1);
    const U_RECTL frame =
        Rect(0, 0, static_cast<int>(std::lround(width_ * kHundredthsMmPerPixel)) - 1,
             static_cast<int>(std::lround(height_ * kHundredthsMmPerPixel)) - 1);
    Append(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr,
                           sizel_set(kDeviceWidth, kDeviceHeight),
                           sizel_set(kDeviceWidthMm, kDeviceHeightMm), 0));
    // Text is placed by its top-left corner, as on the screen.
    Append(U_EMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT | U_TA_NOUPDATECP));
}

EmfCanvas::~EmfCanvas() = default;

void EmfCanvas::Append(char* record) {
    // Whatever record this is, the next line to draw starts a figure of its own.
    figureOpen_ = false;
    if (record == nullptr) {
        failed_ = true;
        return;
    }
    if (failed_ || finished_) {
        std::free(record);
        return;
    }
    // The library frees the record once copied, but not when it could not grow its buffer.
    if (emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), file_->Track, 1) != 0) {
        std::free(record);
        failed_ = true;
    }
}

void EmfCanvas::Replace(std::uint32_t& handle, std::uint32_t created, char* record) {
    Append(record);
    if (failed_) return;
    Append(selectobject_set(created, file_->Handles));
    // Deselected by the selection above, the old object can go.
    if (handle != 0) Append(deleteobject_set(&handle, file_->Handles));
    handle = created;
}

void EmfCanvas::SetPenStyle(PenStyle style, int width) {
    pen_.Style = style;
    pen_.Width = std::max(width, 1);
}

void EmfCanvas::SetBrush(BrushStyle style, Color color) {
    brush_.Style = style;
    brush_.Colour = color;
}

void EmfCanvas::ApplyPen() {
    if (failed_) return;
    if (penHandle_ == 0 || pen_ != writtenPen_) {
        const std::uint32_t style = Win32PenStyle(pen_.Style, pen_.Width);
        std::uint32_t created = 0;
        char* record = nullptr;
        if (pen_.Style != PenStyle::Solid && pen_.Width == 1) {
            // A one-pixel dotted or dash-dot pen is the same cosmetic pen for GDI in either kind
            // of record, but Inkscape draws the simple kind's dots as dashes one unit long and one
            // apart with round ends, which fill the gaps, and the extended kind's two apart.
            PU_EXTLOGPEN pen = extlogpen_set(U_PS_COSMETIC | style, 1, U_BS_SOLID,
                                             ColourRef(pen_.Colour), 0, 0, nullptr);
            if (pen != nullptr)
                record = extcreatepen_set(&created, file_->Handles, nullptr, 0, nullptr, pen);
            std::free(pen);
        } else {
            const U_LOGPEN pen =
                logpen_set(style, point32_set(pen_.Width, 0), ColourRef(pen_.Colour));
            record = createpen_set(&created, file_->Handles, pen);
        }
        Replace(penHandle_, created, record);
        writtenPen_ = pen_;
    }
    const std::uint32_t rop2 = mode_ == PenMode::Invert ? U_R2_NOT : U_R2_COPYPEN;
    if (rop2 != writtenRop2_) {
        Append(U_EMRSETROP2_set(rop2));
        writtenRop2_ = rop2;
    }
}

void EmfCanvas::ApplyBrush() {
    if (failed_) return;
    const bool clear = brush_.Style == BrushStyle::Clear;
    // Clear brushes are all the same, whatever their colour.
    if (brushWritten_ &&
        (clear ? writtenBrush_.Style == BrushStyle::Clear : brush_ == writtenBrush_))
        return;
    if (clear) {
        // The stock hollow brush: Inkscape fills with the brush before when the hollow brush is
        // one of the file's own.
        Append(selectobject_set(U_NULL_BRUSH, file_->Handles));
        if (brushHandle_ != 0) Append(deleteobject_set(&brushHandle_, file_->Handles));
        brushHandle_ = 0;
    } else {
        const U_LOGBRUSH brush = logbrush_set(U_BS_SOLID, ColourRef(brush_.Colour), 0);
        std::uint32_t created = 0;
        Replace(brushHandle_, created, createbrushindirect_set(&created, file_->Handles, brush));
    }
    writtenBrush_ = brush_;
    brushWritten_ = true;
}

void EmfCanvas::ApplyText() {
    if (failed_) return;
    if (fontHandle_ == 0 || fontHeight_ != writtenFontHeight_) {
        std::uint16_t face[U_LF_FACESIZE] = {};
        std::copy(std::begin(kFontFace), std::end(kFontFace), face);
        const U_LOGFONT font = logfont_set(
            fontHeight_, 0, 0, 0, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
            U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_VARIABLE_PITCH | U_FF_SWISS, face);
        std::uint32_t created = 0;
        Replace(fontHandle_, created,
                extcreatefontindirectw_set(&created, file_->Handles,
                                           reinterpret_cast<const char*>(&font), nullptr));
        writtenFontHeight_ = fontHeight_;
    }
    if (!textColourWritten_ || fontColor_ != writtenTextColour_) {
        Append(U_EMRSETTEXTCOLOR_set(ColourRef(fontColor_)));
        textColourWritten_ = true;
        writtenTextColour_ = fontColor_;
    }
    // A solid brush gives text an opaque background of its colour; a clear one none.
    const bool opaque = brush_.Style == BrushStyle::Solid;
    const std::uint32_t bkMode = opaque ? U_OPAQUE : U_TRANSPARENT;
    if (bkMode != writtenBkMode_) {
        Append(U_EMRSETBKMODE_set(bkMode));
        writtenBkMode_ = bkMode;
    }
    if (opaque && (!bkColourWritten_ || brush_.Colour != writtenBkColour_)) {
        Append(U_EMRSETBKCOLOR_set(ColourRef(brush_.Colour)));
        bkColourWritten_ = true;
        writtenBkColour_ = brush_.Colour;
    }
}

void EmfCanvas::MoveTo(int x, int y) {
    // Only kept: the move is written by the line that starts there, after the pen that line
    // needs, so that no setting falls between the records of one figure.
    position_ = {x, y};
    figureOpen_ = false;
}

void EmfCanvas::LineTo(int x, int y) {
    ApplyPen();
    // A line continues the figure of the line before only when nothing was written in between:
    // readers that turn a figure into one path (Inkscape) end the path at any other record and
    // drop a path that does not start with a move.
    if (!figureOpen_) Append(U_EMRMOVETOEX_set(point32_set(position_.X, position_.Y)));
    Append(U_EMRLINETO_set(point32_set(x, y)));
    position_ = {x, y};
    figureOpen_ = !failed_;
}

void EmfCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    ApplyPen();
    ApplyBrush();
    Append(U_EMRELLIPSE_set(Rect(x1, y1, x2, y2)));
}

void EmfCanvas::Polygon(std::span<const CanvasPoint> points) {
    if (points.empty()) return;
    ApplyPen();
    ApplyBrush();
    int left = points[0].X, right = left, top = points[0].Y, bottom = top;
    for (const CanvasPoint& p : points) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    const U_RECTL bounds = Rect(left, top, right, bottom);
    const auto count = static_cast<std::uint32_t>(points.size());
    constexpr int kMin = std::numeric_limits<std::int16_t>::min();
    constexpr int kMax = std::numeric_limits<std::int16_t>::max();
    if (left >= kMin && top >= kMin && right <= kMax && bottom <= kMax) {
        // The short form, as every polygon of a diagram on a screen-sized surface.
        std::vector<U_POINT16> small;
        small.reserve(points.size());
        for (const CanvasPoint& p : points)
            small.push_back(
                point16_set(static_cast<std::int16_t>(p.X), static_cast<std::int16_t>(p.Y)));
        Append(U_EMRPOLYGON16_set(bounds, count, small.data()));
    } else {
        std::vector<U_POINTL> large;
        large.reserve(points.size());
        for (const CanvasPoint& p : points)
            large.push_back(point32_set(p.X, p.Y));
        Append(U_EMRPOLYGON_set(bounds, count, large.data()));
    }
}

void EmfCanvas::TextOut(int x, int y, std::string_view cp1252) {
    if (cp1252.empty()) return;
    ApplyText();
    if (failed_) return;
    // Every Windows-1252 character is one UTF-16 unit.
    std::vector<std::uint16_t> text;
    text.reserve(cp1252.size());
    for (const char c : cp1252)
        text.push_back(static_cast<std::uint16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c))));
    const auto count = static_cast<std::uint32_t>(text.size());
    // Bounds as the extent of the picture estimates them: two thirds of the height per
    // character.
    const int h = std::abs(fontHeight_);
    const U_RECTL box = Rect(x, y, x + static_cast<int>(count) * h * 2 / 3, y + h);
    std::uint32_t* advances = dx_set(h, U_FW_NORMAL, count);
    char* emrText = advances == nullptr ? nullptr
                                        : emrtext_set(point32_set(x, y), count, 2, text.data(),
                                                      U_ETO_NONE, box, advances);
    std::free(advances);
    if (emrText == nullptr) {
        failed_ = true;
        return;
    }
    const auto scale = static_cast<U_FLOAT>(kHundredthsMmPerPixel);
    Append(U_EMREXTTEXTOUTW_set(box, U_GM_COMPATIBLE, scale, scale,
                                reinterpret_cast<PU_EMRTEXT>(emrText)));
    std::free(emrText);
}

Status EmfCanvas::Finish(std::vector<std::uint8_t>& bytes) {
    if (!finished_ && !failed_) {
        // Stock objects go back in before ours are deleted, so that none is deleted selected.
        if (penHandle_ != 0) {
            Append(selectobject_set(U_BLACK_PEN, file_->Handles));
            Append(deleteobject_set(&penHandle_, file_->Handles));
        }
        if (brushHandle_ != 0) {
            Append(selectobject_set(U_WHITE_BRUSH, file_->Handles));
            Append(deleteobject_set(&brushHandle_, file_->Handles));
        }
        if (fontHandle_ != 0) {
            Append(selectobject_set(U_DEVICE_DEFAULT_FONT, file_->Handles));
            Append(deleteobject_set(&fontHandle_, file_->Handles));
        }
        Append(U_EMREOF_set(0, nullptr, file_->Track));
        // Fills in the header's size, record and handle counts.
        if (!failed_ && emf_finish(file_->Track, file_->Handles) != 0) failed_ = true;
    }
    finished_ = true;
    if (failed_) return Status::Fail("Impossible de produire le métafichier");
    const auto* data = reinterpret_cast<const std::uint8_t*>(file_->Track->buf);
    bytes.assign(data, data + file_->Track->used);
    // The end-of-file record's last field repeats its size; libuemf puts the file size there.
    if (bytes.size() >= 20) {
        const std::size_t last = bytes.size() - 4;
        const std::size_t eofSize = sizeof(U_EMREOF) + sizeof(std::uint32_t);
        for (std::size_t i = 0; i < 4; ++i)
            bytes[last + i] = static_cast<std::uint8_t>(eofSize >> (8 * i));
    }
    return Status::Ok();
}

}  // namespace zarn
