#include "export/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
// After jpeglib.h: the codes of its messages.
#include <jerror.h>

#include "document/file_io.h"

namespace zarn {

namespace {

constexpr const char* kNoMemory = "Mémoire insuffisante pour coder l'image JPEG";

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the one frame below that holds no object with a destructor.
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

// Compresses `rows` (packed RGB, `width` × `height`) into a buffer that libjpeg allocates.
// Returns false with the encoder's message on failure; the encoder is released either way.
bool Compress(const unsigned char* rows, int stride, int width, int height, unsigned char** buffer,
              unsigned long* size, char* message) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = ErrorExit;
    errors.Base.output_message = NoOutput;
    if (setjmp(errors.Jump) != 0) {
        const bool memory = errors.Base.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", memory ? kNoMemory : errors.Message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rows) +
                       static_cast<std::ptrdiff_t>(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

Status EncodeJpeg(const QImage& image, std::vector<std::uint8_t>& out) {
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return Status::Fail("Image vide : rien à enregistrer en JPEG");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Qt gives a null image when it cannot get the memory for the copy.
    if (rgb.isNull()) return Status::Fail(kNoMemory);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = Compress(rgb.constBits(), static_cast<int>(rgb.bytesPerLine()), rgb.width(),
                             rgb.height(), &buffer, &size, message);
    bool copied = false;
    if (ok) {
        try {
            out.assign(buffer, buffer + size);
            copied = true;
        } catch (const std::bad_alloc&) {
        }
    }
    std::free(buffer);
    if (!ok) {
        if (std::string_view(message) == kNoMemory) return Status::Fail(kNoMemory);
        return Status::Fail(std::string("Erreur de l'encodeur JPEG : ") + message);
    }
    if (!copied) return Status::Fail(kNoMemory);
    return Status::Ok();
}

Status WriteJpeg(const QImage& image, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (Status s = EncodeJpeg(image, bytes); !s) return s;
    return WriteFileAtomically(path, bytes);
}

}  // namespace zarn
