// The program's drawings are found and every one of them draws something.
#include "ui/resource_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace sondel::ui {
namespace {

bool drawsSomething(const QIcon& icon) {
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

TEST(ResourceImages, EveryDrawingLoadsAndDraws) {
    const QString folder = resourceFolder();
    ASSERT_FALSE(folder.isEmpty());
    int count = 0;
    for (const QString sub : {"icons", "bitmaps"}) {
        for (const QFileInfo& file : QDir(folder + "/" + sub).entryInfoList({"*.svg"})) {
            EXPECT_TRUE(drawsSomething(resourceIcon(sub + "/" + file.baseName()))) << file.fileName().toStdString();
            ++count;
        }
    }
    EXPECT_GE(count, 29);  // the program icon, the transport, track, zoom and tool-bar drawings
    for (const char* name : {"icons/1", "bitmaps/PlayBitmap", "bitmaps/StopBitmap", "bitmaps/7"})
        EXPECT_FALSE(resourceIcon(name).isNull()) << name;
    EXPECT_TRUE(resourceIcon("bitmaps/NoSuchBitmap").isNull());
}

}  // namespace
}  // namespace sondel::ui
