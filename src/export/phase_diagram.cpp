#include "export/phase_diagram.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <span>

#include "document/file_io.h"
#include "document/number_text.h"
#include "drawing/qt_paint.h"
#include "export/surface_picture.h"
#include "simulation/execution.h"

namespace zarn {

namespace {

constexpr float kMargin = 16, kCaptionWidth = 170;
constexpr float kTitleHeight = 34, kExpectedHeight = 36, kNumbersHeight = 22;
constexpr float kCylinderRow = 64, kLevelInset = 12, kBarRow = 24, kBarInset = 6;
// Columns narrow as the run grows, so that a long run stays on one page width.
constexpr float kWidestColumn = 28, kNarrowestColumn = 4, kGridWidth = 900;
constexpr int kLightGrey = 200, kMidGrey = 130;

float ColumnWidth(int lastStep) {
    return std::clamp(kGridWidth / float(std::max(lastStep, 1)), kNarrowestColumn, kWidestColumn);
}

// How the run meets the sequence expected of it. A run that has so far written only the beginning
// of it agrees up to there: in the window the run goes on.
std::string Verdict(const std::vector<StrokeGroup>& expected,
                    const std::vector<StrokeGroup>& actual) {
    const SequenceComparison c = CompareSequence(expected, actual);
    if (c.Same || c.Agreeing < actual.size() || actual.size() >= expected.size()) return c.Message;
    const std::size_t n = actual.size(), m = expected.size();
    if (n == 0)
        return "En attente du premier mouvement (" + IntegerText(static_cast<long long>(m)) +
               (m > 1 ? " attendus)." : " attendu).");
    return "Séquence conforme jusqu'ici (" + IntegerText(static_cast<long long>(n)) +
           (n > 1 ? " mouvements sur " : " mouvement sur ") +
           IntegerText(static_cast<long long>(m)) + ").";
}

QFont ShapeFont(const PhaseShape& s) {
    QFont font = DiagramFont(s.Size);
    font.setBold(s.Bold);
    return font;
}

qreal TextWidth(const PhaseShape& s) {
    return QFontMetricsF(ShapeFont(s)).horizontalAdvance(QString::fromStdString(s.Text));
}

class Layout {
  public:
    explicit Layout(const RunHistory& h) : h_(h) {
        column_ = ColumnWidth(h.LastStep());
        left_ = kMargin + kCaptionWidth;
        right_ = left_ + column_ * float(std::max(h.LastStep(), 1));
        d_.Width = PhaseDiagramWidth(h.LastStep());
        d_.GridLeft = int(left_);
    }

    PhaseDiagram Build() {
        const std::vector<StrokeGroup> groups = Strokes(h_);
        d_.Sequence = SequenceText(groups);
        float y = kMargin;
        Text(kMargin, y + 18,
             h_.Empty()
                 ? "Aucune exécution enregistrée"
                 : "Séquence : " + (d_.Sequence.empty() ? "aucune course complète" : d_.Sequence),
             16, true);
        WidenToLastText();
        y += kTitleHeight;
        if (!h_.Empty() && h_.Expected()) {
            // The sequence written on the diagram (or given to grade the run), and how the run
            // meets it.
            const std::string expected = SequenceText(*h_.Expected());
            Text(kMargin, y + 2,
                 "Séquence attendue : " + (expected.empty() ? "aucun mouvement" : expected), 12);
            WidenToLastText();
            Text(kMargin, y + 20, Verdict(*h_.Expected(), groups), 12);
            WidenToLastText();
            y += kExpectedHeight;
        }
        d_.GridTop = int(y);
        StepNumbers(y);
        const float gridTop = y + kNumbersHeight;
        y = gridTop;
        for (int c = 1; c <= h_.Cylinders(); ++c)
            y = CylinderRow(y, c, groups);
        for (int v = 1; v <= h_.Valves(); ++v) {
            const int positions = h_.ValvePositionCounts()[std::size_t(v - 1)];
            const std::string name = Named(h_.Rows().Valves, v, "Distributeur ");
            for (int p = 2; p <= positions; ++p)
                y = BarRow(y, name + " : position " + IntegerText(p),
                           [&](int s) { return h_.Spool(s, v) == p; });
        }
        for (int i = 1; i <= h_.Devices(); ++i) {
            const std::string caption = DeviceCaption(i);
            if (caption.empty()) continue;
            y = BarRow(y, caption, [&](int s) { return h_.Actuated(s, i) == 2; });
        }
        // A memory's bar while it is set.
        for (int m = 1; m <= h_.Memories(); ++m)
            y = BarRow(y, Named(h_.Rows().Memories, m, "Mémoire "),
                       [&](int s) { return h_.MemoryState(s, m) == 2; });
        for (int q = 1; q <= h_.Sequencers(); ++q)
            y = SequencerRow(y, q);
        if (!h_.Empty()) {
            // The step lines over the whole height, behind nothing but drawn last in light grey:
            // the shapes are painted in order, so they go first.
            std::vector<PhaseShape> grid;
            for (int s = 0; s <= h_.LastStep(); ++s)
                grid.push_back(LineShape(X(s), gridTop - 4, X(s), y, 0.5f, kLightGrey));
            d_.Shapes.insert(d_.Shapes.begin(), grid.begin(), grid.end());
        }
        d_.Height = int(y + kMargin);
        return std::move(d_);
    }

