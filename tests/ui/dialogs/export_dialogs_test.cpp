// The export settings windows driven as a user would: the radio buttons enable their lists, Restore
// Defaults resets the controls only, bad input keeps the window open with its message, OK stores what
// the controls show and Cancel stores nothing.
#include "ui/dialogs/export_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "export/aac_dialog.h"
#include "export/amr_dialog.h"
#include "export/codec_settings_dialog.h"
#include "export/export_dispatch.h"
#include "export/export_test_support.h"
#include "export/flac_dialog.h"
#include "export/mp3_dialog.h"
#include "export/mpc_dialog.h"
#include "export/ogg_dialog.h"
#include "export/playlist_dialog.h"
#include "export/wav_format_choice.h"
#include "export/wma_codecs.h"
#include "export/wma_dialog.h"
#include "formats/wav_codec_file.h"
#include "ui/framework/dialog_window.h"
#include "ui/framework/input_error.h"
#include "ui/framework/modal_driver.h"

namespace sondel::ui {
namespace {

namespace fs = std::filesystem;

// Finds a control by its object name, "id" plus the number, at any depth below the window. The
// class takes part in the match, so an id that exists with another class is a miss too. A miss is
// recorded as a test failure and null is returned.
template <typename T = QWidget>
T* control(QWidget* window, int id) {
    T* found = window->findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(found, nullptr) << "no control " << id;
    return found;
}
// Clicks near the left end, where a check box or radio button has its mark and caption.
void click(QWidget* window, int id) {
    QAbstractButton* button = control<QAbstractButton>(window, id);
    const QPoint at = qobject_cast<QPushButton*>(button) ? button->rect().center() : QPoint(8, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}
// Selects by exact, case-sensitive text. The assertion returns from this helper alone, so after a
// missing entry the caller goes on with the old selection. Setting the index emits
// currentIndexChanged but not activated, which Qt keeps for choices made by the user.
void choose(QWidget* window, int id, const QString& entry) {
    QComboBox* list = control<QComboBox>(window, id);
    const int position = list->findText(entry);
    ASSERT_GE(position, 0) << entry.toStdString();
    list->setCurrentIndex(position);
}
// For an editable list this is the text in its edit field, which need not be one of the entries.
QString shown(QWidget* window, int id) { return control<QComboBox>(window, id)->currentText(); }

// Calls act with the message box that the window opens next, once it is open.
void whenBox(std::function<void(QMessageBox*)> act) {
    // Polls because the box does not exist yet when this is called: the click that opens it blocks
    // until the box is closed, so the action has to come from a timer running inside the box's own
    // event loop.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Any other active modal window, such as the settings window itself, fails the cast, and
        // the timer tries again.
        if (!box) return;
        // Stopped before act runs, so that events handled during act cannot start it a second
        // time. deleteLater keeps the timer, and with it the lambda that owns act, alive until act
        // has returned.
        timer->stop();
        timer->deleteLater();
        act(box);
    });
    timer->start(5);
}

// The tests take the absence of this file as proof that nothing was stored. The environment
// variable must be set, since a path cannot be made from a null pointer.
bool userHiveExists() { return fs::exists(std::getenv("SONDEL_USER_HIVE")); }

// The host runs `show`, and the user does `act` in the window it opens.
bool runWith(const std::function<bool(ExportDialogHost&)>& show, const std::function<void(QWidget*)>& act) {
    // The action is registered before show is called, because show returns only once the window
    // has closed. The action therefore has to end by closing the window, with OK or Cancel; the
    // result of show tells which.
    QtExportDialogs host(nullptr);
    test::whenModal(act);
    return show(host);
}

// Shows the dialog over the stored settings of its format.
template <class Dialog, auto load>
bool showStored(ExportDialogHost& host) {
    // The settings are loaded on each call, so a second run sees what an earlier OK stored. With
    // the loader as a template argument, each instantiation is a plain function that fits the case
    // tables.
    Dialog dialog(load());
    return host.run(dialog);
}

class ExportWindows : public sondel::test::ExportTest {};

// The dialogs whose two radio buttons each enable their own controls.
struct RadioCase {
    const char* name;
    std::function<bool(ExportDialogHost&)> show;
    // The first radio button is the one expected to be checked on opening, not the one with the
    // lower id: for "aac" it is 105 and the second is 102.
    int firstRadio, secondRadio;
    std::vector<int> firstControls, secondControls;
};

TEST_F(ExportWindows, EachRadioButtonEnablesItsOwnControlsAndTheirCaptions) {
    const RadioCase cases[] = {
        {"mp3", showStored<Mp3Dialog, loadMp3Settings>, 102, 105, {103, 104}, {106, 107, 108}},
        {"ogg", showStored<OggDialog, loadOggSettings>, 102, 105, {108}, {106, 107}},
        {"aac",
         [](ExportDialogHost& h) {
             AacDialog d(loadAacSettings());
             h.run(d);
             return true;
         },
         105,
         102,
         {108},
         {103}},
    };
    for (const RadioCase& c : cases) {
        runWith(c.show, [&](QWidget* window) {
            auto enabledAll = [&](const std::vector<int>& ids, bool on) {
                for (int id : ids) {
                    // Looked up as a plain QWidget, because the ids cover lists and check boxes
                    // alike.
                    QWidget* w = control(window, id);
                    EXPECT_EQ(w->isEnabled(), on) << c.name << " " << id;
                    for (QLabel* label : window->findChildren<QLabel*>()) {
                        // A caption is tied to its control through the label's buddy, so a label
                        // without a buddy is not checked here.
                        if (label->buddy() == w) {
                            EXPECT_EQ(label->isEnabled(), on) << c.name << " caption " << id;
                        }
                    }
                }
            };
            EXPECT_TRUE(control<QRadioButton>(window, c.firstRadio)->isChecked()) << c.name;  // the stored mode
            enabledAll(c.firstControls, true);
            enabledAll(c.secondControls, false);
            // Switches over and back again, so both directions are covered: a window that disabled
            // controls but failed to enable them again would pass the first half alone.
            click(window, c.secondRadio);
            EXPECT_FALSE(control<QRadioButton>(window, c.firstRadio)->isChecked()) << c.name;
            enabledAll(c.firstControls, false);
            enabledAll(c.secondControls, true);
            click(window, c.firstRadio);
            enabledAll(c.firstControls, true);
            enabledAll(c.secondControls, false);
            click(window, kIdCancel);
        });
    }
    EXPECT_FALSE(userHiveExists());
}

// Each row changes some controls, presses Restore Defaults and expects the controls' defaults.
struct RestoreCase {
    const char* name;
    std::function<bool(ExportDialogHost&)> show;
    std::function<void(QWidget*)> change;
    // The button's id differs between windows: 110 for "mp3", 104 for "flac" and 111 for "ogg" and
    // "aac".
    int restoreId;
    std::vector<std::pair<int, QString>> lists;  // list id, entry shown after the reset
    std::vector<std::pair<int, bool>> buttons;   // button id, checked after the reset
};

TEST_F(ExportWindows, RestoreDefaultsResetsTheControlsAndStoresNothing) {
    const RestoreCase cases[] = {
        {"mp3",
         showStored<Mp3Dialog, loadMp3Settings>,
         [](QWidget* w) {
             click(w, 105);
             choose(w, 106, "8");
             choose(w, 107, "320");
             choose(w, 108, "9 (Lowest)");
             choose(w, 101, "Mono");
             click(w, 109);
             // Control 104 is enabled only while radio button 102 is checked, so 102 has to be
             // clicked again before 104 can take a mouse click.
             click(w, 102);
             choose(w, 103, "320");
             click(w, 104);
         },
         110,
         {{103, "128"}, {106, "32"}, {107, "128"}, {108, "4"}, {101, "Joint"}},
         {{102, true}, {105, false}, {104, true}, {109, false}}},
        {"ogg",
         showStored<OggDialog, loadOggSettings>,
         [](QWidget* w) {
             choose(w, 108, "10 (Highest)");
             // This row leaves 105 checked, so the reset has to move the mode back to 102 as well
             // as reset the lists.
             click(w, 105);
             choose(w, 106, "32");
             choose(w, 107, "224");
             choose(w, 110, "Mono");
             click(w, 104);
         },
         111,
         {{108, "4"}, {106, "96"}, {107, "128"}, {110, "Stereo"}},
         {{102, true}, {105, false}, {104, true}}},  // the comment box keeps its state
        {"flac",
         showStored<FlacDialog, loadFlacSettings>,
         [](QWidget* w) {
             choose(w, 101, "8 (best)");
             choose(w, 102, "8000");
             choose(w, 103, "Mono");
         },
         104,
         {{101, "4"}, {102, "44100"}, {103, "Stereo"}},
         {}},
        {"aac",
         showStored<AacDialog, loadAacSettings>,
         [](QWidget* w) {
             // The list is editable, so a value that is not among its entries can be typed. It is
             // set while radio button 105 still enables the list; the next click turns it off.
             control<QComboBox>(w, 108)->setEditText("333");
             click(w, 102);
             choose(w, 103, "320");
             click(w, 106);
             click(w, 107);
         },
         111,
         {{103, "128"}, {108, "100"}},
         {{105, true}, {102, false}, {106, false}, {107, false}}},
    };
    for (const RestoreCase& c : cases) {
        const bool ok = runWith(c.show, [&](QWidget* window) {
            c.change(window);
            click(window, c.restoreId);
            for (const auto& [id, entry] : c.lists) EXPECT_EQ(shown(window, id), entry) << c.name << " " << id;
            for (const auto& [id, on] : c.buttons)
                EXPECT_EQ(control<QAbstractButton>(window, id)->isChecked(), on) << c.name << " " << id;
            // Restore Defaults must not close the window: the Cancel click that follows needs it,
            // and its result is what makes run return false.
            EXPECT_TRUE(window->isVisible()) << c.name;
            EXPECT_FALSE(userHiveExists()) << c.name;  // nothing stored before OK
            click(window, kIdCancel);
        });
        EXPECT_FALSE(ok) << c.name;
    }
    EXPECT_FALSE(userHiveExists());
}

TEST_F(ExportWindows, OkStoresWhatTheControlsShowAndCancelStoresNothing) {
    // The MP3 window, opened on stored values, stores the controls' values on OK.
    Mp3Settings stored;
    // Values that differ from the defaults, so the checks on opening prove that the window was
    // filled from the store: false shows as radio button 105 checked and 192 as the entry of list
    // 107.
    stored.constantBitRate = false;
    stored.vbrMaxBitRate = 192;
    saveMp3Settings(stored);
    const bool ok = runWith(showStored<Mp3Dialog, loadMp3Settings>, [](QWidget* w) {
        EXPECT_EQ(shown(w, 107), "192");
        EXPECT_TRUE(control<QRadioButton>(w, 105)->isChecked());
        click(w, 102);
        choose(w, 103, "64");
        choose(w, 101, "Mono");
        click(w, 109);
        click(w, kIdOk);
    });
    EXPECT_TRUE(ok);
    // Built from the stored values and not from defaults: the maximum of 192 has to survive OK
    // even though its list is disabled once 102 is clicked. "Mono" is stored as channel mode 3.
    Mp3Settings expected = stored;
    expected.constantBitRate = true;
    expected.cbrBitRate = 64;
    expected.channelMode = 3;
    expected.errorProtection = true;
    EXPECT_EQ(loadMp3Settings(), expected);

    // The other windows: a change then OK is stored; the same change then Cancel is not.
    struct Case {
        const char* name;
        std::function<bool(ExportDialogHost&)> show;
        std::function<void(QWidget*)> change;
        // Tells whether the store holds the changed values. It must be false for the defaults, or
        // the check after Cancel would fail; each change therefore alters at least one stored
        // value.
        std::function<bool()> changedStored;
    };
    const Case cases[] = {
        {"ogg", showStored<OggDialog, loadOggSettings>,
         [](QWidget* w) {
             // Clicked first, since it enables list 107. In the expected record, false stands for
             // this radio button, 224 for list 107, 2 for "Stereo" and the closing true for box
             // 104, while 4 and 96 are defaults left alone.
             click(w, 105);
             choose(w, 107, "224");
             choose(w, 110, "Stereo");
             click(w, 104);
         },
         [] { return loadOggSettings() == OggSettings{false, 4, 96, 224, 2, true}; }},
        {"flac", showStored<FlacDialog, loadFlacSettings>,
         [](QWidget* w) {
             choose(w, 101, "8 (best)");
             choose(w, 102, "196000");
             choose(w, 103, "Stereo");
         },
         [] {
             // The record's order is not that of the controls: 8 is from list 101, 2 from "Stereo"
             // in list 103, and 196000 from list 102.
             return loadFlacSettings() == FlacSettings{8, 2, 196000};
         }},
        {"aac", showStored<AacDialog, loadAacSettings>,
         [](QWidget* w) {
             control<QComboBox>(w, 108)->setEditText("0");
             // This box is what sets the result apart from the defaults: the typed 0 ends as 100,
             // which is the default already, so only the last value, true, shows that OK stored
             // anything.
             click(w, 107);
         },
         [] {
             return loadAacSettings() == AacSettings{false, 128, 100, false, true};
         }},  // 0 becomes 100
        {"amr", showStored<AmrDialog, loadAmrSettings>,
         [](QWidget* w) {
             // Holds in both runs because the Cancel run comes first and leaves the default in
             // place. The choice is stored as the number 7, not as the text "12.2".
             EXPECT_EQ(shown(w, 101), "7.4");
             choose(w, 101, "12.2");
         },
         [] { return loadAmrSettings().modeRateSelection == 7; }},
        {"mpc", showStored<MpcDialog, loadMpcSettings>,
         [](QWidget* w) {
             EXPECT_TRUE(control<QRadioButton>(w, 105)->isChecked());
             click(w, 108);
         },
         [] { return loadMpcSettings().quality == 6; }},
        {"playlist",
         [](ExportDialogHost& h) {
             PlaylistDialog d(PlaylistKind::M3u, loadPlaylistSettings().rootUrl);
             return h.run(d);
         },
         [](QWidget* w) {
             EXPECT_EQ(w->windowTitle(), "Playlist File Settings");
             control<QLineEdit>(w, 101)->setText("http://127.0.0.1/casts");
         },
         [] { return loadPlaylistSettings().rootUrl == "http://127.0.0.1/casts"; }},
        {"raw",
         [](ExportDialogHost& h) {
             // The same two arguments are passed again when the result is checked, so both calls
             // start from the same values if nothing is stored. After OK the record is the typed
             // rate 12345, 2 for "G711 aLaw" and 2 for "2 - Stereo".
             CodecSettingsDialog d(kRawAudioSection, loadRawAudioSettings(kRawAudioSection, 44100, 3));
             return h.run(d);
         },
         [](QWidget* w) {
             EXPECT_EQ(shown(w, 101), "16 bit PCM (Intel Endian)");
             choose(w, 101, "G711 aLaw");
             control<QComboBox>(w, 102)->setEditText("12345");
             choose(w, 103, "2 - Stereo");
         },
         [] {
             return loadRawAudioSettings(kRawAudioSection, 44100, 3) == RawAudioSettings{12345, 2, 2};
         }},
    };
    for (const Case& c : cases) {
        // Cancel has to come first. After an OK run the changed values are in the store, and the
        // check that Cancel stored nothing could no longer hold.
        for (const int button : {kIdCancel, kIdOk}) {
            const bool confirmed = runWith(c.show, [&](QWidget* w) {
                c.change(w);
                click(w, button);
            });
            EXPECT_EQ(confirmed, button == kIdOk) << c.name;
            EXPECT_EQ(c.changedStored(), button == kIdOk) << c.name;
        }
    }
}

TEST_F(ExportWindows, ARateOutsideTheRangeIsRefusedAtTheFieldAndTheWindowStaysOpen) {
    // One below the lowest rate, one above the highest, text that is not a number, and an empty
    // field.
    for (const char* typed : {"5999", "196001", "fast", ""}) {
        SetUp();  // each rate starts without stored settings
        const bool ok = runWith(
            [](ExportDialogHost& h) {
                CodecSettingsDialog d(kVoxAudioSection, loadRawAudioSettings(kVoxAudioSection, 8000, 0));
                return h.run(d);
            },
            [&](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), "Codec Settings");
                // Needs the fresh store: the pass before this one ended by storing 6000, which
                // would be shown here instead.
                EXPECT_EQ(shown(w, 102), "8000");
                control<QComboBox>(w, 102)->setEditText(typed);
                click(w, kIdOk);
                // The balloon does not block, so the click on OK returns while the window is still
                // open, and the same action can look at the balloon and then correct the field.
                InputErrorBalloon* balloon = InputErrorBalloon::current();
                ASSERT_NE(balloon, nullptr) << typed;
                QStringList texts;
                for (const QLabel* label : balloon->findChildren<QLabel*>()) texts << label->text();
                EXPECT_TRUE(texts.contains(CodecSettingsDialog::kRateMessage)) << typed;
                EXPECT_TRUE(w->isVisible()) << typed;
                QComboBox* rate = control<QComboBox>(w, 102);
                // The list is editable, so the focus may be reported on the list or on the line
                // edit inside it; either means the user is back at the field.
                EXPECT_TRUE(w->focusWidget() == rate || w->focusWidget() == rate->lineEdit()) << typed;
                EXPECT_FALSE(userHiveExists()) << typed;
                // Corrected, OK closes the window and stores the rate.
                control<QComboBox>(w, 102)->setEditText("6000");
                // 6000 is accepted where 5999 was refused, which fixes the lower limit as part of
                // the range.
                click(w, kIdOk);
            });
        EXPECT_TRUE(ok) << typed;
        EXPECT_EQ(loadRawAudioSettings(kVoxAudioSection, 8000, 0).sampleRate, 6000) << typed;
    }
}

