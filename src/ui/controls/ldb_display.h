// The level meter "LDBDisplay": one bar per channel from -36 dB at the left to +12 dB at the right,
// green up to 0 dB and red above.
#pragma once

#include <QWidget>
#include <cstdint>
#include <span>
#include <vector>

namespace sondel::ui {

class LDBDisplay : public QWidget {
    Q_OBJECT
public:
    // The most channels the meter shows.
    static constexpr int kMaxChannels = 8;

    explicit LDBDisplay(QWidget* parent = nullptr);

    // levels: a count n, then n signed dB values. Values are limited to -36..+12; only the columns of
    // channels that changed are repainted, all of it when the count changed. A count beyond the
    // bytes given or beyond kMaxChannels is cut down.
    void setLevels(std::span<const std::uint8_t> levels);
    int channelCount() const { return static_cast<int>(levels_.size()); }
    int level(int channel) const { return levels_.at(channel); }

    // The x where a level ends and the rows of a channel, for the current size.
    int xOf(int level) const;
    int channelTop(int channel) const;
    int channelBottom(int channel) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintChannel(QPainter& painter, int channel);

    std::vector<int> levels_;
};

}  // namespace sondel::ui
