/*
 * Gathers the double-size pictures into one list, choosing a source for each piece in turn. A face
 * comes from the base pack when the player gave none, from its @2x file when faces are numbered,
 * and otherwise from the plain picture if that has the pixels. The back and the two backgrounds go
 * through Dense::add, which never enlarges a plain file. Work that may fail runs inside
 * Dense::attempt, so a pack::Error becomes a line in `problems` and the next piece is still tried.
 */
#include "tools/pack/dense.h"

#include <QFileInfo>
#include <optional>

#include "format/entries.h"
#include "tools/pack/convert.h"
#include "tools/pack/error.h"
#include "tools/pack/picture.h"

namespace pack {

namespace {

using format::kDouble;

QString path(const format::Entry& entry) { return QString::fromStdString(entry.path()); }
QString fileName(const QString& file) { return QString::fromUtf8("«%1»").arg(QFileInfo(file).fileName()); }

// Whether `picture` has a pixel for every one of a tile of `size`, once cut
// to that tile's shape: enlarging a small photo would only blur it.
bool covers(QSize picture, QSize size) {
  // Cross-multiplied to compare shapes without division, in 64 bits so that large sizes cannot
  // overflow. The side that is not cut decides. For a 142×242 face, a 300×250 picture is the wider
  // (72600 against 35500), so its height counts and 250 is enough; a 200×400 one is narrower, so
  // its width counts.
  return qint64(picture.width()) * size.height() >= qint64(size.width()) * picture.height()
             ? picture.height() >= size.height()
             : picture.width() >= size.width();
}

// Keeps references to the caller's lists, so it must not outlive them; `base` may be null.
class Dense {
 public:
  Dense(const BasePack* base, std::vector<Entry>& out, QStringList& problems)
      : base_(base), out_(out), problems_(problems) {}

  // A piece of the player's own at twice the size, or the base's for a piece
  // the base gave.
  template <typename Make>
  void add(const format::Entry& entry, const QString& denseFile, bool ownPlain, Make make) {
    // With a plain file of the player's own and no dense one, nothing is added: the base's picture
    // would show something else at high density.
    if (!denseFile.isEmpty())
      attempt([&] { push(entry, make(denseFile), fileName(denseFile)); });
    else if (!ownPlain)
      fromBase(entry);
  }

  void fromBase(const format::Entry& entry) {
    if (!base_) return;
    // The lookup is inside the attempt too, so an Error from reading the base is reported like one
    // from a file. An entry the base lacks is skipped without a word.
    attempt([&] {
      if (std::optional<QByteArray> data = base_->find(path(entry)))
        push(entry, std::move(*data), QString::fromUtf8("«%1» (%2)").arg(base_->path(), path(entry)));
    });
  }

  void push(const format::Entry& entry, QByteArray data, const QString& source) {
    out_.push_back({path(entry), std::move(data), source});
  }

  // Each piece told of on its own, so one bad file hides no other.
  template <typename Work>
  void attempt(Work work) {
    // Data is made before push() is called, so a failed piece leaves no half-made entry.
    // Exceptions other than Error pass through to the caller.
    try {
      work();
    } catch (const Error& e) {
      problems_ << e.message();
    }
  }

 private:
  const BasePack* base_;
  std::vector<Entry>& out_;
  QStringList& problems_;
};

}  // namespace

std::vector<Entry> denseEntries(const Inputs& in, const BasePack* base, FaceFit fit, const QStringList& unread,
                                QStringList& warnings, QStringList& problems) {
  std::vector<Entry> out;
  Dense dense(base, out, problems);
  const QSize faceSize = format::faceSize(kDouble), backSize = format::tileSize(kDouble);
  QStringList unused, small;
  for (int n = 1; n <= kFaces; ++n) {
    const QString& plain = in.faces[std::size_t(n - 1)];
    const QString& given = in.dense.faces[std::size_t(n - 1)];
    // Faces taken in name order have no numbers, so nothing ties 01@2x to one of them.
    if (!given.isEmpty() && !in.numbered) unused << QFileInfo(given).fileName();
    const format::Entry entry = format::faceEntry(n, kDouble);
    if (plain.isEmpty()) {
      dense.fromBase(entry);
    } else if (!given.isEmpty() && in.numbered) {
      dense.attempt([&] {
        dense.push(entry, faceJpeg(faceImage(readPicture(given, faceSize), faceSize, fit, given)), fileName(given));
      });
    } else if (!unread.contains(plain)) {
      dense.attempt([&] {
        QImage picture = readPicture(plain, faceSize);
        // readPicture shrinks only pictures that still cover the face afterwards, so a size that
        // fails here is the file's own and can be shown to the player.
        if (covers(picture.size(), faceSize))
          dense.push(entry, faceJpeg(faceImage(std::move(picture), faceSize, fit, plain)), fileName(plain));
        else
          small << QString::fromUtf8("«%1» (%2×%3)")
                       .arg(QFileInfo(plain).fileName(), QString::number(picture.width()),
                            QString::number(picture.height()));
      });
    }
  }
  if (!unused.isEmpty())
    warnings << QString::fromUtf8("лица взяты по порядку имён, картинки @2x к ним не подходят: %1")
                    .arg(unused.join(", "));
  if (!small.isEmpty())
    warnings << QString::fromUtf8("картинки %1 малы для лиц вдвое крупнее (%2×%3): на экранах с "
                                  "масштабом 125–300 % эти лица будут растянуты и нечётки")
                    .arg(small.join(", "), QString::number(faceSize.width()), QString::number(faceSize.height()));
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