TEST_F(ExportWindows, PlaylistButtonEditsThePlaylistsOwnMp3Settings) {
    const bool ok = runWith(
        [](ExportDialogHost& h) {
            // The address is handed straight to the dialog and not stored first, so the empty root
            // address at the end shows that Cancel did not write it.
            PlaylistDialog d(PlaylistKind::Rss, "http://127.0.0.1/old");
            return h.run(d);
        },
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "RSS Podcast File Settings");
            EXPECT_EQ(control<QLineEdit>(w, 101)->text(), "http://127.0.0.1/old");
            // Registered before the button is clicked, because that click returns only after the
            // MP3 window has closed. The check against w makes sure the action was given the new
            // window and not the playlist window.
            test::whenModal([w](QWidget* mp3) {
                EXPECT_NE(mp3, w);
                EXPECT_EQ(mp3->windowTitle(), "MP3 Encoder Settings");
                choose(mp3, 103, "256");
                click(mp3, kIdOk);
            });
            click(w, 102);
            // The MP3 window's OK stored its values at once, though the playlist window is still open.
            EXPECT_EQ(loadPlaylistSettings().mp3.cbrBitRate, 256);
            // 128 is the default of the plain MP3 settings. The two sets are stored apart, so the
            // 256 chosen here must not show up in them.
            EXPECT_EQ(loadMp3Settings().cbrBitRate, 128);  // the ".mp3" exports' own values are untouched
            EXPECT_TRUE(w->isVisible());
            click(w, kIdCancel);
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(loadPlaylistSettings().rootUrl, "");
}

