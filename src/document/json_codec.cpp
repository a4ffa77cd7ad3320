#include "document/json_codec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>
#include <vector>

#include "document/constructors.h"
#include "document/cp1252.h"
#include "document/extension_section.h"
#include "document/number_text.h"
#include "document/printable_text.h"
#include "document/record_fields.h"
#include "document/utf8.h"

namespace zarn {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

struct JsonFault {
    std::string Message;
};

// Where a value sits, for messages: table, record number, key.
struct Place {
    TableId Table;
    int Record;
};

// A key from the file is shown up to this many characters, so that a megabyte-long one does not
// flood the message.
constexpr std::size_t kMaxKeyShown = 40;

[[noreturn]] void Fail(const Place& at, const std::string& key, const std::string& what) {
    throw JsonFault{std::string("Table « ") + TableKey(at.Table) + " », enregistrement " +
                    std::to_string(at.Record) + ", clé « " + PrintableText(key, kMaxKeyShown) +
                    " » : " + what + "."};
}

// ---- Writing ----

// What a coordinate is written as: the double nearest its shortest decimal, so that the text
// reads "7.8" rather than "7.800000190734863".
double JsonNumber(const Place& at, const char* key, float f) {
    if (!std::isfinite(f)) Fail(at, key, "valeur non finie, que le JSON ne peut pas représenter");
    return ShortestDouble(f);
}

class JsonWriter {
  public:
    JsonWriter(OrderedJson& out, Place at) : out_(out), at_(at) {}

    void Real(const char* key, float value, bool = false) { out_[key] = Number(key, value); }
    template <typename T>
    void Int(const char* key, const char*, T value, ValueRange, ValueRange, bool = false) {
        out_[key] = static_cast<long>(value);
    }
    template <std::size_t N>
    void Ports(const char* key, const float (&values)[N]) {
        OrderedJson a = OrderedJson::array();
        for (float f : values)
            a.push_back(Number(key, f));
        out_[key] = std::move(a);
    }
    template <std::size_t N>
    void Points(const char* key, const float (&values)[N]) {
        Ports(key, values);
    }
    template <std::size_t N>
    void States(const char* key, const PressureState (&values)[N]) {
        OrderedJson a = OrderedJson::array();
        for (PressureState b : values)
            a.push_back(static_cast<int>(b));
        out_[key] = std::move(a);
    }
    void End(const char* key, const LineEnd& end) {
        OrderedJson e = OrderedJson::object();
        e["EndKind"] = static_cast<int>(end.EndKind);
        e["EndIndex"] = static_cast<int>(end.EndIndex);
        e["EndPort"] = static_cast<int>(end.EndPort);
        out_[key] = std::move(e);
    }
    void Text(const char* key, const TextLabelRecord& r, bool) {
        out_[key] = Cp1252ToUtf8(LabelText(r));
    }

  private:
    double Number(const char* key, float f) const { return JsonNumber(at_, key, f); }

    OrderedJson& out_;
    Place at_;
};

// A label's Windows-1252 bytes as a JSON string in UTF-8, escaped as the tree's dump() escapes
// it: the quote, the backslash and the controls below 0x20, nothing else.
void AppendJsonText(std::string& out, std::string_view cp1252) {
    out += '"';
    for (const char ch : cp1252) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    AppendHexByte(out, byte);
                } else if (byte < 0x80) {
                    out += ch;
                } else {
                    AppendUtf8(out, Cp1252ToUnicode(byte));
                }
        }
    }
    out += '"';
}

// A line's text gathered in a buffer of its own and handed to the line in large pieces: a line
// is tens of thousands of small pieces, which appended one by one to a string cost more than
// writing them.
class LineText {
  public:
    explicit LineText(std::string& line) : line_(line) {}

    // Room for `n` more bytes (at most kSize) at the returned place; Advance says how far they go.
    char* Room(std::size_t n) {
        if (used_ + n > kSize) Flush();
        return buffer_ + used_;
    }
    void Advance(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view text) {
        if (text.size() > kSize) {
            Flush();
            line_ += text;
            return;
        }
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void PutInteger(long long v) { Advance(WriteInteger(Room(kIntegerRoom), v)); }
    void Flush() {
        line_.append(buffer_, used_);
        used_ = 0;
    }

  private:
    static constexpr std::size_t kSize = 8192;
    std::string& line_;
    std::size_t used_ = 0;
    char buffer_[kSize];
};

// The text of each number already written into a line, by the number's bits: a diagram repeats
// its coordinates (the ports of a row share their y, a line starts at a port), and the routine
// that writes a number as the tree does is the costliest part of a line. A number that finds no
// free slot near its own is written afresh each time.
class NumberMemo {
  public:
    NumberMemo() : slots_(kSlots) {}

