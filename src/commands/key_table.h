// The main window's key table: a key with its modifier flags, and where the focus is, to a command.
#pragma once

namespace sondel {

enum class KeyAction {
    None,     // not the window's key: the focused control handles it
    Run,      // run the command once
    Press,    // press the held button of the command (Rewind, Fast Forward)
    Release,  // release it
    Swallow,  // an auto-repeat of a held key: taken, nothing happens
};

struct KeyCommand {
    KeyAction action = KeyAction::None;
    int command = 0;
    bool operator==(const KeyCommand&) const = default;
};

struct KeyFocus {
    // An edit box has the keyboard focus and types or edits text with this key: the key is the box's.
    bool editBoxTakesKey = false;
    bool scrubbing = false;  // the player is scrubbing (Space then plays)
};

// key is a virtual key of key_codes.h combined with keys::kCtrl, kAlt and kShift.
KeyCommand keyDownCommand(int key, bool autoRepeat, KeyFocus focus);
// The release of a held key ends its cue whatever modifiers are down at the release.
KeyCommand keyUpCommand(int key);

}  // namespace sondel
