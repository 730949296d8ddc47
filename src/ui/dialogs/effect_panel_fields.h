// The settings panels of the five effect types: each panel's template, caption and fields, what a field
// shows when its key is missing, and the checks that refuse a typed value.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sondel::ui {

inline constexpr const char* kInputErrorTitle = "Input Error";

enum class FieldCheck { None, EchoTime, EchoGain, Degree };

struct PanelField {
    int id;
    const char* label;
    const char* key;
    int ifMissing;  // what the panel shows when the key is missing or empty
    FieldCheck check;
    bool decibels;  // a dB edit control in place of a number edit
};

struct EffectPanelLayout {
    int templateId;
    const char* caption;
    std::span<const PanelField> fields;
};

// The panel of an effect type, compared without regard to case; nullptr for an unknown type.
const EffectPanelLayout* panelForType(std::string_view type);

// What a check says of a typed value: accepted, or the message and the value the field is reset to.
struct FieldVerdict {
    bool accepted = true;
    const char* message = nullptr;
    int reset = 0;
};
FieldVerdict checkField(FieldCheck check, int value);

// The integer of a field's text, or false while the text is not a number yet (empty, or only "-").
bool fieldValue(const std::string& text, int& value);

}  // namespace sondel::ui