TEST_F(ExportWindows, WindowsMediaFormatsFollowTheCodecAndOkStoresTheFormat) {
    const std::vector<WmaCodec>& codecs = wmaAudioCodecs();
    // The test picks the second format, so it needs a codec that has at least two.
    if (codecs.empty() || codecs.front().formats.size() < 2) GTEST_SKIP() << "no Windows Media encoder with formats";
    // Kept outside the lambda, so that its format entries can be compared with the list while the
    // window is open.
    WmaDialog rules(loadWmaSettings(), codecs);
    const WmaFormat& second = codecs.front().formats[1];
    const bool ok =
        runWith([&](ExportDialogHost& h) { return h.run(rules); },
                [&](QWidget* w) {
                    QComboBox* formats = control<QComboBox>(w, 102);
                    EXPECT_EQ(formats->count(), static_cast<int>(rules.formatEntries().size()));
                    EXPECT_EQ(formats->currentText().toStdString(), codecs.front().formats.front().description);
                    formats->setCurrentIndex(1);
                    click(w, kIdOk);
                });
    ASSERT_TRUE(ok);
    const WmaSettings stored = loadWmaSettings();
    // Both the position in the list and the format's own figures are stored; the figures are
    // compared with the codec's second format, index 1.
    EXPECT_EQ(stored.formatIndex, 1);
    EXPECT_EQ(stored.bitRate, second.bitRate);
    EXPECT_EQ(stored.sampleRate, second.sampleRate);
    EXPECT_EQ(stored.channels, second.channels);
}

