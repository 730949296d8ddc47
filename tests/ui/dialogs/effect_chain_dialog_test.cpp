// The effect chain dialog driven offscreen: adding, ordering, enabling and removing effects edits the
// track's chain in place, the panels refuse bad values with their messages, and the saved project's
// mixdown hears the chain in the order shown.
#include "ui/dialogs/effect_chain_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "mix/effect_transform.h"
#include "project/clip_store.h"
#include "project/project_file.h"
#include "recording_hosts.h"
#include "test_support.h"
#include "ui/dialogs/effect_panel.h"
#include "ui/framework/input_error.h"

namespace sondel::ui {
namespace {

// The dialog works directly on the fixture's chain, so tests compare the chain with the list after
// each action. The chain is declared before the dialog and is therefore destroyed after it, which
// keeps it valid for as long as the dialog may use it.
class EffectChainDialogTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.openOn(chain); }

    void press(int id) { QTest::mouseClick(findControl(&dialog, id), Qt::LeftButton); }
    // Triggers the menu action with exactly this caption, dots included. FAIL only leaves this
    // helper, so after an unknown caption the calling test still runs on.
    void add(const char* caption) {
        for (QAction* action : dialog.addMenu()->actions())
            if (action->text() == caption) return action->trigger();
        FAIL() << caption;
    }
    // The order in the chain itself; rows() gives the order on screen, and the two must agree
    // after every move.
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const EffectSlot& slot : chain) out.push_back(slot.params.get("type"));
        return out;
    }
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < dialog.list()->count(); ++i) out << dialog.list()->item(i)->text();
        return out;
    }
    // The same id means different things in different panels: 104 is the gain for Echo, the
    // modulation for Chorus and the delay for Reverb. A panel must be open, and the result is null
    // if it has no such field.
    QLineEdit* field(int id) { return dialog.panel()->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id)); }

    EffectChain chain;
    EffectChainDialog dialog{nullptr};
};