    // The text kept for `bits`, put into `line`; false when there is none.
    bool Repeat(std::uint32_t bits, LineText& line) const {
        for (std::size_t i = First(bits), n = 0; n < kProbes; ++n, i = (i + 1) % kSlots) {
            const Slot& s = slots_[i];
            if (s.Length == 0) return false;
            if (s.Bits == bits) {
                line.Put(std::string_view(s.Text, s.Length));
                return true;
            }
        }
        return false;
    }
    void Keep(std::uint32_t bits, std::string_view text) {
        if (text.empty() || text.size() > sizeof(Slot::Text)) return;
        for (std::size_t i = First(bits), n = 0; n < kProbes; ++n, i = (i + 1) % kSlots) {
            Slot& s = slots_[i];
            if (s.Length == 0) {
                s.Bits = bits;
                s.Length = static_cast<std::uint8_t>(text.size());
                std::memcpy(s.Text, text.data(), text.size());
                return;
            }
        }
    }

  private:
    static constexpr std::size_t kSlots = 4096, kProbes = 8;
    struct Slot {
        std::uint32_t Bits = 0;
        std::uint8_t Length = 0;  // 0: free
        char Text[27] = {};       // the longest a double takes is 24 ("-2.2250738585072014e-308")
    };
    static std::size_t First(std::uint32_t bits) { return (bits * 2654435761u) >> 20; }

    std::vector<Slot> slots_;
};

// A record as one JSON object written straight into text, byte for byte what the tree's dump()
// gives for the object JsonWriter fills: keys in field order, no blanks, each number written by
// the routine the tree writes its doubles with (its digits are not always the shortest ones, so
// std::to_chars would not give the same text).
class JsonLineWriter {
  public:
    JsonLineWriter(LineText& out, NumberMemo& memo, Place at) : out_(out), memo_(memo), at_(at) {}

    void Real(const char* key, float value, bool = false) {
        Key(key);
        Number(key, value);
    }
    template <typename T>
    void Int(const char* key, const char*, T value, ValueRange, ValueRange, bool = false) {
        Key(key);
        out_.PutInteger(static_cast<long>(value));
    }
    template <std::size_t N>
    void Ports(const char* key, const float (&values)[N]) {
        Array(key, values, [&](float f) { Number(key, f); });
    }
    template <std::size_t N>
    void Points(const char* key, const float (&values)[N]) {
        Ports(key, values);
    }
    template <std::size_t N>
    void States(const char* key, const PressureState (&values)[N]) {
        Array(key, values, [&](PressureState b) { out_.PutInteger(static_cast<int>(b)); });
    }
    void End(const char* key, const LineEnd& end) {
        Key(key);
        out_.Put("{\"EndKind\":");
        out_.PutInteger(static_cast<int>(end.EndKind));
        out_.Put(",\"EndIndex\":");
        out_.PutInteger(end.EndIndex);
        out_.Put(",\"EndPort\":");
        out_.PutInteger(end.EndPort);
        out_.Put('}');
    }
    void Text(const char* key, const TextLabelRecord& r, bool) {
        Key(key);
        std::string text;
        AppendJsonText(text, LabelText(r));
        out_.Put(text);
    }

    // Closes the object: "{}" when no field was written.
    void Close() { out_.Put(first_ ? "{}" : "}"); }

