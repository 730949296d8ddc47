// The export settings windows' layout: every control inside its window, clear of the others, with its
// caption shown whole. With SONDEL_SHOT_DIR set, each window is also saved there as a PNG to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "export/aac_dialog.h"
#include "export/amr_dialog.h"
#include "export/codec_settings_dialog.h"
#include "export/flac_dialog.h"
#include "export/mp3_dialog.h"
#include "export/mpc_dialog.h"
#include "export/ogg_dialog.h"
#include "export/playlist_dialog.h"
#include "export/stored_settings_host.h"
#include "export/wav_format_choice.h"
#include "export/wma_codecs.h"
#include "export/wma_dialog.h"
#include "recording_hosts.h"
#include "ui/dialogs/encoder_settings_dialogs.h"
#include "ui/dialogs/format_settings_dialogs.h"
#include "ui/framework/accessibility_checks.h"

namespace sondel::ui {
namespace {

// The shown width a control needs for its own text.
int textWidthOf(const QWidget* control) {
    // Measures the raw text in the control's own font. A mnemonic's ampersand counts as a
    // character, so the needed width errs on the wide side.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->fontMetrics().horizontalAdvance(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->fontMetrics().horizontalAdvance(button->text());
    // Other classes yield 0, which satisfies the width check whatever their size; combo boxes have
    // their entries measured separately.
    return 0;
}

// The dialog objects and hosts that the windows are built on. Each test holds its own set, so one
// case cannot change the values another one sees.
struct Rules {
    Mp3Dialog mp3{Mp3Settings{}};
    OggDialog ogg{OggSettings{}};
    FlacDialog flac{FlacSettings{}};
    AacDialog aac{AacSettings{}};
    AmrDialog amr{AmrSettings{}};
    MpcDialog mpc{MpcSettings{}};
    PlaylistDialog playlist{PlaylistKind::Rss, "http://127.0.0.1/podcasts"};
    CodecSettingsDialog raw{kRawAudioSection, RawAudioSettings{}};
    WmaDialog wma{WmaSettings{}, wmaAudioCodecs()};
    WavFormatChoice wav;
    // Must stand before host: members are initialised in declaration order, and host is built from
    // prompts.
    sondel::test::RecordingPrompts prompts;
    StoredSettingsHost host{prompts};
};

struct Look {
    const char* name;
    // Takes the rules as an argument, so the table is built once while each test passes in fresh
    // ones.
    std::function<std::unique_ptr<QWidget>(Rules&)> make;
};

const Look kLooks[] = {
    {"mp3", [](Rules& r) { return std::make_unique<Mp3SettingsWindow>(r.mp3, nullptr); }},
    {"ogg", [](Rules& r) { return std::make_unique<OggSettingsWindow>(r.ogg, nullptr); }},
    {"flac", [](Rules& r) { return std::make_unique<FlacSettingsWindow>(r.flac, nullptr); }},
    {"aac", [](Rules& r) { return std::make_unique<AacSettingsWindow>(r.aac, nullptr); }},
    {"amr", [](Rules& r) { return std::make_unique<AmrSettingsWindow>(r.amr, nullptr); }},
    {"mpc", [](Rules& r) { return std::make_unique<MpcSettingsWindow>(r.mpc, nullptr); }},
    {"playlist", [](Rules& r) { return std::make_unique<PlaylistSettingsWindow>(r.playlist, r.host, nullptr); }},
    {"codec", [](Rules& r) { return std::make_unique<CodecSettingsWindow>(r.raw, nullptr); }},
    {"wma", [](Rules& r) { return std::make_unique<WmaSettingsWindow>(r.wma, nullptr); }},
    {"wav", [](Rules& r) { return std::make_unique<WavFormatWindow>(r.wav, nullptr); }},
};

class ExportWindowLook : public ::testing::TestWithParam<Look> {
protected:
    // The window of the case, initialised and shown.
    void SetUp() override {
        window = GetParam().make(rules);
        // The factories return plain QWidget pointers, so this cast is valid only for windows
        // derived from DialogWindow; a new row of the table must keep to that.
        static_cast<DialogWindow*>(window.get())->initialiseOnce();
        window->show();
        // The tests compare geometry, so they need the window laid out and shown. A failed
        // assertion here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Declared before window, so that window is destroyed first and its rules outlive it.
    Rules rules;
    std::unique_ptr<QWidget> window;
};

TEST_P(ExportWindowLook, ControlsLieInsideClearOfEachOtherWithWholeCaptions) {
    QList<QWidget*> controls;
    // Takes direct children because geometry() is relative to the parent: a nested widget, such as
    // a list's line edit, would be measured against the wrong rectangle and would overlap its own
    // parent.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) controls << child;
    // Keeps the loops below from passing on a window with hardly any visible controls.
    ASSERT_GE(controls.size(), 4);
    for (QWidget* control : controls) {
        const std::string name = (control->objectName() + " " + control->metaObject()->className()).toStdString();
        EXPECT_TRUE(window->rect().contains(control->geometry())) << name;
        EXPECT_LE(textWidthOf(control), control->width()) << name;
        for (QWidget* other : controls) {
            if (other != control) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry())) << name;
            }
        }
    }
    // Lists are wide enough for their longest entry.
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        // Leaves 20 pixels beyond the text: a longest entry of 100 pixels needs a list at least
        // 120 wide.
        EXPECT_LE(widest, list->width() - 20) << list->objectName().toStdString();
    }
    if (const char* dir = std::getenv("SONDEL_SHOT_DIR")) {
        EXPECT_TRUE(window->grab().save(QStringLiteral("%1/%2.png").arg(dir, GetParam().name)));
    }
}

// A screen reader names every control, and Tab reaches every one.
TEST_P(ExportWindowLook, EveryControlIsNamedAndReachedByTab) {
    EXPECT_FALSE(spokenName(window.get()).isEmpty());
    EXPECT_THAT(unnamedControls(window.get()), ::testing::IsEmpty());
    EXPECT_THAT(tabMisses(window.get()), ::testing::IsEmpty());
}

// The row names become test name suffixes and must therefore be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Windows, ExportWindowLook, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sondel::ui