TEST_F(EffectChainDialogTest, AddOffersTheFiveTypesAndAppendsTheChosenOneSelected) {
    EXPECT_EQ(dialog.windowTitle(), "Effect Chain");
    QStringList captions;
    for (QAction* action : dialog.addMenu()->actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Echo...", "Distortion...", "Flanger...", "Chorus...", "Reverb..."}));
    // With an empty chain nothing is selected, so there is no panel.
    EXPECT_EQ(dialog.panel(), nullptr);

    add("Echo...");
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_TRUE(chain[0].enabled);
    EXPECT_EQ(chain[0].params.get("Delay"), "100");
    EXPECT_EQ(chain[0].params.get("Gain"), "50");
    EXPECT_EQ(dialog.list()->item(0)->checkState(), Qt::Checked);
    // Each row carries the id of its slot, which ties it to the effect independently of its
    // position.
    EXPECT_EQ(dialog.list()->item(0)->data(Qt::UserRole).toInt(), chain[0].slotId);
    EXPECT_TRUE(dialog.list()->item(0)->isSelected());
    ASSERT_NE(dialog.panel(), nullptr);
    EXPECT_EQ(field(102)->text(), "100");
    EXPECT_EQ(field(104)->text(), "50");

    add("Chorus...");
    EXPECT_EQ(rows(), (QStringList{"Echo", "Chorus"}));
    // Adding selects the new row, so the panel now belongs to Chorus and the Echo labels are gone.
    QStringList labels;
    for (QLabel* label : dialog.panel()->findChildren<QLabel*>()) labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Delay Time (ms)", "Modulation (Hz)", "Depth Percent (%)", "Gain Percent(%)"}));
}

TEST_F(EffectChainDialogTest, APanelShowsItsDefaultsForMissingKeys) {
    // The bag holds nothing but its type, written in lower case, and still leads to the Distortion
    // panel.
    chain.push_back({decodeBag("type=distortion"), true, nextSlotId()});
    // The chain was changed behind the dialog's back, so it is opened again to load the new slot.
    dialog.close();
    dialog.openOn(chain);
    dialog.list()->setCurrentRow(0);
    ASSERT_NE(dialog.panel(), nullptr);
    EXPECT_EQ(dialog.panel()->panelLayout().caption, std::string("Distortion Settings"));
    EXPECT_EQ(field(102)->text(), "50");
}

TEST_F(EffectChainDialogTest, MovingRemovingAndTickingEditTheChainInPlace) {
    add("Echo...");
    add("Reverb...");
    // The Reverb was added last and is selected, so it is the one that moves. The selection goes
    // with it to row 0, which is why the second press finds it at the top.
    press(kMoveEffectUpId);
    EXPECT_EQ(types(), (std::vector<std::string>{"Reverb", "Echo"}));
    EXPECT_EQ(rows(), (QStringList{"Reverb", "Echo"}));
    press(kMoveEffectUpId);  // the first row: nothing happens
    EXPECT_EQ(types(), (std::vector<std::string>{"Reverb", "Echo"}));
    dialog.list()->setCurrentRow(1);
    press(kMoveEffectDownId);  // the last row
    EXPECT_EQ(types(), (std::vector<std::string>{"Reverb", "Echo"}));

    // Unticking only switches the slot off; it keeps its place in the chain.
    dialog.list()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(chain[1].enabled);
    EXPECT_EQ(chain.size(), 2u);

    // The Flanger goes to row 2 and is selected, so Remove takes it and leaves the order of the
    // others alone.
    add("Flanger...");
    press(kRemoveEffectId);
    EXPECT_EQ(types(), (std::vector<std::string>{"Reverb", "Echo"}));
    EXPECT_EQ(dialog.list()->currentRow(), 1);  // the row before
    dialog.list()->setCurrentRow(0);
    press(kRemoveEffectId);
    EXPECT_EQ(types(), (std::vector<std::string>{"Echo"}));
    EXPECT_EQ(dialog.list()->currentRow(), 0);  // the first
    press(kRemoveEffectId);
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(dialog.panel(), nullptr);
}

struct TypedCase {
    const char* name;
    const char* add;
    int field;
    const char* key;
    const char* typed;
    const char* message;  // nullptr: accepted
    // One value serves for both because a refused entry is replaced in the field and in the bag
    // alike, so the two never differ afterwards.
    const char* stays;    // the field's text and the bag's value afterwards
};

// Adds parameters to the dialog fixture, so these cases use the same chain, dialog and helpers as
// the plain tests.
class EffectPanelTyping : public EffectChainDialogTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(EffectPanelTyping, ValuesAreTakenAsTypedOrRefused) {
    const TypedCase& c = GetParam();
    add(c.add);
    QLineEdit* edit = field(c.field);
    edit->clear();
    // Keys arrive one at a time, so a value can pass through accepted stages first: for 120 in the
    // Echo gain, 1 and 12 are in range and only the final 0 goes too far, which leaves 99.
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text(), c.stays);
    EXPECT_EQ(chain[0].params.get(c.key), c.stays);
    InputErrorBalloon* balloon = InputErrorBalloon::current();
    if (!c.message) {
        EXPECT_EQ(balloon, nullptr);
        return;
    }
    ASSERT_NE(balloon, nullptr);
    // The balloon's title and message are separate labels, so all the texts are gathered and both
    // are looked for.
    QStringList texts;
    for (QLabel* label : balloon->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Input Error"));
    EXPECT_TRUE(texts.contains(c.message));
}

// A refused value becomes the nearest limit: a gain of 0 becomes 1 and a degree of 101 becomes
// 100. The Chorus modulation and the Reverb level have no such check, so even 44000 and 150 are
// kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Fields, EffectPanelTyping,
    ::testing::Values(
        TypedCase{"EchoGainZero", "Echo...", 104, "Gain", "0", "Gain must be in the range 1 - 99", "1"},
        TypedCase{"EchoGainAbove", "Echo...", 104, "Gain", "120", "Gain must be in the range 1 - 99", "99"},
        TypedCase{"EchoGainInRange", "Echo...", 104, "Gain", "75", nullptr, "75"},
        TypedCase{"EchoTimeNegative", "Echo...", 102, "Delay", "-5", "Time must not be less than zero", "0"},
        TypedCase{"DegreeAbove", "Distortion...", 102, "Degree", "101",
                  "Degree of distortion must be in the range 0 - 100", "100"},
        TypedCase{"DegreeNegative", "Distortion...", 102, "Degree", "-3",
                  "Degree of distortion must be in the range 0 - 100", "0"},
        TypedCase{"ChorusUnchecked", "Chorus...", 104, "Modulation", "44000", nullptr, "44000"},
        TypedCase{"ReverbUnchecked", "Reverb...", 102, "Level", "150", nullptr, "150"}),
    [](const auto& info) { return std::string(info.param.name); });