  private:
    template <typename T, std::size_t N, typename WriteOne>
    void Array(const char* key, const T (&values)[N], WriteOne writeOne) {
        Key(key);
        char separator = '[';
        for (const T& v : values) {
            out_.Put(separator);
            separator = ',';
            writeOne(v);
        }
        out_.Put(']');
    }
    void Key(const char* key) {
        out_.Put(first_ ? "{\"" : ",\"");
        out_.Put(std::string_view(key));
        out_.Put("\":");
        first_ = false;
    }
    void Number(const char* key, float f) {
        // A whole number below 2^24 is its own shortest decimal, which the tree writes with ".0"
        // after it ("-0.0" for negative zero): most coordinates, and every unused point.
        if (std::fabs(f) < 0x1p24f && f == std::trunc(f)) {
            if (std::signbit(f)) out_.Put('-');
            out_.PutInteger(static_cast<long long>(std::fabs(f)));
            out_.Put(".0");
            return;
        }
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        if (memo_.Repeat(bits, out_)) return;
        const double d = JsonNumber(at_, key, f);
        char* digits = out_.Room(kLongestNumber);
        const char* end = nlohmann::detail::to_chars(digits, digits + kLongestNumber, d);
        memo_.Keep(bits, std::string_view(digits, static_cast<std::size_t>(end - digits)));
        out_.Advance(end);
    }

    // What the tree's number routine may write into: a sign, 17 digits, a point, an exponent.
    static constexpr std::size_t kLongestNumber = 32;

    LineText& out_;
    NumberMemo& memo_;
    Place at_;
    bool first_ = true;
};

// ---- Reading ----

std::string TypeName(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "un booléen";
    if (j.is_string()) return "un texte";
    if (j.is_array()) return "un tableau";
    if (j.is_object()) return "un objet";
    return "un nombre";
}

// The part of `range` that a field of type T can hold.
template <typename T>
ValueRange Within(ValueRange range) {
    using Stored = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                               std::type_identity<T>>::type;
    return {std::max<long>(range.Lo, std::numeric_limits<Stored>::min()),
            std::min<long>(range.Hi, std::numeric_limits<Stored>::max())};
}

class JsonReader {
  public:
    JsonReader(const Json& in, Place at) : in_(in), at_(at) {}

    void Real(const char* key, float& field, bool required = false) {
        if (const Json* j = Find(key, required)) field = ToF32(*j, key);
    }
    template <typename T>
    void Int(const char* key, const char*, T& field, ValueRange, ValueRange storable,
             bool required = false) {
        const ValueRange range = Within<T>(storable);
        if (const Json* j = Find(key, required))
            field = static_cast<T>(ToInt(*j, key, range.Lo, range.Hi));
    }
    // Port points: every slot, in port order.
    template <std::size_t N>
    void Ports(const char* key, float (&field)[N]) {
        const Json* j = Find(key, false);
        if (!j) return;
        if (Array(*j, key, N).size() != N) WrongLength(key, j->size(), N);
        Points(key, field);
    }
    // Line points: at least the points in use; the slots after those given are zero.
    template <std::size_t N>
    void Points(const char* key, float (&field)[N]) {
        const Json* j = Find(key, kRequired);
        const Json& a = Array(*j, key, N);
        for (std::size_t i = 0; i < a.size(); ++i)
            field[i] = ToF32(a[i], std::string(key) + "[" + std::to_string(i) + "]");
        for (std::size_t i = a.size(); i < N; ++i)
            field[i] = 0;
    }
    template <std::size_t N>
    void States(const char* key, PressureState (&field)[N]) {
        const auto [lo, hi] = Within<PressureState>(kAnyValue);
        const Json* j = Find(key, false);
        if (!j) return;
        const Json& a = Array(*j, key, N);
        if (a.size() != N) WrongLength(key, a.size(), N);
        for (std::size_t i = 0; i < N; ++i)
            field[i] = static_cast<PressureState>(
                ToInt(a[i], std::string(key) + "[" + std::to_string(i) + "]", lo, hi));
    }
    void End(const char* key, LineEnd& end) {
        const Json* j = Find(key, false);
        if (!j) return;
        if (!j->is_object()) Fail(at_, key, "un objet est attendu, pas " + TypeName(*j));
        const std::string base = std::string(key) + ".";
        for (const auto& [k, v] : j->items()) {
            if (k != "EndKind" && k != "EndIndex" && k != "EndPort")
                Fail(at_, base + k, "clé inconnue");
        }
        if (!j->contains("EndKind")) Fail(at_, base + "EndKind", "valeur manquante");
        // Any code and number a file may hold; `check` says which lead nowhere.
        const auto anyKind = Within<ElementKind>(kAnyValue);
        const auto anyNumber = Within<std::int16_t>(kAnyValue);
        end = LineEnd{};
        end.EndKind = static_cast<ElementKind>(
            ToInt(j->at("EndKind"), base + "EndKind", anyKind.Lo, anyKind.Hi));
        if (j->contains("EndIndex"))
            end.EndIndex = static_cast<std::int16_t>(
                ToInt(j->at("EndIndex"), base + "EndIndex", anyNumber.Lo, anyNumber.Hi));
        if (j->contains("EndPort"))
            end.EndPort = static_cast<std::int16_t>(
                ToInt(j->at("EndPort"), base + "EndPort", anyNumber.Lo, anyNumber.Hi));
    }
    void Text(const char* key, TextLabelRecord& r, bool required) {
        const Json* j = Find(key, required);
        if (!j) return;
        if (!j->is_string()) Fail(at_, key, "un texte est attendu, pas " + TypeName(*j));
        // The minus sign (U+2212) and the dashes that Windows-1252 cannot hold become "-".
        std::string bytes, refusal;
        if (!LabelTextFromUtf8(j->get_ref<const std::string&>(), HeldDashes::Kept, bytes, refusal))
            Fail(at_, key, refusal);
        if (bytes.size() > TextLabelRecord::kMaxLength)
            Fail(at_, key, "texte de " + std::to_string(bytes.size()) + " caractères (au plus 16)");
        SetLabelText(r, bytes);
    }

