#include "tools/pack/dense.h"

#include <QFileInfo>
#include <optional>

#include "format/entries.h"
#include "tools/pack/convert.h"
#include "tools/pack/picture.h"

namespace pack {

namespace {

using format::kDouble;

QString path(const format::Entry& entry) { return QString::fromStdString(entry.path()); }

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
  void add(const format::Entry& entry, const QString& denseFile, bool ownPlain, Make make) {
    if (!denseFile.isEmpty())
      push(entry, make(denseFile));
    else if (!ownPlain)
      fromBase(entry);
  }

  void fromBase(const format::Entry& entry) {
    if (!base_) return;
    if (std::optional<QByteArray> data = base_->find(path(entry))) push(entry, std::move(*data));
  }

  void push(const format::Entry& entry, QByteArray data) { out_.push_back({path(entry), std::move(data)}); }

 private:
  const BasePack* base_;
  std::vector<Entry>& out_;
};

}  // namespace

std::vector<Entry> denseEntries(const Inputs& in, const BasePack* base, FaceFit fit, QStringList& warnings) {
  std::vector<Entry> out;
  Dense dense(base, out);
  const QSize faceSize = format::faceSize(kDouble), backSize = format::tileSize(kDouble);
  QStringList unused;
  for (int n = 1; n <= kFaces; ++n) {
    const QString& plain = in.faces[std::size_t(n - 1)];
    const QString& given = in.dense.faces[std::size_t(n - 1)];
    if (!given.isEmpty() && !in.numbered) unused << QFileInfo(given).fileName();
    const format::Entry entry = format::faceEntry(n, kDouble);
    if (plain.isEmpty()) {
      dense.fromBase(entry);
    } else if (!given.isEmpty() && in.numbered) {
      dense.push(entry, faceJpeg(faceImage(readPicture(given, faceSize), faceSize, fit)));
    } else {
      QImage picture = readPicture(plain, faceSize);
      if (covers(picture.size(), faceSize)) dense.push(entry, faceJpeg(faceImage(std::move(picture), faceSize, fit)));
    }
  }
  if (!unused.isEmpty())
    warnings << QString::fromUtf8("лица взяты по порядку имён, картинки @2x к ним не подходят: %1")
                    .arg(unused.join(", "));
  dense.add(format::backEntry(kDouble), in.dense.back, !in.back.isEmpty(),
            [&](const QString& file) { return backJpeg(tileImage(file, backSize)); });
  using format::Window;
  for (const Window w : {Window::Board, Window::Result}) {
    const bool board = w == Window::Board;
    dense.add(format::backgroundEntry(w, kDouble), board ? in.dense.backfon1 : in.dense.backfon2,
              !(board ? in.backfon1 : in.backfon2).isEmpty(), [&](const QString& file) {
                return backgroundBmp(file, warnings);
              });
  }
  return out;
}

}  // namespace pack
