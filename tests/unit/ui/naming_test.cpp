// The game's icon: every size drawn at the build reaches the windows, and
// reading it loads none of Qt's image plugins (each brings libraries of its
// own: TIFF, WebP, MNG … that cost every start time and memory).
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>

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

}  // namespace