    bool Has(const char* key) const { return in_.contains(key); }
    std::size_t Entries(const char* key) const { return Has(key) ? in_.at(key).size() : 0; }

    // Every key of the record must have been visited.
    void RejectUnknownKeys() const {
        for (const auto& [k, v] : in_.items()) {
            if (!visited_.count(k)) Fail(at_, k, "clé inconnue");
        }
    }

  private:
    const Json* Find(const char* key, bool required) {
        visited_[key] = true;
        auto it = in_.find(key);
        if (it == in_.end()) {
            if (required) Fail(at_, key, "valeur manquante");
            return nullptr;
        }
        return &*it;
    }
    const Json& Array(const Json& j, const char* key, std::size_t max) const {
        if (!j.is_array()) Fail(at_, key, "un tableau est attendu, pas " + TypeName(j));
        if (j.size() > max) WrongLength(key, j.size(), max);
        return j;
    }
    [[noreturn]] void WrongLength(const char* key, std::size_t got, std::size_t want) const {
        Fail(at_, key, std::to_string(got) + " valeurs au lieu de " + std::to_string(want));
    }
    float ToF32(const Json& j, const std::string& key) const {
        if (!j.is_number()) Fail(at_, key, "un nombre est attendu, pas " + TypeName(j));
        const double d = j.get<double>();
        // Below FLT_MAX plus half an ulp a double still rounds to a finite float.
        if (!(std::fabs(d) < 0x1.ffffffp127)) Fail(at_, key, "nombre hors des valeurs possibles");
        return static_cast<float>(d);
    }
    long ToInt(const Json& j, const std::string& key, long lo, long hi) const {
        if (!j.is_number_integer())
            Fail(at_, key,
                 "un nombre entier est attendu, pas " +
                     (j.is_number() ? std::string("un nombre décimal") : TypeName(j)));
        const long long v = j.is_number_unsigned()
                                ? static_cast<long long>(std::min<unsigned long long>(
                                      j.get<unsigned long long>(), 1ULL << 40))
                                : j.get<long long>();
        if (v < lo || v > hi)
            Fail(at_, key,
                 "valeur " + j.dump() + " hors de " + std::to_string(lo) + " à " +
                     std::to_string(hi));
        return static_cast<long>(v);
    }

