#include "export/jpeg_writer.h"

#include <QRgb>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <stdexcept>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
// After jpeglib.h: the codes of its messages.
#include <jerror.h>

#include "document/file_io.h"

namespace zarn {

namespace {

constexpr const char* kNoMemory = "Mémoire insuffisante pour coder l'image JPEG";

// The first piece of the output; it doubles as the encoder fills it.
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the one frame below that holds no object with a destructor. Nothing libjpeg calls back (the
// destination below) jumps with an object of its own alive.
struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    std::longjmp(errors->Jump, 1);
}

void NoOutput(j_common_ptr) {}

// The encoder writes into a vector that the caller owns: libjpeg never allocates, frees or hands
// back the output, so no path can free it twice or lose it. A piece that cannot be had, or would
// pass the most bytes allowed, is libjpeg's own out-of-memory error.
struct Destination {
    jpeg_destination_mgr Base;
    std::vector<std::uint8_t>* Out;
    std::size_t MaxBytes;
};

Destination& DestinationOf(j_compress_ptr info) {
    return *reinterpret_cast<Destination*>(info->dest);
}

// Grows the output to `size` bytes (at most the bound) and points the encoder past the first
// `kept`, which are already written. False when the memory is not there.
bool Grow(Destination& d, std::size_t kept, std::size_t size) {
    size = std::min(size, d.MaxBytes);
    if (size <= kept) return false;
    try {
        d.Out->resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    d.Base.next_output_byte = d.Out->data() + kept;
    d.Base.free_in_buffer = size - kept;
    return true;
}

void InitDestination(j_compress_ptr info) {
    Destination& d = DestinationOf(info);
    d.Out->clear();
    // The error leaves this frame before jumping: no exception is in flight then.
    if (!Grow(d, 0, kFirstChunk)) ERREXIT(info, JERR_OUT_OF_MEMORY);
}

boolean EmptyOutputBuffer(j_compress_ptr info) {
    Destination& d = DestinationOf(info);
    // libjpeg calls this with the whole piece full, whatever free_in_buffer says.
    const std::size_t kept = d.Out->size();
    if (!Grow(d, kept, kept * 2)) ERREXIT(info, JERR_OUT_OF_MEMORY);
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    Destination& d = DestinationOf(info);
    // Shrinking never allocates.
    d.Out->resize(d.Out->size() - d.Base.free_in_buffer);
}

// Writes row `y` of `image` as packed RGB into `rgb`, in the calling thread: the pictures this
// encodes reach a gigabyte, and a whole-image conversion would both copy them and start worker
// threads, which under a memory limit may never start. The drawing surface's formats are read
// directly; any other is converted one row at a time, which Qt does without threads. False when
// that row's copy cannot be had.
bool RgbRow(const QImage& image, int y, unsigned char* rgb) {
    const int width = image.width();
    QImage converted;
    const uchar* line = image.constScanLine(y);
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        converted = image.copy(0, y, width, 1).convertToFormat(QImage::Format_RGB32);
        if (converted.isNull()) return false;
        line = converted.constScanLine(0);
    }
    const auto* pixels = reinterpret_cast<const QRgb*>(line);
    for (int x = 0; x < width; ++x) {
        *rgb++ = static_cast<unsigned char>(qRed(pixels[x]));
        *rgb++ = static_cast<unsigned char>(qGreen(pixels[x]));
        *rgb++ = static_cast<unsigned char>(qBlue(pixels[x]));
    }
    return true;
}

enum class Outcome { Written, NoMemory, Failed };

// Compresses `image` into `destination`'s vector, one row through `row` (3 bytes a pixel). On
// failure `message` holds the encoder's words; the encoder is released either way.
Outcome Compress(const QImage& image, Destination& destination, unsigned char* row, char* message) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = ErrorExit;
    errors.Base.output_message = NoOutput;
    if (setjmp(errors.Jump) != 0) {
        const bool memory = errors.Base.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.Message);
        return memory ? Outcome::NoMemory : Outcome::Failed;
    }
    jpeg_create_compress(&info);
    destination.Base.init_destination = InitDestination;
    destination.Base.empty_output_buffer = EmptyOutputBuffer;
    destination.Base.term_destination = TermDestination;
    info.dest = &destination.Base;
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The error is raised here, in this frame, which holds nothing to destroy.
        if (!RgbRow(image, static_cast<int>(info.next_scanline), row))
            ERREXIT(&info, JERR_OUT_OF_MEMORY);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return Outcome::Written;
}

}  // namespace

Status EncodeJpeg(const QImage& image, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    out.clear();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return Status::Fail("Image vide : rien à enregistrer en JPEG");
    std::vector<unsigned char> row;
    try {
        row.resize(static_cast<std::size_t>(image.width()) * 3);
    } catch (const std::bad_alloc&) {
        return Status::Fail(kNoMemory);
    }
    Destination destination{};
    destination.Out = &out;
    destination.MaxBytes = maxBytes;
    char message[JMSG_LENGTH_MAX] = {};
    const Outcome outcome = Compress(image, destination, row.data(), message);
    if (outcome == Outcome::Written) return Status::Ok();
    // What was begun is given back at once: the caller may be short of memory.
    std::vector<std::uint8_t>().swap(out);
    if (outcome == Outcome::NoMemory) return Status::Fail(kNoMemory);
    return Status::Fail(std::string("Erreur de l'encodeur JPEG : ") + message);
}

Status WriteJpeg(const QImage& image, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (Status s = EncodeJpeg(image, bytes); !s) return s;
    return WriteFileAtomically(path, bytes);
}

}  // namespace zarn
