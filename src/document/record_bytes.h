// A record as bytes of its own, field by field through the same field lists the JSON form uses:
// how the tables of the extension section carry their records, whatever their layout in memory.
//
// Each field in list order, at a fixed width, little-endian, padding left out: a coordinate, a
// port point and a line point as an f32, an integer or a code at its type's width, a state as one
// byte, a line end as its kind (1 byte), its index and its port (2 bytes each, signed), a text as
// its length (1 byte) and 16 bytes, those past the length zero. Every record of a type takes the
// same number of bytes (RecordByteCount).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "document/constructors.h"
#include "document/record_fields.h"

namespace zarn {

namespace detail {

// A code's or a number's value as the field lists' ranges count it.
template <typename T>
long ValueOf(T v) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<long>(static_cast<std::underlying_type_t<T>>(v));
    else
        return static_cast<long>(v);
}

}  // namespace detail

class RecordByteWriter {
  public:
    explicit RecordByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void Real(const char*, float value, bool = false) { Put(value); }
    template <typename T>
    void Int(const char*, const char*, T value, ValueRange, ValueRange, bool = false) {
        Put(value);
    }
    template <std::size_t N>
    void Ports(const char*, const float (&values)[N]) {
        for (float f : values)
            Put(f);
    }
    template <std::size_t N>
    void Points(const char* key, const float (&values)[N]) {
        Ports(key, values);
    }
    template <std::size_t N>
    void States(const char*, const PressureState (&values)[N]) {
        for (PressureState b : values)
            Put(b);
    }
    void End(const char*, const LineEnd& end) {
        Put(end.EndKind);
        Put(end.EndIndex);
        Put(end.EndPort);
    }
    void Text(const char*, const TextLabelRecord& r, bool) {
        const std::string text = LabelText(r);
        std::uint8_t bytes[TextLabelRecord::kMaxLength + 1] = {};
        bytes[0] = static_cast<std::uint8_t>(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
        out_.insert(out_.end(), std::begin(bytes), std::end(bytes));
    }

  private:
    template <typename T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        out_.insert(out_.end(), p, p + sizeof value);
    }

    std::vector<std::uint8_t>& out_;
};

// Reads a record written by RecordByteWriter and checks each value as the JSON reader checks it:
// an integer or a code within what a diagram file may hold (the field list's second range), a
// coordinate or a point a finite number (which is all the JSON form can write). The first fault
// stops nothing but is kept, for the caller to refuse the record with.
class RecordByteReader {
  public:
    explicit RecordByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    void Real(const char* key, float& field, bool = false) { field = Number(key, -1); }
    template <typename T>
    void Int(const char* key, const char*, T& field, ValueRange, ValueRange storable,
             bool = false) {
        field = Take<T>();
        const long v = detail::ValueOf(field);
        if (v < storable.Lo || v > storable.Hi)
            Refuse(key, -1,
                   "valeur " + std::to_string(v) + " hors de " + std::to_string(storable.Lo) +
                       " à " + std::to_string(storable.Hi));
    }
    template <std::size_t N>
    void Ports(const char* key, float (&field)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            field[i] = Number(key, static_cast<int>(i));
    }
    template <std::size_t N>
    void Points(const char* key, float (&field)[N]) {
        Ports(key, field);
    }
    template <std::size_t N>
    void States(const char*, PressureState (&field)[N]) {
        for (PressureState& b : field)
            b = Take<PressureState>();
    }
    // Any code, number and port a file may hold: `check` says which lead nowhere.
    void End(const char*, LineEnd& end) {
        end = LineEnd{};
        end.EndKind = Take<ElementKind>();
        end.EndIndex = Take<std::int16_t>();
        end.EndPort = Take<std::int16_t>();
    }
    void Text(const char* key, TextLabelRecord& r, bool) {
        const auto length = Take<std::uint8_t>();
        std::string text(TextLabelRecord::kMaxLength, '\0');
        for (char& c : text)
            c = static_cast<char>(Take<std::uint8_t>());
        if (length > TextLabelRecord::kMaxLength)
            Refuse(key, -1, "texte de " + std::to_string(length) + " caractères (au plus 16)");
        else
            SetLabelText(r, std::string_view(text).substr(0, length));
    }

    // Empty when every value was sound: "champ « X » : nombre non fini" otherwise.
    const std::string& Fault() const { return fault_; }
    // The bytes read so far.
    std::size_t Used() const { return at_; }

  private:
    template <typename T>
    T Take() {
        T value{};
        if (bytes_.size() - at_ < sizeof value) {
            at_ = bytes_.size();
            Refuse("", -1, "enregistrement incomplet");
            return value;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    float Number(const char* key, int slot) {
        const auto f = Take<float>();
        if (!std::isfinite(f)) Refuse(key, slot, "nombre non fini");
        return f;
    }
    void Refuse(const char* key, int slot, const std::string& what) {
        if (!fault_.empty()) return;
        if (*key == '\0') {
            fault_ = what;
            return;
        }
        fault_ = std::string("champ « ") + key +
                 (slot >= 0 ? "[" + std::to_string(slot) + "]" : std::string()) + " » : " + what;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string fault_;
};

// The bytes one record of type R takes.
template <typename R>
std::size_t RecordByteCount() {
    static const std::size_t count = [] {
        std::vector<std::uint8_t> bytes;
        RecordByteWriter w(bytes);
        R r{};
        VisitFields(w, r);
        return bytes.size();
    }();
    return count;
}

template <typename R>
void AppendRecordBytes(R r, std::vector<std::uint8_t>& out) {
    RecordByteWriter w(out);
    VisitFields(w, r);
}

}  // namespace zarn