    const Json& in_;
    Place at_;
    std::map<std::string, bool> visited_;
};

// Port points left out are placed as the constructors place them; the ones given are kept.
template <typename R, typename PlaceFn>
void CompletePorts(R& r, const JsonReader& in, PlaceFn place) {
    if (in.Has("PortX") && in.Has("PortY")) return;
    const R given = r;
    place(r);
    if (in.Has("PortX")) std::copy(std::begin(given.PortX), std::end(given.PortX), r.PortX);
    if (in.Has("PortY")) std::copy(std::begin(given.PortY), std::end(given.PortY), r.PortY);
}

// What the constructors would have given for the fields a record leaves out.
void Complete(CylinderRecord& r, const JsonReader& in, Document&, Place) {
    if (!in.Has("RodPosition")) r.RodPosition = static_cast<std::int16_t>(kRodPositions.Lo);
    CompletePorts(r, in, PlaceCylinderPorts);
}

void Complete(ValveRecord& r, const JsonReader& in, Document& doc, Place at) {
    if (!in.Has("SpoolPosition")) r.SpoolPosition = 1;
    CompletePorts(r, in, PlaceValvePorts);
    // A valve given without its actuator numbers gets its two records as AddValve makes them.
    auto addActuator = [&](const char* key, ActuatorKind kind, float x, std::int16_t& ref) {
        if (in.Has(key)) return;
        if (doc.ValveActuators.IsFull())
            Fail(at, key, "plus de place dans la table « valveActuators » (70 au plus)");
        const int n = AddValveActuator(doc, kind, x, r.Y);
        doc.ValveActuators[n].SpoolPosition = r.SpoolPosition;
        ref = static_cast<std::int16_t>(n);
    };
    addActuator("LeftActuator", r.LeftActuatorKind, r.X, r.LeftActuator);
    addActuator("RightActuator", r.RightActuatorKind, RightActuatorX(r.ValveType, r.X),
                r.RightActuator);
}

void Complete(ValveActuatorRecord& r, const JsonReader& in, Document&, Place) {
    if (!in.Has("SpoolPosition")) r.SpoolPosition = 1;
}

void Complete(LineRecord& r, const JsonReader& in, Document&, Place at) {
    const std::size_t given = std::min(in.Entries("PointX"), in.Entries("PointY"));
    if (!in.Has("PointCount")) r.PointCount = static_cast<std::int16_t>(given);
    if (static_cast<std::size_t>(r.PointCount) > given)
        Fail(at, "PointCount",
             std::to_string(r.PointCount) + " points annoncés mais " + std::to_string(given) +
                 " donnés dans PointX et PointY");
    if (!in.Has("X")) r.X = r.PointX[0];
    if (!in.Has("Y")) r.Y = r.PointY[0];
}

void Complete(SupplyRecord&, const JsonReader&, Document&, Place) {}

void Complete(SignalDeviceRecord& r, const JsonReader& in, Document&, Place) {
    if (!in.Has("Actuated")) r.Actuated = 1;
    CompletePorts(r, in, PlaceSignalDevicePorts);
}

void Complete(JunctionRecord& r, const JsonReader& in, Document&, Place at) {
    if (!in.Has("JunctionState"))
        r.JunctionState = at.Table == TableId::ControlJunctions ? PressureState::Undetermined
                                                                : PressureState::Vented;
}

void Complete(MemoryRecord& r, const JsonReader& in, Document&, Place) {
    if (!in.Has("MemoryState")) r.MemoryState = 1;
    CompletePorts(r, in, PlaceMemoryPorts);
}

void Complete(SequencerRecord& r, const JsonReader& in, Document&, Place) {
    CompletePorts(r, in, PlaceSequencerPorts);
}

void Complete(TimeDelayValveRecord& r, const JsonReader& in, Document&, Place) {
    CompletePorts(r, in, PlaceTimeDelayValvePorts);
}
void Complete(CounterRecord& r, const JsonReader& in, Document&, Place) {
    CompletePorts(r, in, PlaceCounterPorts);
}
void Complete(FlowControlRecord& r, const JsonReader& in, Document&, Place) {
    CompletePorts(r, in, PlaceFlowControlPorts);
}

#ifdef ZARN_SCRATCH_KIND
void Complete(ScratchRecord& r, const JsonReader& in, Document&, Place) {
    CompletePorts(r, in, PlaceScratchPorts);
}
#endif

void Complete(TextLabelRecord& r, const JsonReader& in, Document&, Place) {
    if (!in.Has("HeightFactor")) r.HeightFactor = 1;
}

// A record of a kind that has nothing of the above to complete: the fields left out keep the
// zeros of a cleared record, as the supplies' do.
template <typename R>
void Complete(R&, const JsonReader&, Document&, Place) {}

// The byte offset of a parse error as "ligne L, colonne C".
std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "ligne " + std::to_string(line) + ", colonne " + std::to_string(column);
}

// The deepest nesting of a diagram: the object of tables, a table, a record, a record's array
// of ports or its line end.
constexpr int kMaxJsonDepth = 4;

// The most entries a diagram has at each depth, with room to spare: tables, records in the
// largest table, fields of a record, ports of a sequencer.
constexpr std::array<int, kMaxJsonDepth + 1> kMaxJsonEntries = {1, 32, 200, 32, 32};

