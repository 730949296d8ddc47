// The caption bar of a clip window: the gradient of an active or inactive caption, the clip icon and the
// clip's name, kept as a picture that is drawn again only when its size, look, name or part changed.
#pragma once

#include <QFont>
#include <QPixmap>
#include <cstdint>
#include <string>

namespace sondel::ui {

struct CaptionLook {
    int width = 0;
    bool selected = false;
    int left = 0, right = 0;  // x of the whole window's left and right edges in the shown part
    std::string name;
    bool operator==(const CaptionLook&) const = default;
};

class ClipCaption {
public:
    const QPixmap& picture(const CaptionLook& look, const QFont& font);

private:
    void paint(const CaptionLook& look, QFont font);

    QPixmap picture_;
    CaptionLook shown_;
};

}  // namespace sondel::ui