  private:
    float X(int step) const { return left_ + column_ * float(step); }

    // A short run is narrower than the lines above it: the picture widens to show them whole.
    void WidenToLastText() {
        d_.Width = std::max(d_.Width,
                            int(std::ceil(kMargin + TextWidth(d_.Shapes.back()))) + int(kMargin));
    }

    static PhaseShape LineShape(float x1, float y1, float x2, float y2, float width, int grey) {
        PhaseShape s;
        s.Kind = PhaseShapeKind::Line;
        s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2, s.Width = width, s.Grey = grey;
        return s;
    }
    void Line(float x1, float y1, float x2, float y2, float width, int grey = 0) {
        d_.Shapes.push_back(LineShape(x1, y1, x2, y2, width, grey));
    }
    void Box(float x1, float y1, float x2, float y2, int grey = 0) {
        PhaseShape s;
        s.Kind = PhaseShapeKind::Box;
        s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2, s.Grey = grey;
        d_.Shapes.push_back(s);
    }
    void Text(float x, float y, std::string text, int size, bool bold = false,
              PhaseShape::Align anchor = PhaseShape::Align::Start) {
        PhaseShape s;
        s.Kind = PhaseShapeKind::Text;
        s.X1 = x, s.Y1 = y, s.Text = std::move(text), s.Size = size, s.Bold = bold;
        s.Anchor = anchor;
        d_.Shapes.push_back(s);
    }

    void StepNumbers(float y) {
        if (h_.Empty()) return;
        // A number every `every` steps, far enough apart to be read.
        int every = 1;
        while (column_ * float(every) < 26)
            every = every == 1 ? 2 : every == 2 ? 5 : every * 2;
        Text(kMargin, y + 14, "Pas", 11, true);
        for (int s = 0; s <= h_.LastStep(); s += every)
            Text(X(s), y + 14, IntegerText(s), 11, false, PhaseShape::Align::Middle);
    }

    // The rod between its home level (bottom, "0") and its far level (top, "1"); the strokes
    // written above the step where they end.
    float CylinderRow(float y, int c, const std::vector<StrokeGroup>& groups) {
        const std::string& name = h_.Names()[std::size_t(c - 1)];
        const float far = y + kLevelInset + 8, home = y + kCylinderRow - kLevelInset;
        Text(kMargin, (far + home) / 2 + 5, "Vérin " + name, 13, true);
        Text(left_ - 6, far + 4, "1", 11, false, PhaseShape::Align::End);
        Text(left_ - 6, home + 4, "0", 11, false, PhaseShape::Align::End);
        Line(left_, far, right_, far, 0.6f, kMidGrey);
        Line(left_, home, right_, home, 0.6f, kMidGrey);
        auto level = [&](int step) {
            const int p = std::clamp(h_.Rod(step, c), kRodRetracted, kRodExtended);
            return home -
                   (home - far) * float(p - kRodRetracted) / float(kRodExtended - kRodRetracted);
        };
        for (int s = 1; s <= h_.LastStep(); ++s)
            Line(X(s - 1), level(s - 1), X(s), level(s), 2.5f);
        if (h_.LastStep() == 0 && !h_.Empty()) Line(X(0) - 3, level(0), X(0) + 3, level(0), 2.5f);
        for (const StrokeGroup& g : groups)
            for (const Stroke& s : g)
                if (s.Cylinder == name)
                    Text(X(s.Step), s.Out ? far - 4 : home + 11, StrokeText(s), 10, true,
                         PhaseShape::Align::Middle);
        Line(kMargin, y + kCylinderRow, right_, y + kCylinderRow, 0.5f, kLightGrey);
        return y + kCylinderRow;
    }