// Looks over the text before it is parsed, so that what no diagram holds is refused at once
// rather than built in memory first (a parsed value takes many times the bytes of its text):
// nesting deeper than a diagram's, far more entries than it has, and a NUL byte, which the
// parser would take for the end of the text and so ignore whatever follows it. Returns the
// message, empty when the text may be parsed.
std::string ShapeOfText(std::string_view text) {
    std::array<int, kMaxJsonDepth + 1> entries{};
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') return "JSON illisible : octet nul (" + LineAndColumn(text, i + 1) + ").";
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return "JSON illisible : imbrication plus profonde que celle d'un schéma (" +
                       LineAndColumn(text, i + 1) + ").";
            entries[depth] = 1;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;  // one too many is the parser's to report
        } else if (c == ',' && depth > 0 && ++entries[depth] > kMaxJsonEntries[depth]) {
            return "JSON illisible : plus de " + std::to_string(kMaxJsonEntries[depth]) +
                   " valeurs à ce niveau, bien plus qu'un schéma n'en a (" +
                   LineAndColumn(text, i + 1) + ").";
        }
    }
    return {};
}

// The parser keeps the last of two equal keys without a word; in a diagram that is a mistake
// to report, not a value to pick.
struct DuplicateKey {
    std::string Key;
};

class DuplicateKeyCheck {
  public:
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                keys_.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                keys_.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!keys_.back().insert(parsed.get<std::string>()).second)
                    throw DuplicateKey{parsed.get<std::string>()};
                break;
            default:
                break;
        }
        return true;
    }

  private:
    std::vector<std::set<std::string>> keys_;
};

// The form's version: written only by a diagram that holds a record of an extension table, so
// that every diagram of the thirteen tables keeps the text it always had.
constexpr char kFormatKey[] = "format";
constexpr int kFormat = 1;

// An extension table is written only when it holds a record, for the same reason.
template <typename T>
bool Written(const T& table, TableId id) {
    return !IsExtensionTable(id) || table.Count > 0;
}

// Empty when a "format" read from the file is one this version reads.
std::string FormatFault(const Json& format) {
    if (format.is_number_integer() && format == kFormat) return {};
    const bool newer = format.is_number_unsigned()
                           ? format.get<unsigned long long>() > kFormat
                           : format.is_number_integer() && format.get<long long>() > kFormat;
    const std::string shown = PrintableText(format.dump(), kMaxKeyShown);
    if (newer)
        return "Version de format " + shown +
               " : ce fichier demande une version plus récente de Zarn.";
    return "Version de format « " + shown + " » inconnue (" + std::to_string(kFormat) +
           " attendu).";
}

}  // namespace

Status WriteDiagramJson(const Document& doc, std::string& out) {
    try {
        std::string text = "{\n";
        bool firstTable = true;
        if (HasExtensionRecords(doc)) {
            text += "  \"" + std::string(kFormatKey) + "\": " + std::to_string(kFormat);
            firstTable = false;
        }
        doc.ForEachTable([&](const auto& table, TableId id) {
            if (!Written(table, id)) return;
            text += firstTable ? "" : ",\n";
            firstTable = false;
            text += "  \"" + std::string(TableKey(id)) + "\": [";
            for (int i = 1; i <= table.Count; ++i) {
                auto r = table[i];
                OrderedJson record = OrderedJson::object();
                JsonWriter w(record, Place{id, i});
                VisitFields(w, r);
                text += (i == 1 ? "\n    " : ",\n    ") + record.dump();
            }
            text += table.Count > 0 ? "\n  ]" : "]";
        });
        text += "\n}\n";
        out = std::move(text);
        return Status::Ok();
    } catch (const JsonFault& fault) {
        return Status::Fail(fault.Message);
    }
}

Status AppendDiagramJsonLine(const Document& doc, std::string& out) {
    const std::size_t before = out.size();
    try {
        NumberMemo memo;
        const auto text = std::make_unique<LineText>(out);
        text->Put('{');
        bool firstTable = true;
        if (HasExtensionRecords(doc)) {
            text->Put("\"");
            text->Put(std::string_view(kFormatKey));
            text->Put("\":");
            text->PutInteger(kFormat);
            firstTable = false;
        }
        doc.ForEachTable([&](const auto& table, TableId id) {
            if (!Written(table, id)) return;
            text->Put(firstTable ? "\"" : ",\"");
            firstTable = false;
            text->Put(std::string_view(TableKey(id)));
            text->Put("\":[");
            for (int i = 1; i <= table.Count; ++i) {
                if (i > 1) text->Put(',');
                auto r = table[i];
                JsonLineWriter w(*text, memo, Place{id, i});
                VisitFields(w, r);
                w.Close();
            }
            text->Put(']');
        });
        text->Put('}');
        text->Flush();
        return Status::Ok();
    } catch (const JsonFault& fault) {
        out.resize(before);
        return Status::Fail(fault.Message);
    }
}

