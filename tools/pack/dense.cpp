#include "tools/pack/dense.h"

#include <QFileInfo>
#include <optional>

#include "media/density.h"
#include "tools/pack/build.h"
#include "tools/pack/convert.h"
#include "tools/pack/picture.h"

namespace pack {

namespace {

QString denseEntry(const QString& entry) {
  return QString::fromStdString(media::entryName(entry.toStdString(), media::kDenseSet));
}

// Whether `picture` has a pixel for every one of a tile of `size`, once cut
// to that tile's shape: enlarging a small photo would only blur it.
bool covers(QSize picture, QSize size) {
  return qint64(picture.width()) * size.height() >= qint64(size.width()) * picture.height()
             ? picture.height() >= size.height()
             : picture.width() >= size.width();
}

class Dense {
 public:
  Dense(const BasePack* base, std::vector<Entry>& out) : base_(base), out_(out) {}

  // A piece of the player's own at twice the size, or the base's for a piece
  // the base gave.
  template <typename Make>
  void add(const QString& entry, const QString& denseFile, bool ownPlain, Make make) {
    if (!denseFile.isEmpty())
      out_.push_back({denseEntry(entry), make(denseFile)});
    else if (!ownPlain)
      fromBase(entry);
  }

  void fromBase(const QString& entry) {
    if (!base_) return;
    if (std::optional<QByteArray> data = base_->find(denseEntry(entry)))
      out_.push_back({denseEntry(entry), *data});
  }

  void push(const QString& entry, QByteArray data) { out_.push_back({denseEntry(entry), std::move(data)}); }

 private:
  const BasePack* base_;
  std::vector<Entry>& out_;
};

}  // namespace

std::vector<Entry> denseEntries(const Inputs& in, const BasePack* base, QStringList& warnings) {
  std::vector<Entry> out;
  Dense dense(base, out);
  const QSize faceSize = kFaceSize * kDenseScale, backSize = kBackSize * kDenseScale;
  QStringList unused;
  for (int n = 1; n <= kFaces; ++n) {
    const QString& plain = in.faces[std::size_t(n - 1)];
    const QString& given = in.dense.faces[std::size_t(n - 1)];
    if (!given.isEmpty() && !in.numbered) unused << QFileInfo(given).fileName();
    if (plain.isEmpty()) {
      dense.fromBase(faceEntry(n));
    } else if (!given.isEmpty() && in.numbered) {
      dense.push(faceEntry(n), faceJpeg(tileImage(given, faceSize)));
    } else {
      QImage picture = readPicture(plain, faceSize);
      if (covers(picture.size(), faceSize)) dense.push(faceEntry(n), faceJpeg(tileImage(std::move(picture), faceSize)));
    }
  }
  if (!unused.isEmpty())
    warnings << QString::fromUtf8("лица взяты по порядку имён, картинки @2x к ним не подходят: %1")
                    .arg(unused.join(", "));
  dense.add("RCDATA/rub", in.dense.back, !in.back.isEmpty(),
            [&](const QString& path) { return backJpeg(tileImage(path, backSize)); });
  dense.add("BITMAP/backfon1", in.dense.backfon1, !in.backfon1.isEmpty(),
            [&](const QString& path) { return backgroundBmp(path, kBoardSize * kDenseScale, warnings); });
  dense.add("BITMAP/backfon2", in.dense.backfon2, !in.backfon2.isEmpty(),
            [&](const QString& path) { return backgroundBmp(path, kResultSize * kDenseScale, warnings); });
  return out;
}

}  // namespace pack
