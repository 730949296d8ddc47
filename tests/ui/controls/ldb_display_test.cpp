/*
 * Checks the level meter by feeding it level bytes and comparing the painted pixels with the green
 * and red patterns. The first byte is the channel count and each further byte is one signed level
 * in decibels. The fixture covers limits, colours and rows on a grabbed image, a recording
 * subclass checks which region is repainted after a change, and a table of byte lists checks how
 * many channels are accepted.
 */
#include "ui/controls/ldb_display.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <vector>

#include "ui/controls/ldb_patterns.h"

namespace sondel::ui {
namespace {

// A meter 161 x 17: x(v) = (v + 36) * 160 / 48, so 0 dB is at x 120; one channel covers rows 0..15.
struct Meter : ::testing::Test {
    Meter() { meter.resize(161, 17); }
    QImage shown(std::vector<std::uint8_t> levels) {
        meter.setLevels(levels);
        return meter.grab().toImage();
    }
    // The pattern is tiled from the widget's left edge and from the channel's own top row, so for
    // a channel that starts at row 8 the pixel in row 15 is compared with pattern row 7.
    static bool isPattern(const QImage& image, const QImage& pattern, int x, int y, int top) {
        return image.pixel(x, y) == pattern.pixel(x % pattern.width(), (y - top) % pattern.height());
    }
    LDBDisplay meter;
};

// A negative level travels as its two's complement byte: -12 becomes 244 and -50 becomes 206.
constexpr std::uint8_t db(int level) { return static_cast<std::uint8_t>(static_cast<std::int8_t>(level)); }

TEST_F(Meter, TwentyDecibelsShowFullRed) {
    const QImage image = shown({1, db(20)});
    // 20 is cut to the top of the scale, 12, whose x is 160, so red fills 120 to 159 up to the
    // white line.
    EXPECT_EQ(meter.level(0), 12);
    for (int x : {0, 60, 119}) EXPECT_TRUE(isPattern(image, ldbGreenPattern(), x, 5, 0)) << x;
    for (int x : {120, 140, 159}) EXPECT_TRUE(isPattern(image, ldbRedPattern(), x, 5, 0)) << x;
}

TEST_F(Meter, MinusFiftyShowsNoGreen) {
    const QImage image = shown({1, db(-50)});
    // The level is cut to -36, whose x is 0, which leaves no column to paint.
    EXPECT_EQ(meter.level(0), -36);
    for (int x : {0, 80, 159}) EXPECT_EQ(image.pixelColor(x, 5), QColor(Qt::black)) << x;
}

TEST_F(Meter, GreenEndsAtTheLevelAndWhiteLinesFrameIt) {
    const QImage image = shown({1, db(-12)});  // x(-12) = 80
    EXPECT_TRUE(isPattern(image, ldbGreenPattern(), 79, 3, 0));
    // The end column is exclusive: 79 is the last green one and 80 is already black.
    EXPECT_EQ(image.pixelColor(80, 3), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(40, 16), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(160, 3), QColor(Qt::white));
}

// Two channels share the 16 rows above the white line: rows 0..7 and 8..15, each pattern from its top.
TEST_F(Meter, ChannelsTakeTheirOwnRows) {
    const QImage image = shown({2, db(-36), db(6)});  // x(6) = 140
    EXPECT_EQ(image.pixelColor(50, 7), QColor(Qt::black));
    EXPECT_TRUE(isPattern(image, ldbGreenPattern(), 50, 8, 8));
    EXPECT_TRUE(isPattern(image, ldbRedPattern(), 130, 15, 8));
    EXPECT_EQ(image.pixelColor(141, 12), QColor(Qt::black));
}

TEST_F(Meter, NoChannelsIsBlackAndDisabledIsGrey) {
    EXPECT_EQ(shown({0}).pixelColor(50, 5), QColor(Qt::black));
    meter.setEnabled(false);
    EXPECT_EQ(shown({1, db(0)}).pixelColor(50, 5), QColor(128, 128, 128));
}

// A meter that keeps the region of each paint.
class PaintRecordingMeter : public LDBDisplay {
public:
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        // Regions are added up because one round of events may deliver more than one paint.
        painted += event->region();
        LDBDisplay::paintEvent(event);
    }
};

// From -12 to 0 dB on the second of two channels: columns x(-12) = 80 to x(0) + 1 = 121 of rows 8..15.
TEST(MeterRepaint, OnlyTheChangedColumnsOfTheChangedChannel) {
    PaintRecordingMeter meter;
    meter.resize(161, 17);
    meter.show();
    meter.setLevels(std::vector<std::uint8_t>{2, db(-20), db(-12)});
    QCoreApplication::processEvents();
    // The paints from showing the meter and from the first levels are dropped here, so that only
    // the next change is measured.
    meter.painted = QRegion();
    meter.setLevels(std::vector<std::uint8_t>{2, db(-20), db(0)});
    QCoreApplication::processEvents();
    // Both corner points belong to the rectangle, so it covers columns 80 to 121 and rows 8 to 15.
    EXPECT_EQ(meter.painted, QRegion(QRect(QPoint(80, 8), QPoint(121, 15))));
    meter.painted = QRegion();
    // Going from two channels to one gives the remaining channel other rows, so the whole meter
    // must be painted again.
    meter.setLevels(std::vector<std::uint8_t>{1, db(0)});
    QCoreApplication::processEvents();
    EXPECT_EQ(meter.painted, QRegion(meter.rect()));
}

struct CountCase {
    std::vector<std::uint8_t> bytes;
    int channels;
};

class MeterCount : public ::testing::TestWithParam<CountCase> {};

// The count is the smallest of the first byte, the number of bytes after it and 8. {5, 0, 0}
// claims five but brings two, so it gives 2; 21 bytes of value 20 bring twenty levels and give 8;
// {255} brings none and gives 0, as does an empty list.
TEST_P(MeterCount, CountIsCutToTheBytesGivenAndEightChannels) {
    LDBDisplay meter;
    meter.setLevels(GetParam().bytes);
    EXPECT_EQ(meter.channelCount(), GetParam().channels);
}

INSTANTIATE_TEST_SUITE_P(Bytes, MeterCount,
                         ::testing::Values(CountCase{{}, 0}, CountCase{{2, 0, 0}, 2}, CountCase{{5, 0, 0}, 2},
                                           CountCase{std::vector<std::uint8_t>(21, 20), 8}, CountCase{{255}, 0}));

}  // namespace
}  // namespace sondel::ui
