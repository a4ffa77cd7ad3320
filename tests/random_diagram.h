// Diagrams filled with random values among those a diagram file may hold, for the tests that
// hold the program to whatever a file brings.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

#include "document/document.h"
#include "document/record_fields.h"

namespace zarn::test {

// Gives every field a random value among those a diagram file may hold.
class RandomFields {
  public:
    explicit RandomFields(std::mt19937& random) : random_(random) {}

    void Real(const char*, float& field, bool = false) { field = Finite(); }
    template <std::size_t N>
    void Ports(const char*, float (&field)[N]) {
        for (float& f : field)
            f = Finite();
    }
    template <std::size_t N>
    void Points(const char*, float (&field)[N]) {
        for (float& f : field)
            f = Finite();
    }
    template <typename T>
    void Int(const char*, const char*, T& field, ValueRange, ValueRange storable, bool = false) {
        field = static_cast<T>(Between(Bounded<T>(storable)));
    }
    template <std::size_t N>
    void States(const char*, PressureState (&field)[N]) {
        for (PressureState& s : field)
            s = static_cast<PressureState>(random_() & 0xFF);
    }
    void End(const char*, LineEnd& end) {
        end.EndKind = static_cast<ElementKind>(random_() & 0xFF);
        end.EndIndex = static_cast<std::int16_t>(random_());
        end.EndPort = static_cast<std::int16_t>(random_());
    }
    void Text(const char*, TextLabelRecord& r, bool) {
        std::string text(random_() % (TextLabelRecord::kMaxLength + 1), ' ');
        for (char& c : text)
            c = static_cast<char>(1 + random_() % 255);
        SetLabelText(r, text);
    }

  private:
    template <typename T>
    static ValueRange Bounded(ValueRange range) {
        using Stored = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                   std::type_identity<T>>::type;
        return {std::max<long>(range.Lo, std::numeric_limits<Stored>::min()),
                std::min<long>(range.Hi, std::numeric_limits<Stored>::max())};
    }
    long Between(ValueRange range) {
        return std::uniform_int_distribution<long>(range.Lo, range.Hi)(random_);
    }
    // Any bit pattern but the non-finite ones, which JSON cannot carry.
    float Finite() {
        for (;;) {
            const auto bits = static_cast<std::uint32_t>(random_());
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (std::isfinite(f)) return f;
        }
    }
    std::mt19937& random_;
};

// Every table of `doc` given a random count (its capacity when `full`) and every field of its
// records a random value.
inline void FillAtRandom(Document& doc, std::mt19937& random, bool full) {
    RandomFields fields(random);
    doc.ForEachTable([&](auto& table, TableId) {
        table.Count =
            static_cast<std::int16_t>(full ? table.kCapacity : random() % (table.kCapacity + 1));
        for (int i = 1; i <= table.Count; ++i)
            VisitFields(fields, table[i]);
    });
}

}  // namespace zarn::test
