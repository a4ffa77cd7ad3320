/*
 * Asks for a number until the answer passes one strict parser or the user cancels, the only case
 * that returns nothing.
 */
#include "editing/element_settings.h"

#include <string>

#include "document/number_text.h"

namespace zarn {

namespace {

// Digits only, one to three of them: no sign, no blank, no decimal point, whatever the locale.
std::optional<int> SettingValue(const std::string& text, const SettingSpec& spec) {
    // Three digits at most keep the value within 999, so the sum below cannot overflow; leading
    // zeros pass, "007" reading as 7.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < spec.Lo || value > spec.Hi) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> AskSetting(Host& host, const SettingSpec& spec, int proposed) {
    // Done before the loop, so an out-of-range proposal is never shown in the box.
    if (proposed < spec.Lo || proposed > spec.Hi) proposed = spec.Placed;
    std::string text = IntegerText(proposed);
    for (;;) {
        const std::optional<std::string> answer = host.AskText(spec.Prompt, text);
        if (!answer) return std::nullopt;
        if (const std::optional<int> value = SettingValue(*answer, spec)) return value;
        host.ShowMessage("Zarn",
                         "Valeur refusée : entrez un nombre entier de " + IntegerText(spec.Lo) +
                             " à " + IntegerText(spec.Hi) + ".",
                         MessageIcon::Warning);
        // The next box offers the proposal again, not the refused text.
        text = IntegerText(proposed);
    }
}

}  // namespace zarn