TEST_F(ExportWindows, WindowsMediaWithoutCodecsOffersNoOptions) {
    // A named vector, so that it outlives the dialog object built on it.
    const std::vector<WmaCodec> none;
    WmaDialog rules(loadWmaSettings(), none);
    const bool ok = runWith([&](ExportDialogHost& h) { return h.run(rules); },
                            [](QWidget* w) {
                                EXPECT_EQ(control<QComboBox>(w, 101)->count(), 0);
                                // The format list is not left blank but shows a placeholder text,
                                // and OK still closes the window with true.
                                EXPECT_EQ(shown(w, 102), WmaDialog::kNoOptions);
                                click(w, kIdOk);
                            });
    EXPECT_TRUE(ok);
}

class WavChooser : public sondel::test::ExportTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so that has to be called here. Removing the file
        // makes each test start without a chosen format; remove does not mind if there is none.
        sondel::test::ExportTest::SetUp();
        fs::remove(wavCodecFilePath());
    }
    void TearDown() override { fs::remove(wavCodecFilePath()); }
    static QStringList entries(QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
};

TEST_F(WavChooser, ListsTheEncodableCodingsAndStoresTheChosenRecord) {
    const bool ok = runWith(
        [](ExportDialogHost& h) {
            WavFormatChoice c;
            return h.run(c);
        },
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Select Wave File Format");
            QComboBox* tags = control<QComboBox>(w, 101);
            QComboBox* attributes = control<QComboBox>(w, 102);
            // Nothing stored: PCM at the writer's default.
            EXPECT_EQ(tags->currentText(), "PCM");
            // The last figure is rate times channels times bytes per sample: 44,100 x 2 x 2 =
            // 176,400. Likewise 8,000 x 1 x 1 = 8,000 and 48,000 x 2 x 3 = 288,000 for the entries
            // below.
            EXPECT_EQ(attributes->currentText(), "44,100 Hz, 16 Bit, Stereo, 176,400 Bytes/s");
            EXPECT_TRUE(entries(attributes).contains("8,000 Hz, 8 Bit, Mono, 8,000 Bytes/s"));
            EXPECT_TRUE(entries(attributes).contains("48,000 Hz, 24 Bit, Stereo, 288,000 Bytes/s"));
            // Found by the format tag kept as item data, which does not depend on how the entry is
            // worded; -1 means that it is absent.
            const int ima = tags->findData(0x11);
            ASSERT_GE(ima, 0) << "IMA ADPCM is not offered";
            tags->setCurrentIndex(ima);
            // Setting the index from code does not emit activated, so the test emits it as a
            // user's choice would. The lookup below needs the attributes of the new tag.
            emit tags->activated(ima);
            // Matched by its beginning, which leaves the byte rate at the end of the entry open.
            const int entry = attributes->findText("22,050 Hz, 4 Bit, Mono", Qt::MatchStartsWith);
            ASSERT_GE(entry, 0) << entries(attributes).join("|").toStdString();
            attributes->setCurrentIndex(entry);
            click(w, kIdOk);
        });
    ASSERT_TRUE(ok);
    WaveFormat stored;
    ASSERT_TRUE(loadChosenWavFormat(stored));
    EXPECT_EQ(stored.format.formatTag, 0x11);
    EXPECT_EQ(stored.format.samplesPerSec, 22050u);
    EXPECT_EQ(stored.format.channels, 1);
    EXPECT_EQ(fs::file_size(wavCodecFilePath()), kWavCodecFileBytes);
    // The next export's chooser starts on it.
    runWith(
        [](ExportDialogHost& h) {
            // A new object that is given nothing, so what the window shows can only come from the
            // stored record.
            WavFormatChoice c;
            return h.run(c);
        },
        [](QWidget* w) {
            EXPECT_EQ(control<QComboBox>(w, 101)->currentData().toInt(), 0x11);
            EXPECT_TRUE(shown(w, 102).startsWith("22,050 Hz, 4 Bit, Mono"));
            click(w, kIdCancel);
        });
}

