/*
 * Converts one sample diagram through the command line to PNG, JPEG and BMP, and holds the other
 * two against the PNG. JPEG files are read back through libjpeg itself, which also gives the
 * coding mode and the quantisation steps that a plain picture reader would hide. The later tests
 * call the encoder directly with generated noise, to cover pixel formats and output that runs out
 * of room. A failed conversion or encoding must leave no partial result, neither on disk nor in
 * the caller's vector.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "document/constructors.h"
#include "document/diagram_file.h"
#include "export/jpeg_writer.h"
#include "fixtures.h"

namespace zarn {
namespace {

// What libjpeg itself reads back from a JPEG file.
struct DecodedJpeg {
    bool Ok = false;
    // Starts at the value the test rejects, so a result that was never filled in cannot pass for a
    // baseline file.
    bool Progressive = true;
    int Components = 0;
    int LumaQuant0 = 0, LumaQuant1 = 0;  // the first two steps of the luminance table
    QImage Pixels;
};

// Base must stay the first member: libjpeg hands back only a pointer to it, and Jump casts that
// pointer to the whole structure to reach the jump buffer.
struct JumpingErrors {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

// libjpeg requires error_exit not to return, and its default one ends the process; jumping back
// into Decode turns a bad file into an ordinary test failure.
void Jump(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->Jump, 1);
}

DecodedJpeg Decode(const std::vector<std::uint8_t>& bytes) {
    DecodedJpeg out;
    jpeg_decompress_struct info;
    JumpingErrors errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = Jump;
    // Reached a second time when Jump fires. A fresh result is returned because locals changed
    // since setjmp, such as out, have no dependable value after the jump.
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_decompress(&info);
        return DecodedJpeg{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    out.Progressive = info.progressive_mode != 0;
    out.Components = info.num_components;
    out.LumaQuant0 = info.quant_tbl_ptrs[0]->quantval[0];
    out.LumaQuant1 = info.quant_tbl_ptrs[0]->quantval[1];
    // Has to stand between the header, whose reading sets the default output colour space, and the
    // start of decompression, which fixes it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.Pixels = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                        QImage::Format_RGB888);
    // Reading a row advances output_scanline. Each row goes through scanLine because QImage pads
    // rows to four bytes: 333 pixels take 999 bytes but occupy 1000.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.Pixels.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.Ok = true;
    return out;
}

// Mean absolute difference per colour channel, from 0 to 255. Both pictures must have the same
// size and not be empty; callers check the size first, since the loops follow the first picture
// only.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (double(x.width()) * x.height() * 3);
}

class RasterPictures : public testing::Test {
  protected:
    void SetUp() override {
        test::WriteAll(dir.File("a.zrw"), EncodeDiagram(*test::SampleDiagram()));
    }
    // Returns the exit code, 0 for success; what the command prints is dropped.
    int Convert(const std::string& out, std::vector<std::string> options) {
        std::vector<std::string> args = {"convert", dir.File("a.zrw"), dir.File(out)};
        args.insert(args.end(), options.begin(), options.end());
        std::ostringstream o, e;
        return RunCli(args, o, e);
    }
    test::TempDir dir;
};

TEST_F(RasterPictures, JpegIsBaselineColourQualityNinetyAndCloseToThePng) {
    for (const auto& options : std::vector<std::vector<std::string>>{
             {}, {"--mono", "--zoom", "1.7"}, {"--size", "333x211"}}) {
        SCOPED_TRACE(options.empty() ? "defaults" : options[0]);
        ASSERT_EQ(Convert("a.png", options), 0);
        ASSERT_EQ(Convert("a.jpg", options), 0);
        const QImage png(QString::fromStdString(dir.File("a.png")));
        const DecodedJpeg jpeg = Decode(test::ReadAll(dir.File("a.jpg")));
        ASSERT_TRUE(jpeg.Ok);
        EXPECT_FALSE(jpeg.Progressive);
        EXPECT_EQ(jpeg.Components, 3);
        // libjpeg's standard luminance steps 16 and 11 scaled for quality 90.
        EXPECT_EQ(jpeg.LumaQuant0, 3);
        // At quality 90 libjpeg scales its steps by 200 - 2 * 90 = 20 per cent, in integers: (16 *
        // 20 + 50) / 100 = 3 and (11 * 20 + 50) / 100 = 2.
        EXPECT_EQ(jpeg.LumaQuant1, 2);
        ASSERT_EQ(jpeg.Pixels.size(), png.size());
        EXPECT_LT(MeanDifference(jpeg.Pixels, png), 2.0);
    }
}

TEST_F(RasterPictures, BitmapIsTwentyFourBitAndPixelIdenticalToThePng) {
    ASSERT_EQ(Convert("a.png", {"--zoom", "1.3"}), 0);
    ASSERT_EQ(Convert("a.bmp", {"--zoom", "1.3"}), 0);
    const std::vector<std::uint8_t> bytes = test::ReadAll(dir.File("a.bmp"));
    ASSERT_GT(bytes.size(), 30u);
    // The field is little-endian, low byte first; the size check above keeps both reads inside the
    // file.
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);  // bits per pixel
    const QImage png(QString::fromStdString(dir.File("a.png")));
    const QImage bmp(QString::fromStdString(dir.File("a.bmp")));
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), png.convertToFormat(QImage::Format_RGB32));
}

TEST_F(RasterPictures, AFailedWriteLeavesNothingAndTheEarlierFile) {
    for (const char* name : {"absent/a.jpg", "absent/a.bmp"}) {
        EXPECT_NE(Convert(name, {}), 0) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    }
    test::WriteAll(dir.File("old.jpg"), {1, 2, 3});
    // A null picture makes the encoder fail, and the three bytes already in the file must survive
    // the attempt.
    const QImage nothing;
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(EncodeJpeg(nothing, bytes));
    EXPECT_FALSE(WriteJpeg(nothing, dir.File("old.jpg")));
    EXPECT_EQ(test::ReadAll(dir.File("old.jpg")), (std::vector<std::uint8_t>{1, 2, 3}));
}

// Noise, which JPEG cannot compress much: a few hundred kilobytes, so that the output grows
// several times on the way.
QImage Noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same picture on
            // every run. The top 24 bits become the colour, under an opaque alpha.
            state = state * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (state >> 8);
        }
    }
    return image;
}

TEST(JpegEncoder, EveryPixelFormatCodesAsItsColours) {
    const QImage noise = Noise(97, 61);
    for (const QImage::Format format :
         {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_Indexed8, QImage::Format_Mono, QImage::Format_Grayscale8}) {
        SCOPED_TRACE(static_cast<int>(format));
        // The reference below is made from this converted picture, not from the noise, so colours
        // lost to a palette or to black and white count on both sides.
        const QImage image = noise.convertToFormat(format);
        std::vector<std::uint8_t> direct, throughRgb;
        ASSERT_TRUE(EncodeJpeg(image, direct));
        ASSERT_TRUE(EncodeJpeg(image.convertToFormat(QImage::Format_RGB32), throughRgb));
        EXPECT_EQ(direct, throughRgb);
    }
}

// The output cannot grow past a bound at each point of its growth: in the first piece, at its
// end, after it has doubled, one byte short of the whole. Each is the memory message with
// nothing kept, and the encoder is whole again for the next picture; a bound just above the
// whole stops the last doubling short and still gives every byte.
TEST(JpegEncoder, OutputThatCannotGrowIsTheMemoryMessage) {
    const QImage noise = Noise(700, 500);
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(EncodeJpeg(noise, whole));
    // Above 262144 bytes, so every bound listed below, up to 3 * 65536 = 196608, really falls
    // short of the whole.
    ASSERT_GT(whole.size(), std::size_t{4} << 16);
    for (const std::size_t bound :
         {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{1} << 16,
          (std::size_t{1} << 16) + 1, std::size_t{3} << 16, whole.size() - 1}) {
        SCOPED_TRACE(bound);
        // Filled beforehand, so that finding it empty proves the failure cleared it.
        std::vector<std::uint8_t> bytes = {1, 2, 3};
        const Status s = EncodeJpeg(noise, bytes, bound);
        EXPECT_FALSE(s);
        EXPECT_EQ(s.Message(), "Mémoire insuffisante pour coder l'image JPEG");
        EXPECT_TRUE(bytes.empty());
        std::vector<std::uint8_t> again;
        ASSERT_TRUE(EncodeJpeg(noise, again, whole.size() + 1000));
        EXPECT_EQ(again, whole);
    }
}

}  // namespace
}  // namespace zarn
