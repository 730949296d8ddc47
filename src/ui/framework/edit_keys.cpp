/*
 * Decides whether a key event belongs to a text box by up to three tests: a printable character
 * without Ctrl or Alt, a caret or deleting key without Alt, then the platform's bindings of the
 * standard editing keys. The first test that holds answers true, and no state is kept between
 * calls.
 */
#include "ui/framework/edit_keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>
#include <array>

namespace sondel::ui {

namespace {

// The standard keys a line edit acts on; what each is bound to depends on the platform.
constexpr std::array kEditKeys{
    QKeySequence::SelectAll,
    QKeySequence::Deselect,
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Delete,
    QKeySequence::Backspace,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
    QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToStartOfBlock,
    QKeySequence::MoveToEndOfBlock,
    QKeySequence::MoveToNextChar,
    QKeySequence::MoveToPreviousChar,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
};

bool isCaretOrDeleteKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Delete:
        case Qt::Key_Backspace: return true;
        default: return false;
    }
}

}  // namespace

bool typesOrEditsText(const QKeyEvent& key) {
    const Qt::KeyboardModifiers commandModifiers = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const QString text = key.text();
    // The emptiness test must come before at(0), since keys such as the arrows carry no text.
    // Space counts as printable; Enter, Tab and Escape carry control characters and fall through.
    if (!commandModifiers && !text.isEmpty() && text.at(0).isPrint()) return true;
    // Ctrl+Left is taken here whatever the platform binds it to; Alt+Left counts only if the table
    // below matches it.
    if (!(key.modifiers() & Qt::AltModifier) && isCaretOrDeleteKey(key.key())) return true;
    return std::any_of(kEditKeys.begin(), kEditKeys.end(), [&](QKeySequence::StandardKey k) { return key.matches(k); });
}

}  // namespace sondel::ui
