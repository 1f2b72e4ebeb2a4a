// The game's icon: every size drawn at the build reaches the windows, and
// reading it loads none of Qt's image plugins (each brings libraries of its
// own: TIFF, WebP, MNG … that cost every start time and memory).
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <utility>

#include "ui/application.h"

namespace {

TEST(GameIcon, EverySizeAndNoImagePlugin) {
  ui::nameApplication();
  const QIcon icon = QGuiApplication::windowIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (const int side : {16, 24, 32, 48, 64, 128}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    const QImage image = icon.pixmap(QSize(side, side)).toImage();
    EXPECT_EQ(image.size(), QSize(side, side));
    // Drawn, not blank: the middle of the picture is opaque.
    EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
  }
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  EXPECT_FALSE(mapped.contains("/imageformats/")) << "an image plugin was loaded";
}

// On a screen of twice the density a window asks for each size at twice
// it: it gets the picture drawn at that size where there is one, else the
// largest drawn below it, never one stretched (which blurs, and which Qt
// stretches on its drawing threads).
TEST(GameIcon, TwiceTheDensityGetsSizesAsDrawn) {
  ui::nameApplication();
  const QIcon icon = QGuiApplication::windowIcon();
  for (const auto& [side, drawn] : {std::pair{16, 32}, {24, 48}, {32, 64}, {48, 64}, {64, 128}, {128, 128}}) {
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(drawn, drawn)) << side;
  }
}

}  // namespace
