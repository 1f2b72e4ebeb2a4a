#include "tools/pack/lookalike.h"

#include <cstdlib>

namespace pack {

namespace {

constexpr int kClearly = 48;  // in any of red, green, blue

bool differsClearly(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > kClearly || std::abs(qGreen(a) - qGreen(b)) > kClearly ||
         std::abs(qBlue(a) - qBlue(b)) > kClearly;
}

}  // namespace

bool lookAlike(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return false;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if (differsClearly(p[col], q[col])) return false;
  }
  return true;
}

QStringList lookalikeWarnings(const std::vector<Face>& faces) {
  QStringList warnings;
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j)
      if (lookAlike(faces[i].tile, faces[j].tile))
        warnings << QString::fromUtf8("«%1» и «%2» выглядят одинаково: на доске будут четыре "
                                      "одинаковые плитки, а парой засчитываются только плитки "
                                      "одной картинки")
                        .arg(faces[i].file, faces[j].file);
  return warnings;
}

}  // namespace pack