    // A filled bar over the steps where `on` holds: the state after step s is drawn from step
    // s−1 to s, beside the rod's move during that step.
    template <typename On>
    float BarRow(float y, const std::string& caption, On on) {
        Text(kMargin, y + kBarRow / 2 + 4, caption, 11);
        const float top = y + kBarInset, bottom = y + kBarRow - kBarInset;
        Line(left_, bottom, right_, bottom, 0.6f, kMidGrey);
        for (int s = 1; s <= h_.LastStep(); ++s) {
            if (!on(s)) continue;
            int end = s;
            while (end + 1 <= h_.LastStep() && on(end + 1))
                ++end;
            Box(X(s - 1), top, X(end), bottom);
            s = end;
        }
        return y + kBarRow;
    }

    float SequencerRow(float y, int q) {
        Text(kMargin, y + kBarRow / 2 + 4,
             Named(h_.Rows().Sequencers, q, "Séquenceur ") + " : étape", 11);
        const float top = y + kBarInset - 2, bottom = y + kBarRow - kBarInset + 2;
        for (int s = 1; s <= h_.LastStep(); ++s) {
            const int step = h_.SequencerStep(s, q);
            int end = s;
            while (end + 1 <= h_.LastStep() && h_.SequencerStep(end + 1, q) == step)
                ++end;
            Line(X(s - 1), top, X(s - 1), bottom, 1);
            Line(X(s - 1), top, X(end), top, 1);
            Line(X(s - 1), bottom, X(end), bottom, 1);
            if (step != 0 && X(end) - X(s - 1) >= 10)
                Text((X(s - 1) + X(end)) / 2, bottom - 3, IntegerText(step), 10, true,
                     PhaseShape::Align::Middle);
            s = end;
        }
        if (h_.LastStep() > 0) Line(right_, top, right_, bottom, 1);
        return y + kBarRow;
    }

    // The name a label gives element `number` of a table, else the table's word and the number.
    static std::string Named(const std::vector<std::string>& names, int number,
                             const std::string& word) {
        const std::string& name = names[std::size_t(number - 1)];
        return name.empty() ? word + IntegerText(number) : name;
    }

    // Buttons and sensors have a row, captioned by their label where they have one; logic cells,
    // whose state the user never sets, have none.
    std::string DeviceCaption(int i) const {
        const std::string n = IntegerText(i);
        const SignalKind kind = h_.DeviceKinds()[std::size_t(i - 1)];
        if (IsLogicCell(kind)) return {};
        const std::string& name = h_.Rows().Devices[std::size_t(i - 1)];
        if (!name.empty()) return name;
        switch (kind) {
            case SignalKind::RollerHorizontal:
            case SignalKind::RollerVertical:
                return "Capteur " + n + " (galet)";
            case SignalKind::PushButton:
            case SignalKind::PushButtonDetent:
                return "Bouton " + n;
            default:
                return "Capteur " + n;
        }
    }

    const RunHistory& h_;
    PhaseDiagram d_;
    float column_ = kWidestColumn, left_ = 0, right_ = 0;
};

// Two decimals at most: a hundredth of a pixel is below what any reader shows.
std::string Number(float v) {
    return DecimalText(static_cast<double>(v), 2);
}

std::string Grey(int grey) {
    std::string text = "#";
    for (int i = 0; i < 3; ++i)
        AppendHexByte(text, static_cast<unsigned>(grey));
    return text;
}

Status PngTooLarge() {
    return Status::Fail("diagramme trop grand pour une image PNG : l'écrire en .svg");
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

}  // namespace

int PhaseDiagramWidth(int lastStep) {
    const float right =
        kMargin + kCaptionWidth + ColumnWidth(lastStep) * float(std::max(lastStep, 1));
    return int(right + kMargin);
}

PhaseDiagram LayOutPhaseDiagram(const RunHistory& history) {
    return Layout(history).Build();
}

void PaintPhaseDiagram(QPainter& painter, const PhaseDiagram& d) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, d.Width, d.Height), Qt::white);
    for (const PhaseShape& s : d.Shapes) {
        const QColor colour(s.Grey, s.Grey, s.Grey);
        switch (s.Kind) {
            case PhaseShapeKind::Line:
                painter.setPen(QPen(colour, s.Width, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(s.X1, s.Y1), QPointF(s.X2, s.Y2));
                break;
            case PhaseShapeKind::Box:
                painter.fillRect(QRectF(QPointF(s.X1, s.Y1), QPointF(s.X2, s.Y2)), colour);
                break;
            case PhaseShapeKind::Text: {
                const QFont font = ShapeFont(s);
                const QString text = QString::fromStdString(s.Text);
                const qreal width = TextWidth(s);
                qreal x = s.X1;
                if (s.Anchor == PhaseShape::Align::Middle) x -= width / 2;
                if (s.Anchor == PhaseShape::Align::End) x -= width;
                painter.setFont(font);
                painter.setPen(colour);
                painter.drawText(QPointF(x, s.Y1), text);
                break;
            }
        }
    }
    painter.restore();
}

