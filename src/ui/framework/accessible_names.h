// The names assistive technology reads for a window's controls, taken from the captions and tips the
// controls already show.
#pragma once

#include <QString>

class QWidget;

namespace sondel::ui {

// A caption as spoken: without its mnemonic marks and a closing colon ("&Bitrate:" -> "Bitrate").
QString spokenCaption(const QString& caption);

// The name of a control on a track's panel: the track's name, then the control's caption
// ("Voice Play Vol").
QString trackControlName(const QString& trackName, const QString& caption);

// Gives every button, edit box, list and slider of window that has no accessible name nor caption of
// its own a name: the caption of the label it belongs to, or its tooltip; an edit box inside a named
// control takes that control's name.
void nameUnnamedControls(QWidget* window);

// Sets a control's tooltip and, as its accessible name, the same text.
void setTipAndName(QWidget* control, const QString& tip);

}  // namespace sondel::ui