TEST_F(WavChooser, ARefusedCodingBringsFormatNotAvailableAndTheChooserStaysOpen) {
    WaveFormat refused{AudioFormat::pcm(8000, 1, 16), {}};
    // The rest of the record stays that of 8,000 Hz mono 16 bit PCM; only the tag is changed. It
    // is saved directly, so the chooser opens on a coding that OK then refuses.
    refused.format.formatTag = 66;
    ASSERT_TRUE(saveChosenWavFormat(refused));
    QString text, title;
    const bool ok = runWith(
        [](ExportDialogHost& h) {
            WavFormatChoice c;
            return h.run(c);
        },
        [&](QWidget* w) {
            EXPECT_EQ(control<QComboBox>(w, 101)->currentData().toInt(), 66);
            // Set up before OK is clicked, because the click does not return until the box is
            // closed. The texts are copied out here, as the box may be gone by the time they are
            // checked.
            whenBox([&](QMessageBox* box) {
                text = box->text();
                title = box->windowTitle();
                box->accept();
            });
            click(w, kIdOk);
            EXPECT_TRUE(w->isVisible());
            click(w, kIdCancel);
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, WavFormatChoice::kNotAvailable);
    EXPECT_EQ(title, "Format Not Available");
    WaveFormat kept;
    ASSERT_TRUE(loadChosenWavFormat(kept));
    EXPECT_EQ(kept, refused);  // Cancel wrote nothing
}

}  // namespace
}  // namespace sondel::ui
