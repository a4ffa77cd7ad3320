// A loaded diagram drawn as the window draws it, at a zoom taken from the input: onto a canvas
// that draws nothing (the drawers' own work), onto the screen's bitmap without its wipe, and
// through the size reckoning of a picture export.
#include <QGuiApplication>
#include <QSize>

#include "drawing/image_canvas.h"
#include "drawing/redraw.h"
#include "export/surface_picture.h"
#include "fuzz_support.h"

using namespace zarn;

// Text on the bitmap needs the application's fonts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The zooms the menu reaches, 0.5 to 2.5 and a little beyond.
    const float zoom = 0.25f + static_cast<float>(data[0] % 24) * 0.125f;
    auto doc = fuzz::LoadInput(data + 1, size - 1);
    if (!doc) return 0;
    DrawState g;
    g.ZoomFactor = zoom;
    fuzz::NullCanvas null(1920, 1080);
    g.ActiveCanvas = &null;
    DrawAll(g, *doc, (data[0] & 0x80) != 0);
    // One bitmap for the whole run: a wipe per input would cost more than the drawing.
    static ImageCanvas screen(320, 240);
    g.ActiveCanvas = &screen;
    DrawAll(g, *doc, false);
    const QSize picture = PictureSize(*doc, zoom, QSize(800, 600));
    if (picture.width() < 800 || picture.height() < 600 || picture.width() > kMaxPictureSide ||
        picture.height() > kMaxPictureSide)
        fuzz::Broken();
    return 0;
}
