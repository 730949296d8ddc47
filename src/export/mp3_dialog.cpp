#include "export/mp3_dialog.h"

namespace sondel {

bool Mp3Dialog::isEnabled(int control) const {
    switch (control) {
        case kBitRate:
        case kHighQuality: return values.constantBitRate;
        case kMinBitRate:
        case kMaxBitRate:
        case kQuality: return !values.constantBitRate;
        default: return true;
    }
}

bool Mp3Dialog::accept() const {
    store_(values);
    return true;
}

}  // namespace sondel
