// Near copies of one picture are told as the same, as a player sees them on
// a tile; really different pictures are not.
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "tools/pack/lookalike.h"

namespace {

// A rose in a garden, drawn into any frame: the rose in the middle square,
// the garden's gradient and grass over all of it, so a wider frame shows
// more garden.
QImage rose(QSize size, QColor petals = QColor(200, 30, 60)) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient garden(0, 0, 0, size.height());
  garden.setColorAt(0, QColor(120, 170, 230));
  garden.setColorAt(1, QColor(40, 120, 40));
  p.fillRect(img.rect(), garden);
  // Grass as fine as a photo's: the detail a glance does not take in.
  QRandomGenerator blades(5);
  p.setPen(QPen(QColor(20, 80, 20), std::max(1.0, size.height() / 300.0)));
  for (int i = 0; i < 400; ++i) {
    const double x = blades.bounded(1.0) * size.width(), y = (0.6 + 0.4 * blades.bounded(1.0)) * size.height();
    p.drawLine(QPointF(x, y), QPointF(x + size.width() / 200.0, y - size.height() / 25.0));
  }
  const double side = std::min(size.width(), size.height());
  p.translate((size.width() - side) / 2, (size.height() - side) / 2);
  p.scale(side / 100, side / 100);
  p.setPen(QPen(QColor(30, 90, 20), 4));
  p.drawLine(QPointF(50, 55), QPointF(50, 100));
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {
    QRadialGradient petal(QPointF(50, 40), 30);
    petal.setColorAt(0, petals.lighter(130));
    petal.setColorAt(1, petals.darker(140));
    p.setBrush(petal);
    p.drawEllipse(QPointF(50 + 12 * std::cos(i), 40 + 12 * std::sin(i)), 16 - i, 14 - i);
  }
  return img;
}

// As a GIF holds a picture: 256 colours at most, dithered.
QImage asGif(const QImage& img) {
  return img.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither)
      .convertToFormat(QImage::Format_RGB32);
}

// A JPEG's loss, as a phone saves a photo.
QImage asJpeg(const QImage& img, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "JPG", quality);
  return QImage::fromData(bytes, "JPG");
}

double difference(const QImage& a, const QImage& b) {
  return pack::glanceDifference(pack::glanceAt(a), pack::glanceAt(b));
}

TEST(LookAlike, NearCopiesAreTheSamePicture) {
  const QImage small = rose({100, 100});
  const struct {
    const char* what;
    QImage a, b;
  } copies[] = {
      {"the same scene at 100 x 100 and at 2000 x 1500", small, asJpeg(rose({2000, 1500}), 85)},
      {"a GIF and its stretched copy", asGif(rose({120, 160})),
       asGif(rose({120, 160})).scaled(240, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)},
      {"a photo and the same saved small as JPEG", rose({1200, 1600}),
       asJpeg(rose({1200, 1600}).scaled(300, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 60)},
  };
  for (const auto& c : copies) {
    const double d = difference(c.a, c.b);
    EXPECT_LT(d, pack::kSamePicture / 2) << c.what;
  }
}

TEST(LookAlike, DifferentPicturesAreNot) {
  // Two roses of other colours are two pictures, however alike their shapes.
  EXPECT_GT(difference(rose({400, 400}), rose({400, 400}, QColor(240, 200, 40))),
            pack::kSamePicture * 2);
}

// The first level's faces are eighteen clearly different pictures: taken as a
// player's own (three times the size, so they are laid out, not kept), no
// two of them may be taken for one.
TEST(LookAlike, EighteenDifferentFacesGiveNoWarning) {
  std::vector<pack::Face> faces;
  for (int k = 1; k <= 18; ++k) {
    const QString file = QString("%1.png").arg(k, 2, 10, QChar('0'));
    const QImage drawn(QString(TIMPA_ART_DIR) + "/level1/" + file);
    ASSERT_FALSE(drawn.isNull()) << file.toStdString();
    const QImage big = drawn.scaled(drawn.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    faces.push_back({file, {}, pack::glanceAt(big), false});
  }
  double closest = 1;
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j)
      closest = std::min(closest, pack::glanceDifference(faces[i].glance, faces[j].glance));
  EXPECT_TRUE(pack::lookalikeWarnings(faces).isEmpty()) << pack::lookalikeWarnings(faces).join('\n').toStdString();
  EXPECT_GT(closest, pack::kSamePicture * 2) << "room between the closest two and the line";
}

// A near copy among them is warned of, by the two file names.
TEST(LookAlike, AWarningNamesBothFiles) {
  std::vector<pack::Face> faces = {
      {"rose.png", {}, pack::glanceAt(rose({100, 100})), false},
      {"tulip.png", {}, pack::glanceAt(rose({100, 100}, QColor(240, 200, 40))), false},
      {"IMG_2041.jpg", {}, pack::glanceAt(asJpeg(rose({2000, 1500}), 85)), false},
  };
  const QStringList warnings = pack::lookalikeWarnings(faces);
  ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
  EXPECT_TRUE(warnings[0].contains("rose.png") && warnings[0].contains("IMG_2041.jpg"))
      << warnings[0].toStdString();
}

}  // namespace