// The samples of a raw file of signed 32-bit little-endian values.
std::vector<int32_t> rawSamples(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = test::readBytes(path);
    // Up to three bytes left over at the end are dropped, and an empty file gives no samples.
    std::vector<int32_t> out(bytes.size() / 4);
    // Copying the bytes avoids reading them through a misaligned pointer. The values come out
    // right only on a little-endian machine, as no bytes are swapped.
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

TEST_F(EffectChainDialogTest, TheSavedProjectsMixdownHearsTheChainInItsOrder) {
    const auto dir = test::freshDir("chain-mix");
    initClipStore(test::freshDir("chain-store").string());
    add("Echo...");
    add("Reverb...");
    // The Reverb stays selected after the move, so field 104 below is its own and not the Echo's.
    press(kMoveEffectUpId);  // Reverb, then Echo
    field(104)->clear();
    QTest::keyClicks(field(104), "30");  // the Reverb's delay

    Project project;
    // The chain is handed over only after all edits in the dialog are done, so the project gets
    // the final order and the typed delay.
    project.addTrack().effects = chain;
    ClipAudio audio;
    constexpr int kFrames = 4000;
    std::vector<int32_t> clicks(kFrames, 0);
    // Single loud samples at frames 0, 900, 1800, 2700 and 3600 with silence between them make
    // what each effect adds easy to tell apart.
    for (int i = 0; i < kFrames; i += 900) clicks[static_cast<size_t>(i)] = 200000;
    {
        // The block releases the sink before the clip is added, so writing has ended by the time
        // the audio is used.
        AudioSinkPtr sink = createClipAudioWriter(audio, 8000, 1);
        sink->write(clicks.data(), kFrames);
    }
    project.addClipFromAudio(audio, "clicks", 0, 0);
    test::RecordingProgress progress;
    test::RecordingPrompts prompts;
    ASSERT_EQ(saveProject(project, (dir / "p.sdpr").string(), progress, prompts), 0);
    // The mixdown is made by the command line program from the saved file, so the chain must
    // survive saving and loading to be heard.
    const test::CommandResult mixed =
        test::sondelctl({"mixdown", (dir / "p.sdpr").string(), (dir / "p.raw").string(), "--raw-s32"});
    ASSERT_EQ(mixed.exitCode, 0) << mixed.err;
    const std::vector<int32_t> heard = rawSamples(dir / "p.raw");
    // The mix is exactly as long as the clip: the effects add no tail after frame 4000.
    ASSERT_EQ(heard.size(), static_cast<size_t>(kFrames));

    // The same clip through the engine's transforms of bags written here: Reverb then Echo.
    AudioSourcePtr expected = openClipAudioReader(audio);
    // Each transform wraps the source before it, so the one applied first is heard first. The bags
    // repeat what the dialog should have stored: the defaults, and 30 as the Reverb's delay.
    expected = EffectTransform(decodeBag("type=Reverb&Level=50&Delay=30")).apply(expected);
    expected = EffectTransform(decodeBag("type=Echo&Gain=50&Delay=100")).apply(expected);
    std::vector<int32_t> want(kFrames);
    expected->read(want.data(), kFrames);
    EXPECT_EQ(heard, want);
    // The swapped order is worked out too, because the match above would prove nothing about order
    // if both orders gave the same samples.
    AudioSourcePtr otherOrder = openClipAudioReader(audio);
    otherOrder = EffectTransform(decodeBag("type=Echo&Gain=50&Delay=100")).apply(otherOrder);
    otherOrder = EffectTransform(decodeBag("type=Reverb&Level=50&Delay=30")).apply(otherOrder);
    std::vector<int32_t> swapped(kFrames);
    otherOrder->read(swapped.data(), kFrames);
    EXPECT_NE(heard, swapped);  // the order is heard
}

}  // namespace
}  // namespace sondel::ui
