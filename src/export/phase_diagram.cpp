#include "export/phase_diagram.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string_view>

#include "document/file_io.h"
#include "document/number_text.h"
#include "document/printable_text.h"
#include "drawing/qt_paint.h"
#include "export/surface_picture.h"
#include "export/svg_export.h"
#include "simulation/execution.h"
#include "simulation/kind_lists.h"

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
    // Measures the picture: its size comes from the lines above the steps and the number of
    // rows, which the steps do not change.
    explicit Layout(const RunHistory& h) : h_(h) {
        column_ = ColumnWidth(h.LastStep());
        left_ = kMargin + kCaptionWidth;
        right_ = left_ + column_ * float(std::max(h.LastStep(), 1));
        groups_ = Strokes(h_);
        sequence_ = SequenceText(groups_);
        heading_ = Heading();
        width_ = PhaseDiagramWidth(h_.LastStep());
        // A short run is narrower than the lines above it: the picture widens to show them whole.
        for (const PhaseShape& s : heading_)
            width_ = std::max(width_, int(std::ceil(kMargin + TextWidth(s))) + int(kMargin));
        numbersTop_ = kMargin + kTitleHeight + (heading_.size() > 1 ? kExpectedHeight : 0);
        gridTop_ = numbersTop_ + kNumbersHeight;
        bottom_ = gridTop_;
        for (const KindRows& kind : RowKinds()) {
            const std::size_t first = rows_.size();
            kind.Add(h_, rows_);
            for (std::size_t r = first; r < rows_.size(); ++r) {
                rows_[r].Draw = kind.Draw;
                bottom_ += kind.Height;
            }
        }
    }

    int Width() const { return width_; }
    // Where the step numbers begin (the lines above them are the header), and where the step
    // columns begin (the rows' captions are left of it).
    int GridTop() const { return int(numbersTop_); }
    int GridLeft() const { return int(left_); }
    int Height() const { return int(bottom_ + kMargin); }

    // The shapes go to `sink` in painting order, after the picture's size: none of them need be
    // kept.
    void Build(PhaseShapeSink& sink) {
        sink_ = &sink;
        sink.Begin(Width(), Height());
        // The step lines over the whole height, in light grey behind everything: the shapes are
        // painted in order, so they go first.
        if (!h_.Empty())
            for (int s = 0; s <= h_.LastStep(); ++s)
                Line(X(s), gridTop_ - 4, X(s), bottom_, 0.5f, kLightGrey);
        for (const PhaseShape& s : heading_)
            sink.Add(s);
        StepNumbers(numbersTop_);
        float y = gridTop_;
        for (const Row& row : rows_)
            y = (this->*row.Draw)(y, row);
    }

    const std::string& Sequence() const { return sequence_; }

    // One row of the picture.
    struct Row {
        int Number;    // the element's, from 1
        int Position;  // a valve's: the row shows the spool there
        std::string Caption;
        float (Layout::*Draw)(float y, const Row& row) = nullptr;  // gives the next row's top
    };
    // The rows of a kind shown in the phase diagram, each drawn `Height` high.
    struct KindRows {
        ElementKind Kind;
        void (*Add)(const RunHistory& h, std::vector<Row>& rows);  // in record order
        float Height;
        float (Layout::*Draw)(float y, const Row& row);
    };
    // The rows from top to bottom: the cylinders, then bars for the valves' positions past the
    // first, the sensors and buttons, the memories, the sequencers' steps, the time-delay valves'
    // outputs and the counters' counts.
    static constexpr std::array<KindRows, 7> RowKinds() {
        return {{
            {ElementKind::Cylinder, AddCylinderRows, kCylinderRow, &Layout::DrawCylinderRow},
            {ElementKind::Valve, AddValveRows, kBarRow, &Layout::DrawValveRow},
            {ElementKind::SignalDevice, AddDeviceRows, kBarRow, &Layout::DrawDeviceRow},
            {ElementKind::Memory, AddMemoryRows, kBarRow, &Layout::DrawMemoryRow},
            {ElementKind::Sequencer, AddSequencerRows, kBarRow, &Layout::DrawSequencerRow},
            {ElementKind::TimeDelayValve, AddTimeDelayValveRows, kBarRow,
             &Layout::DrawTimeDelayValveRow},
            {ElementKind::Counter, AddCounterRows, kBarRow, &Layout::DrawCounterRow},
        }};
    }

  private:
    static void AddCylinderRows(const RunHistory& h, std::vector<Row>& rows) {
        for (int c = 1; c <= h.Cylinders(); ++c)
            rows.push_back({c, 0, {}});
    }
    static void AddValveRows(const RunHistory& h, std::vector<Row>& rows) {
        for (int v = 1; v <= h.Valves(); ++v) {
            const int positions = h.ValvePositionCounts()[std::size_t(v - 1)];
            const std::string name = Named(h.Rows().Valves, v, "Distributeur ");
            for (int p = 2; p <= positions; ++p)
                rows.push_back({v, p, name + " : position " + IntegerText(p)});
        }
    }
    static void AddDeviceRows(const RunHistory& h, std::vector<Row>& rows) {
        for (int i = 1; i <= h.Devices(); ++i)
            if (std::string caption = DeviceCaption(h, i); !caption.empty())
                rows.push_back({i, 0, std::move(caption)});
    }
    static void AddMemoryRows(const RunHistory& h, std::vector<Row>& rows) {
        for (int m = 1; m <= h.Memories(); ++m)
            rows.push_back({m, 0, Named(h.Rows().Memories, m, "Mémoire ")});
    }
    static void AddSequencerRows(const RunHistory& h, std::vector<Row>& rows) {
        for (int q = 1; q <= h.Sequencers(); ++q)
            rows.push_back({q, 0, Named(h.Rows().Sequencers, q, "Séquenceur ") + " : étape"});
    }

    static void AddTimeDelayValveRows(const RunHistory& h, std::vector<Row>& rows) {
        for (int t = 1; t <= h.Count(ElementKind::TimeDelayValve); ++t)
            rows.push_back({t, 0, Named(h.Rows().TimeDelayValves, t, "Temporisation ")});
    }
    static void AddCounterRows(const RunHistory& h, std::vector<Row>& rows) {
        for (int c = 1; c <= h.Count(ElementKind::Counter); ++c)
            rows.push_back({c, 0, Named(h.Rows().Counters, c, "Compteur ") + " : comptage"});
    }

    float DrawCylinderRow(float y, const Row& row) { return CylinderRow(y, row.Number); }
    float DrawValveRow(float y, const Row& row) {
        return BarRow(y, row.Caption,
                      [&](int s) { return h_.Spool(s, row.Number) == row.Position; });
    }
    float DrawDeviceRow(float y, const Row& row) {
        return BarRow(y, row.Caption, [&](int s) { return h_.Actuated(s, row.Number) == 2; });
    }
    // A memory's bar while it is set.
    float DrawMemoryRow(float y, const Row& row) {
        return BarRow(y, row.Caption, [&](int s) { return h_.MemoryState(s, row.Number) == 2; });
    }
    float DrawSequencerRow(float y, const Row& row) {
        return ValueRow(y, row.Caption, false,
                        [&](int s) { return h_.SequencerStep(s, row.Number); });
    }
    // A time-delay valve's bar while its output passes its supply.
    float DrawTimeDelayValveRow(float y, const Row& row) {
        const auto& changes = h_.Changes(ElementKind::TimeDelayValve, row.Number);
        return BarRow(y, row.Caption, [&](int s) { return changes.At(s) == 1; });
    }
    float DrawCounterRow(float y, const Row& row) {
        const auto& changes = h_.Changes(ElementKind::Counter, row.Number);
        return ValueRow(y, row.Caption, true, [&](int s) { return int(changes.At(s)); });
    }

    // The written sequence; under it the sequence written on the diagram (or given to grade the
    // run), and how the run meets it.
    std::vector<PhaseShape> Heading() const {
        std::vector<PhaseShape> heading;
        const float y = kMargin + kTitleHeight;
        heading.push_back(TextShape(
            kMargin, kMargin + 18,
            h_.Empty() ? "Aucune exécution enregistrée"
                       : "Séquence : " + (sequence_.empty() ? "aucune course complète" : sequence_),
            16, true));
        if (!h_.Empty() && h_.Expected()) {
            const std::string expected = SequenceText(*h_.Expected());
            heading.push_back(TextShape(
                kMargin, y + 2,
                "Séquence attendue : " + (expected.empty() ? "aucun mouvement" : expected), 12));
            heading.push_back(TextShape(kMargin, y + 20, Verdict(*h_.Expected(), groups_), 12));
        }
        return heading;
    }

    float X(int step) const { return left_ + column_ * float(step); }

    void Line(float x1, float y1, float x2, float y2, float width, int grey = 0) {
        PhaseShape s;
        s.Kind = PhaseShapeKind::Line;
        s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2, s.Width = width, s.Grey = grey;
        sink_->Add(s);
    }
    void Box(float x1, float y1, float x2, float y2, int grey = 0) {
        PhaseShape s;
        s.Kind = PhaseShapeKind::Box;
        s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2, s.Grey = grey;
        sink_->Add(s);
    }
    static PhaseShape TextShape(float x, float y, std::string text, int size, bool bold = false,
                                PhaseShape::Align anchor = PhaseShape::Align::Start) {
        PhaseShape s;
        s.Kind = PhaseShapeKind::Text;
        s.X1 = x, s.Y1 = y, s.Text = std::move(text), s.Size = size, s.Bold = bold;
        s.Anchor = anchor;
        return s;
    }
    void Text(float x, float y, std::string text, int size, bool bold = false,
              PhaseShape::Align anchor = PhaseShape::Align::Start) {
        sink_->Add(TextShape(x, y, std::move(text), size, bold, anchor));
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
    float CylinderRow(float y, int c) {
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
        for (const StrokeGroup& g : groups_)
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

    // A value over the steps, a box for each run of steps where it stays the same, the value
    // written in it where there is room (0 only where `zero` says so): a sequencer's step, a
    // counter's count.
    template <typename Value>
    float ValueRow(float y, const std::string& caption, bool zero, Value value) {
        Text(kMargin, y + kBarRow / 2 + 4, caption, 11);
        const float top = y + kBarInset - 2, bottom = y + kBarRow - kBarInset + 2;
        for (int s = 1; s <= h_.LastStep(); ++s) {
            const int v = value(s);
            int end = s;
            while (end + 1 <= h_.LastStep() && value(end + 1) == v)
                ++end;
            Line(X(s - 1), top, X(s - 1), bottom, 1);
            Line(X(s - 1), top, X(end), top, 1);
            Line(X(s - 1), bottom, X(end), bottom, 1);
            if ((v != 0 || zero) && X(end) - X(s - 1) >= 10)
                Text((X(s - 1) + X(end)) / 2, bottom - 3, IntegerText(v), 10, true,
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
    static std::string DeviceCaption(const RunHistory& h, int i) {
        const std::string n = IntegerText(i);
        const SignalKind kind = h.DeviceKinds()[std::size_t(i - 1)];
        if (IsLogicCell(kind)) return {};
        const std::string& name = h.Rows().Devices[std::size_t(i - 1)];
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
    std::vector<Row> rows_;
    PhaseShapeSink* sink_ = nullptr;
    std::vector<StrokeGroup> groups_;
    std::string sequence_;
    std::vector<PhaseShape> heading_;
    int width_ = 0;
    float numbersTop_ = 0, gridTop_ = 0, bottom_ = 0;
    float column_ = kWidestColumn, left_ = 0, right_ = 0;
};

static_assert(NamesEveryKind(Layout::RowKinds(),
                             [](const KindRow& row) { return row.ShownInPhases; }),
              "Layout::RowKinds must name, once each, every kind shown in the phase diagram "
              "(ShownInPhases)");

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

// The text as XML character data: markup characters as entities, and neither the controls XML
// forbids nor, within one element, a line break.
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
    std::string carried;
    AppendXmlCharacters(carried, out, XmlSource::Utf8);
    return carried;
}

std::string SvgHead(int width, int height, const std::string& title = {}) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string w = IntegerText(width), h = IntegerText(height);
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    svg += "<title>" + Escaped(title.empty() ? PhaseDiagramTitle({}) : title) + "</title>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<g font-family=\"Arial, Liberation Sans, sans-serif\" stroke-linecap=\"round\">\n";
    return svg;
}

constexpr std::string_view kSvgTail = "</g>\n</svg>\n";

// One shape as an element on a line of its own.
void AppendSvgShape(std::string& svg, const PhaseShape& s) {
    switch (s.Kind) {
        case PhaseShapeKind::Line:
            svg += "<line x1=\"" + Number(s.X1) + "\" y1=\"" + Number(s.Y1) + "\" x2=\"" +
                   Number(s.X2) + "\" y2=\"" + Number(s.Y2) + "\" stroke=\"" + Grey(s.Grey) +
                   "\" stroke-width=\"" + Number(s.Width) + "\"/>\n";
            break;
        case PhaseShapeKind::Box:
            svg += "<rect x=\"" + Number(std::min(s.X1, s.X2)) + "\" y=\"" +
                   Number(std::min(s.Y1, s.Y2)) + "\" width=\"" + Number(std::abs(s.X2 - s.X1)) +
                   "\" height=\"" + Number(std::abs(s.Y2 - s.Y1)) + "\" fill=\"" + Grey(s.Grey) +
                   "\"/>\n";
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

// The SVG text written as the shapes come, handed to `write` in pieces of some hundred
// kilobytes: a long run's picture is never held whole. After a piece that could not be written
// the rest is dropped.
class SvgWriter final : public PhaseShapeSink {
  public:
    SvgWriter(const PhaseDiagramWrite& write, const std::string& title)
        : write_(write), title_(title) {}
    void Begin(int width, int height) override { text_ = SvgHead(width, height, title_); }
    void Add(const PhaseShape& s) override {
        AppendSvgShape(text_, s);
        if (text_.size() >= (256u << 10)) Flush();
    }
    Status Finish() {
        text_ += kSvgTail;
        Flush();
        return status_;
    }

  private:
    void Flush() {
        if (status_) status_ = write_(text_);
        text_.clear();
    }
    const PhaseDiagramWrite& write_;
    const std::string& title_;
    std::string text_;
    Status status_ = Status::Ok();
};

// The length of the SVG text, counted without keeping it. Past `limit` the shapes are only
// counted, each taken at the mean length of those measured: enough to say how far past it is.
class SvgLength final : public PhaseShapeSink {
  public:
    explicit SvgLength(double limit) : limit_(limit) {}
    void Begin(int width, int height) override {
        bytes_ = double(SvgHead(width, height).size() + kSvgTail.size());
    }
    void Add(const PhaseShape& s) override {
        if (bytes_ > limit_) {
            ++unmeasured_;
            return;
        }
        piece_.clear();
        AppendSvgShape(piece_, s);
        bytes_ += double(piece_.size());
        ++measured_;
    }
    double Bytes() const {
        return measured_ == 0 ? bytes_ : bytes_ + unmeasured_ * (bytes_ / measured_);
    }

  private:
    double limit_, bytes_ = 0, measured_ = 0, unmeasured_ = 0;
    std::string piece_;
};

void PaintBackground(QPainter& painter, int width, int height) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, width, height), Qt::white);
}

void PaintShape(QPainter& painter, const PhaseShape& s) {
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

// The picture painted as the shapes come; none when it is larger than a PNG may be and
// `pngOnly` is set.
class ImagePainter final : public PhaseShapeSink {
  public:
    explicit ImagePainter(bool pngOnly) : pngOnly_(pngOnly) {}
    void Begin(int width, int height) override {
        tooLarge_ = pngOnly_ && (width > kMaxPictureSide || height > kMaxPictureSide);
        if (tooLarge_) return;
        image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
        image_.fill(Qt::white);
        painter_.begin(&image_);
        PaintBackground(painter_, width, height);
    }
    void Add(const PhaseShape& s) override {
        if (painter_.isActive()) PaintShape(painter_, s);
    }
    bool TooLarge() const { return tooLarge_; }
    const QImage& Finish() {
        if (painter_.isActive()) painter_.end();
        return image_;
    }

  private:
    bool pngOnly_, tooLarge_ = false;
    QImage image_;
    QPainter painter_;
};

void Replay(const PhaseDiagram& d, PhaseShapeSink& sink) {
    sink.Begin(d.Width, d.Height);
    for (const PhaseShape& s : d.Shapes)
        sink.Add(s);
}

// The picture `layOut` makes, in the format of `extension`.
Status Encode(const std::function<void(PhaseShapeSink&)>& layOut, const std::string& extension,
              const std::string& title, const PhaseDiagramWrite& write) {
    if (extension == ".png") {
        ImagePainter painter(true);
        layOut(painter);
        const QImage& image = painter.Finish();
        if (painter.TooLarge()) return PngTooLarge();
        std::string bytes;
        if (Status s = EncodeImage(image, "PNG", bytes); !s) return s;
        return write(bytes);
    }
    if (extension != ".svg")
        return Status::Fail("format du diagramme inconnu : .svg ou .png attendu");
    SvgWriter svg(write, title);
    layOut(svg);
    return svg.Finish();
}

}  // namespace

int PhaseDiagramWidth(int lastStep) {
    const float right =
        kMargin + kCaptionWidth + ColumnWidth(lastStep) * float(std::max(lastStep, 1));
    return int(right + kMargin);
}

namespace {

// Keeps the shapes, for the window to paint them again.
class Collector final : public PhaseShapeSink {
  public:
    explicit Collector(PhaseDiagram& d) : d_(d) {}
    void Begin(int width, int height) override { d_.Width = width, d_.Height = height; }
    void Add(const PhaseShape& s) override { d_.Shapes.push_back(s); }

  private:
    PhaseDiagram& d_;
};

}  // namespace

PhaseDiagram LayOutPhaseDiagram(const RunHistory& history) {
    PhaseDiagram d;
    Layout layout(history);
    Collector collector(d);
    layout.Build(collector);
    d.Sequence = layout.Sequence();
    d.GridTop = layout.GridTop();
    d.GridLeft = layout.GridLeft();
    return d;
}

void PaintPhaseDiagram(QPainter& painter, const PhaseDiagram& d) {
    painter.save();
    PaintBackground(painter, d.Width, d.Height);
    for (const PhaseShape& s : d.Shapes)
        PaintShape(painter, s);
    painter.restore();
}

QImage PhaseDiagramImage(const PhaseDiagram& d) {
    ImagePainter painter(false);
    Replay(d, painter);
    return painter.Finish();
}

std::string PhaseDiagramSvg(const PhaseDiagram& d) {
    std::string svg;
    (void)EncodePhaseDiagram(d, ".svg", svg);  // kept whole, it cannot fail
    return svg;
}

Status EncodePhaseDiagram(const PhaseDiagram& d, const std::string& extension, std::string& bytes) {
    bytes.clear();
    return Encode([&](PhaseShapeSink& sink) { Replay(d, sink); }, extension, d.Title,
                  [&](std::string_view piece) {
                      bytes += piece;
                      return Status::Ok();
                  });
}

Status WritePhaseDiagram(const RunHistory& history, const std::string& extension,
                         const std::string& title, const PhaseDiagramWrite& write) {
    return Encode([&](PhaseShapeSink& sink) { Layout(history).Build(sink); }, extension, title,
                  write);
}

std::string PhaseDiagramTitle(const std::string& diagramFile) {
    const std::string title = "Diagramme des phases";
    const std::size_t slash = diagramFile.find_last_of(kPathSeparators);
    const std::string name =
        slash == std::string::npos ? diagramFile : diagramFile.substr(slash + 1);
    return name.empty() ? title : title + " \u2014 " + PrintableText(name);
}

Status PhaseDiagramFits(const RunHistory& started, int lastStep, const std::string& extension,
                        const std::function<void(RunHistory&)>& playAll) {
    if (extension == ".png") {
        if (PhaseDiagramWidth(lastStep) > kMaxPictureSide) return PngTooLarge();
        // The lines above the steps say what the run wrote, which only the run played tells.
        RunHistory whole = started;
        if (playAll) playAll(whole);
        if (whole.LastStep() != lastStep) whole = started.AtRestUntil(lastStep);
        const Layout layout(whole);
        if (layout.Width() > kMaxPictureSide || layout.Height() > kMaxPictureSide)
            return PngTooLarge();
        return Status::Ok();
    }
    if (extension != ".svg") return Status::Ok();
    // The run at rest has every row and every shape that grows with the steps.
    SvgLength length(kMaxPhaseSvgBytes);
    Layout(started.AtRestUntil(lastStep)).Build(length);
    if (length.Bytes() <= kMaxPhaseSvgBytes) return Status::Ok();
    const auto megabytes = static_cast<long long>(std::ceil(length.Bytes() / 1e6));
    return Status::Fail("diagramme trop grand pour un lecteur d'images : environ " +
                        IntegerText(megabytes) + " Mo en SVG pour " + IntegerText(lastStep) +
                        " pas, plus que les " +
                        IntegerText(static_cast<long long>(kMaxPhaseSvgBytes / 1e6)) +
                        " Mo qu'un lecteur ouvre ; moins de pas");
}

Status WritePhaseDiagram(const PhaseDiagram& d, const std::string& path) {
    std::string bytes;
    if (Status s = EncodePhaseDiagram(d, ExtensionOf(path), bytes); !s) return s;
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace zarn
