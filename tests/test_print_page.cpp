// Printing: the page drawn for the print dialog and for `zarn-cli convert ... .pdf`, and the PDF
// read back by a real reader (poppler's pdftoppm) and laid over the screen's picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <string>
#include <vector>

#include "document/json_codec.h"
#include "export/output_formats.h"
#include "export/print_page.h"
#include "export/surface_picture.h"
#include "fixtures.h"
#include "ink.h"
#include "scripted_session.h"
#include "session/print_command.h"

namespace zarn {
namespace {

using test::InkBounds;
using test::IsInk;
using test::TempDir;

bool HasColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return true;
        }
    return false;
}

TEST(PrintPage, FitKeepsProportionsAndCentresTheSpareRoom) {
    struct Case {
        QRect bounds;
        QRectF page;
        qreal scale;
        QRectF placed;  // where the bounds land
    };
    const std::vector<Case> cases = {
        // Wider than the page's shape: fills the width, centred vertically.
        {QRect(0, 0, 400, 100), QRectF(0, 0, 800, 600), 2, QRectF(0, 200, 800, 200)},
        // Taller: fills the height, centred horizontally.
        {QRect(0, 0, 100, 300), QRectF(0, 0, 800, 600), 2, QRectF(300, 0, 200, 600)},
        // Away from the origin and shrunk; the page offset kept.
        {QRect(1000, 500, 1600, 600), QRectF(50, 40, 800, 600), 0.5, QRectF(50, 190, 800, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed.x());
        const QTransform t = FitToPage(c.bounds, c.page);
        EXPECT_DOUBLE_EQ(t.m11(), c.scale);
        EXPECT_DOUBLE_EQ(t.m22(), c.scale);
        const QRectF placed = t.mapRect(QRectF(c.bounds));
        EXPECT_NEAR(placed.left(), c.placed.left(), 1e-9);
        EXPECT_NEAR(placed.top(), c.placed.top(), 1e-9);
        EXPECT_NEAR(placed.width(), c.placed.width(), 1e-9);
        EXPECT_NEAR(placed.height(), c.placed.height(), 1e-9);
    }
    EXPECT_TRUE(FitToPage(QRect(), QRectF(0, 0, 800, 600)).isIdentity());
    // A damaged diagram wider than an int counts: fitted all the same.
    const QTransform wide =
        FitToPage(QRect(QPoint(-(1 << 30), 0), QPoint(1 << 30, 99)), QRectF(0, 0, 800, 600));
    EXPECT_DOUBLE_EQ(wide.m11(), 800 / (2.0 * (1 << 30) + 1));
}

TEST(PrintPage, BoundsHoldEverythingTheScreenPaints) {
    auto doc = test::SampleDiagram();
    const QRect bounds = DiagramBounds(*doc);
    const QImage screen = RenderSurface(*doc, 1, true, QSize(1000, 800));
    const QRect ink = InkBounds(screen);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(bounds.contains(ink))
        << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
    // and not much more: pens and the text's line spacing add a few pixels.
    EXPECT_LE(bounds.width() - ink.width(), 8);
    EXPECT_LE(bounds.height() - ink.height(), 8);
    EXPECT_TRUE(DiagramBounds(*test::EmptyDocument()).isEmpty());
}

TEST(PrintPage, TheDrawingStaysInsideThePageAndSpansIt) {
    auto doc = test::SampleDiagram();
    // A page inside a larger sheet, so that ink beyond the page's edges would show.
    for (const QRect page : {QRect(100, 80, 1000, 700), QRect(60, 100, 500, 900)}) {
        SCOPED_TRACE(page.width());
        QImage sheet(page.width() + 200, page.height() + 200, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        DrawDiagramPage(*doc, painter, page);
        painter.end();
        const QRect ink = InkBounds(sheet);
        EXPECT_TRUE(page.contains(ink));
        EXPECT_LE(std::min(page.width() - ink.width(), page.height() - ink.height()), 6);
    }
}

TEST(PrintCommand, PrintsALandscapePageInBlackAndWhiteFittedToThePage) {
    test::ScriptedSession t;
    auto doc = test::SampleDiagram();
    t.Doc() = *doc;
    // The last export named a picture; the page is still the diagram's.
    t.S->DiagramFile = "dossier/schema.zrw";
    t.S->DocumentPath = "tmp/Temporaire.bmp";
    // The sample shows pressure in colour on the screen; the page must not.
    ASSERT_TRUE(HasColour(RenderSurface(*doc, 1, false, QSize(800, 600))));

    t.Host.AnswerPrint(PrintOutcome::Printed);
    PrintDiagram(*t.S, t.Host);
    ASSERT_TRUE(t.Host.AnswersUsed());
    ASSERT_EQ(t.Host.Dialogs.size(), 1u);
    EXPECT_EQ(t.Host.Dialogs[0].Kind, "print");
    EXPECT_EQ(t.Host.Dialogs[0].Filter, "schema.zrw");
    ASSERT_EQ(t.Host.PrintLayouts.size(), 1u);
    EXPECT_EQ(t.Host.PrintLayouts[0].orientation(), QPageLayout::Landscape);
    EXPECT_EQ(t.Host.PrintLayouts[0].pageSize().id(), QPageSize::A4);

    const QImage& page = t.Host.PrintedPage;
    ASSERT_GT(page.width(), page.height());
    EXPECT_FALSE(HasColour(page));
    // Fitted: the ink spans the page on one axis and is centred on the other, within the pens'
    // and the rounding's few pixels.
    const QRect ink = InkBounds(page);
    ASSERT_FALSE(ink.isEmpty());
    const int spareX = page.width() - ink.width(), spareY = page.height() - ink.height();
    EXPECT_LE(std::min(spareX, spareY), 6) << spareX << " " << spareY;
    EXPECT_LE(std::abs(ink.left() - (page.width() - 1 - ink.right())), 6);
    EXPECT_LE(std::abs(ink.top() - (page.height() - 1 - ink.bottom())), 6);
    EXPECT_TRUE(t.Host.Messages.empty());
    EXPECT_EQ(t.S->DocumentPath, "tmp/Temporaire.bmp");
    EXPECT_EQ(t.S->DiagramFile, "dossier/schema.zrw");
}

TEST(PrintCommand, CancelledFailedOrUnprintable) {
    {
        SCOPED_TRACE("cancelled, the diagram having no file but an export having named one");
        test::ScriptedSession t;
        t.S->DocumentPath = "tmp/Temporaire.bmp";
        t.Host.AnswerPrint(PrintOutcome::Cancelled);
        PrintDiagram(*t.S, t.Host);
        EXPECT_EQ(t.Host.Dialogs.at(0).Filter, "Zarn");
        EXPECT_TRUE(t.Host.PrintedPage.isNull());
        EXPECT_TRUE(t.Host.Messages.empty());
    }
    {
        SCOPED_TRACE("refused by the printer");
        test::ScriptedSession t;
        t.Host.AnswerPrint(PrintOutcome::Failed);
        PrintDiagram(*t.S, t.Host);
        ASSERT_EQ(t.Host.Messages.size(), 1u);
        EXPECT_EQ(t.Host.Messages[0].Icon, MessageIcon::Error);
        EXPECT_EQ(t.Host.Messages[0].Text,
                  "L'impression n'a pas pu se faire : l'imprimante a refusé la page.");
    }
    {
        SCOPED_TRACE("not a number");
        test::ScriptedSession t;
        t.Doc() = *test::SampleDiagram();
        t.Doc().Cylinders[1].X = std::nanf("");
        PrintDiagram(*t.S, t.Host);
        EXPECT_TRUE(t.Host.Dialogs.empty());
        ASSERT_EQ(t.Host.Messages.size(), 1u);
        EXPECT_EQ(t.Host.Messages[0].Text,
                  "Schéma impossible à imprimer : vérin 1 : coordonnée qui n'est pas un nombre "
                  "fini.");
    }
}

// The PDF as poppler renders it, in grey levels, at `dpi`, without smoothing; null when
// pdftoppm is not installed.
QImage RenderPdf(const std::string& pdf, double dpi, const std::string& outBase) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {"-r", QString::number(dpi, 'f', 4), "-gray", "-aa", "no", "-aaVector", "no",
                   "-singlefile", QString::fromStdString(pdf), QString::fromStdString(outBase)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(QString::fromStdString(outBase + ".pgm"));
}

// The share of `a`'s ink pixels with no ink of `b` within two pixels, `b` laid over `a` by their
// ink boxes' top-left corners and stretched by the boxes' sizes.
double UnmatchedInk(const QImage& a, const QRect& boxA, const QImage& b, const QRect& boxB) {
    long ink = 0, unmatched = 0;
    const double sx = double(boxB.width()) / boxA.width(),
                 sy = double(boxB.height()) / boxA.height();
    for (int y = boxA.top(); y <= boxA.bottom(); ++y)
        for (int x = boxA.left(); x <= boxA.right(); ++x) {
            if (!IsInk(a.pixel(x, y))) continue;
            ++ink;
            const int bx = boxB.left() + int(std::lround((x - boxA.left()) * sx));
            const int by = boxB.top() + int(std::lround((y - boxA.top()) * sy));
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = b.valid(bx + dx, by + dy) && IsInk(b.pixel(bx + dx, by + dy));
            if (!found) ++unmatched;
        }
    return ink == 0 ? 1.0 : double(unmatched) / double(ink);
}

TEST(PdfOutput, APdfReaderShowsTheSameDrawingAsTheBlackAndWhitePicture) {
    TempDir dir;
    std::string json;
    {
        QFile f(QStringLiteral(ZARN_EXAMPLES_DIR "/cycle-aller-retour.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        json = f.readAll().toStdString();
    }
    auto example = test::EmptyDocument();
    ASSERT_TRUE(ReadDiagramJson(json, *example));
    struct Case {
        const char* name;
        const Document* doc;
    };
    auto sample = test::SampleDiagram();
    for (const Case& c : {Case{"sample", sample.get()}, Case{"example", example.get()}}) {
        SCOPED_TRACE(c.name);
        const std::string pdf = dir.File(std::string(c.name) + ".pdf");
        ASSERT_TRUE(FindOutputFormat(".pdf")->Write(*c.doc, PictureOptions{}, pdf));

        // Rendered so that one surface pixel is one pixel again: the page's printable area in
        // points, the fit's scale in points per surface pixel, 72 points an inch.
        const QRectF area = DefaultPrintLayout().paintRect(QPageLayout::Point);
        const QRect bounds = DiagramBounds(*c.doc);
        const double pointsPerPixel =
            std::min(area.width() / bounds.width(), area.height() / bounds.height());
        const QImage page = RenderPdf(pdf, 72 / pointsPerPixel, dir.File(c.name));
        if (page.isNull()) GTEST_SKIP() << "pdftoppm absent ou en échec";
        // A4 landscape.
        EXPECT_GT(page.width(), page.height());

        const QImage screen = RenderSurface(*c.doc, 1, true, PictureSize(*c.doc, 1, {1, 1}));
        const QRect inkScreen = InkBounds(screen), inkPage = InkBounds(page);
        ASSERT_FALSE(inkPage.isEmpty());
        // Same extent to two pixels: half a pixel of pen on each side, and pdftoppm rounding
        // the page's position to whole pixels.
        EXPECT_LE(std::abs(inkPage.width() - inkScreen.width()), 2);
        EXPECT_LE(std::abs(inkPage.height() - inkScreen.height()), 2);
        // Same layout of ink both ways. Lines and outlines match up to rounding: a one-pixel line
        // at a fractional position on the page may fall on either neighbouring row, and the two
        // ink boxes may differ by a pixel, hence the two-pixel neighbourhood. The glyphs differ,
        // the screen's font being hinted for its pixel grid and the PDF's drawn from outlines,
        // and small glyphs account for the few per cent left over.
        const double screenUnmatched = UnmatchedInk(screen, inkScreen, page, inkPage);
        const double pageUnmatched = UnmatchedInk(page, inkPage, screen, inkScreen);
        std::printf(
            "%s: ink %dx%d on the picture, %dx%d on the page; %.4f of the picture's "
            "ink and %.4f of the page's unmatched\n",
            c.name, inkScreen.width(), inkScreen.height(), inkPage.width(), inkPage.height(),
            screenUnmatched, pageUnmatched);
        EXPECT_LE(screenUnmatched, 0.03);
        EXPECT_LE(pageUnmatched, 0.03);
    }
}

}  // namespace
}  // namespace zarn