Status ReadDiagramJson(std::string_view text, Document& doc) {
    if (const std::string shape = ShapeOfText(text); !shape.empty()) return Status::Fail(shape);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), DuplicateKeyCheck());
    } catch (const DuplicateKey& duplicate) {
        return Status::Fail("JSON illisible : clé « " + PrintableText(duplicate.Key, kMaxKeyShown) +
                            " » répétée.");
    } catch (const Json::parse_error& e) {
        if (std::string_view(e.what()).find("UTF-8") != std::string_view::npos)
            return Status::Fail("JSON illisible : texte qui n'est pas de l'UTF-8 valide (" +
                                LineAndColumn(text, e.byte) + ").");
        return Status::Fail("JSON illisible (" + LineAndColumn(text, e.byte) + ").");
    } catch (const Json::out_of_range&) {
        // A number beyond what a double holds ("1e400").
        return Status::Fail("JSON illisible : nombre hors des valeurs possibles.");
    } catch (const Json::exception&) {
        return Status::Fail("JSON illisible.");
    } catch (const std::bad_alloc&) {
        return Status::Fail("JSON trop volumineux pour la mémoire disponible.");
    }
    if (!root.is_object())
        return Status::Fail("Le JSON d'un schéma doit être un objet, pas " + TypeName(root) + ".");

    // The version first: a file of a newer one is told so, whatever else it holds.
    if (const auto format = root.find(kFormatKey); format != root.end()) {
        if (const std::string fault = FormatFault(*format); !fault.empty())
            return Status::Fail(fault);
    }

    auto fresh = std::make_unique<Document>();
    ClearDocument(*fresh);
    try {
        std::map<std::string, bool> known{{kFormatKey, true}};
        auto readTable = [&](auto& table, TableId id) {
            const char* key = TableKey(id);
            known[key] = true;
            auto it = root.find(key);
            if (it == root.end()) return;
            if (!it->is_array())
                throw JsonFault{std::string("Table « ") + key +
                                " » : un tableau est attendu, pas " + TypeName(*it) + "."};
            if (it->size() > static_cast<std::size_t>(table.kCapacity))
                throw JsonFault{
                    std::string("Table « ") + key + " » : " + std::to_string(it->size()) +
                    " enregistrements, au plus " + std::to_string(table.kCapacity) + "."};
            int number = 0;
            for (const Json& item : *it) {
                ++number;
                const Place at{id, number};
                if (!item.is_object())
                    throw JsonFault{std::string("Table « ") + key + " », enregistrement " +
                                    std::to_string(number) + " : un objet est attendu, pas " +
                                    TypeName(item) + "."};
                if (table.IsFull())
                    throw JsonFault{std::string("Table « ") + key + " » : plus de " +
                                    std::to_string(table.kCapacity) + " enregistrements."};
                auto& r = table[table.Count + 1];
                JsonReader reader(item, at);
                VisitFields(reader, r);
                reader.RejectUnknownKeys();
                table.Count = static_cast<std::int16_t>(table.Count + 1);
                Complete(r, reader, *fresh, at);
            }
        };
        // Actuator records first: a valve given without actuator numbers appends its own after
        // those the file lists, so that the listed numbers keep their meaning.
        readTable(fresh->ValveActuators, TableId::ValveActuators);
        fresh->ForEachTable([&](auto& table, TableId id) {
            if (id != TableId::ValveActuators) readTable(table, id);
        });
        for (const auto& [k, v] : root.items()) {
            if (!known.count(k))
                throw JsonFault{"Clé inconnue « " + PrintableText(k, kMaxKeyShown) +
                                " » au premier niveau."};
        }
    } catch (const JsonFault& fault) {
        return Status::Fail(fault.Message);
    }
    doc = *fresh;
    return Status::Ok();
}

}  // namespace zarn