QImage PhaseDiagramImage(const PhaseDiagram& d) {
    QImage image(std::max(d.Width, 1), std::max(d.Height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPhaseDiagram(painter, d);
    return image;
}

std::string PhaseDiagramSvg(const PhaseDiagram& d) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string width = IntegerText(d.Width), height = IntegerText(d.Height);
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
           "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    svg += "<title>Diagramme des phases</title>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<g font-family=\"Arial, Liberation Sans, sans-serif\" stroke-linecap=\"round\">\n";
    for (const PhaseShape& s : d.Shapes) {
        switch (s.Kind) {
            case PhaseShapeKind::Line:
                svg += "<line x1=\"" + Number(s.X1) + "\" y1=\"" + Number(s.Y1) + "\" x2=\"" +
                       Number(s.X2) + "\" y2=\"" + Number(s.Y2) + "\" stroke=\"" + Grey(s.Grey) +
                       "\" stroke-width=\"" + Number(s.Width) + "\"/>\n";
                break;
            case PhaseShapeKind::Box:
                svg += "<rect x=\"" + Number(std::min(s.X1, s.X2)) + "\" y=\"" +
                       Number(std::min(s.Y1, s.Y2)) + "\" width=\"" +
                       Number(std::abs(s.X2 - s.X1)) + "\" height=\"" +
                       Number(std::abs(s.Y2 - s.Y1)) + "\" fill=\"" + Grey(s.Grey) + "\"/>\n";
                break;
            case PhaseShapeKind::Text: {
                const char* anchor = s.Anchor == PhaseShape::Align::Middle ? "middle"
                                     : s.Anchor == PhaseShape::Align::End  ? "end"
                                                                           : "start";
                svg += "<text x=\"" + Number(s.X1) + "\" y=\"" + Number(s.Y1) + "\" font-size=\"" +
                       IntegerText(s.Size) + "\" text-anchor=\"" + anchor + "\" fill=\"" +
                       Grey(s.Grey) + "\"" + (s.Bold ? " font-weight=\"bold\"" : "") + ">" +
                       Escaped(s.Text) + "</text>\n";
                break;
            }
        }
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

Status EncodePhaseDiagram(const PhaseDiagram& d, const std::string& extension, std::string& bytes) {
    if (extension == ".png") {
        if (d.Width > kMaxPictureSide || d.Height > kMaxPictureSide) return PngTooLarge();
        return EncodeImage(PhaseDiagramImage(d), "PNG", bytes);
    }
    if (extension != ".svg")
        return Status::Fail("format du diagramme inconnu : .svg ou .png attendu");
    bytes = PhaseDiagramSvg(d);
    return Status::Ok();
}

Status PhaseDiagramFits(const RunHistory& started, int lastStep, const std::string& extension) {
    if (extension != ".png") return Status::Ok();
    // The rows do not depend on the number of steps: the diagram of the start has them all.
    const int height = LayOutPhaseDiagram(started).Height;
    if (PhaseDiagramWidth(lastStep) > kMaxPictureSide || height > kMaxPictureSide)
        return PngTooLarge();
    return Status::Ok();
}

Status WritePhaseDiagram(const PhaseDiagram& d, const std::string& path) {
    std::string bytes;
    if (Status s = EncodePhaseDiagram(d, ExtensionOf(path), bytes); !s) return s;
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace zarn
