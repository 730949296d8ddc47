/*
 * Describes the effect panels as constant tables and gives the panel its two steps for typed text:
 * fieldValue() parses it, then checkField() judges the number. panelForType() turns a type name
 * into one of the layouts. These have static storage, so the pointers it returns and the field
 * references taken from them stay valid while the program runs.
 */
#include "ui/dialogs/effect_panel_fields.h"

#include <array>
#include <charconv>

#include "mix/effect_types.h"

namespace sondel::ui {

namespace {

// Ids need to be unique only within a panel, and 102 and 104 recur in each table. The key decides
// which parameter a field edits.
constexpr std::array kEchoFields{
    PanelField{102, "Echo Time (ms)", "Delay", 100, FieldCheck::EchoTime, false},
    PanelField{104, "Echo Gain (1-99%)", "Gain", 50, FieldCheck::EchoGain, false},
};
constexpr std::array kDistortionFields{
    PanelField{102, "Degree (%)", "Degree", 50, FieldCheck::Degree, false},
    PanelField{104, "Top Line Level", "Level", 0, FieldCheck::None, true},
};
constexpr std::array kSweepFields{
    PanelField{102, "Delay Time (ms)", "Delay", 100, FieldCheck::None, false},
    PanelField{104, "Modulation (Hz)", "Modulation", 50, FieldCheck::None, false},
    PanelField{106, "Depth Percent (%)", "Depth", 50, FieldCheck::None, false},
    PanelField{108, "Gain Percent(%)", "Gain", 50, FieldCheck::None, false},
};
constexpr std::array kReverbFields{
    PanelField{102, "Level (0 - 100)", "Level", 50, FieldCheck::None, false},
    PanelField{104, "Delay (ms)", "Delay", 100, FieldCheck::None, false},
};

const EffectPanelLayout kEchoPanel{81, "Echo Settings", kEchoFields};
const EffectPanelLayout kDistortionPanel{82, "Distortion Settings", kDistortionFields};
// Flanger and Chorus share this layout, so a change to it or to kSweepFields affects both.
const EffectPanelLayout kSweepPanel{83, "Flanger Settings", kSweepFields};
const EffectPanelLayout kReverbPanel{84, "Reverb Settings", kReverbFields};

struct TypePanel {
    const char* type;
    const EffectPanelLayout* panel;
};

// The names must match those of findEffectType() exactly, letter case included, or panelForType()
// finds no panel.
const std::array<TypePanel, 5> kTypePanels{{
    {"Echo", &kEchoPanel},
    {"Distortion", &kDistortionPanel},
    {"Flanger", &kSweepPanel},
    {"Chorus", &kSweepPanel},
    {"Reverb", &kReverbPanel},
}};

FieldVerdict outside(const char* message, int reset) { return {false, message, reset}; }

}  // namespace

const EffectPanelLayout* panelForType(std::string_view type) {
    const EffectType* known = findEffectType(type);
    if (!known) return nullptr;
    // Compares the name found by findEffectType(), not the caller's spelling.
    for (const TypePanel& entry : kTypePanels)
        if (std::string_view(entry.type) == known->name) return entry.panel;
    return nullptr;
}

// A refused value is reset to the nearest bound: an Echo Gain of 0 becomes 1 and 150 becomes 99.
// Echo Time has only a lower bound.
FieldVerdict checkField(FieldCheck check, int value) {
    switch (check) {
        case FieldCheck::EchoTime:
            if (value < 0) return outside("Time must not be less than zero", 0);
            break;
        case FieldCheck::EchoGain:
            if (value < 1 || value > 99) return outside("Gain must be in the range 1 - 99", value < 1 ? 1 : 99);
            break;
        case FieldCheck::Degree:
            if (value < 0 || value > 100)
                return outside("Degree of distortion must be in the range 0 - 100", value < 0 ? 0 : 100);
            break;
        case FieldCheck::None: break;
    }
    return {};
}

// The whole text must be a number: "12a" gives false although value is already 12, so callers must
// use value only on true. Empty text and a number too large for int also give false.
bool fieldValue(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

}  // namespace sondel::ui
