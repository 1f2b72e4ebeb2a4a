#include "tools/pack/inputs.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>

#include "tools/pack/error.h"
#include "tools/pack/picture.h"
#include "tools/pack/plainfiles.h"

namespace pack {

namespace {

bool isPicture(const QFileInfo& file) {
  static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
  return formats.contains(file.suffix().toLower().toLatin1());
}

// Pictures a player may well have that no image plugin here reads: named,
// so a folder of them is not met with silence.
bool isUnreadablePicture(const QFileInfo& file) {
  static const QStringList suffixes = {"heic", "heif", "avif", "jxl", "webp", "tif", "tiff", "psd",
                                       "dng", "cr2", "nef", "arw", "svg", "jp2"};
  return suffixes.contains(file.suffix().toLower()) && !isPicture(file);
}

// Puts `file` into `slot`, refusing a second file for the same piece.
void claim(QString& slot, const QFileInfo& file, QStringList& problems) {
  if (!slot.isEmpty()) {
    problems << QString::fromUtf8("два файла для одного места: «%1» и «%2» — оставьте один")
                    .arg(QFileInfo(slot).fileName(), file.fileName());
    return;
  }
  slot = file.filePath();
}

// "01" or "1": players number their files both ways.
bool isFaceNumber(const QString& stem) {
  static const QRegularExpression number(QStringLiteral("^[0-9]{1,2}$"));
  return number.match(stem).hasMatch() && stem.toInt() >= 1 && stem.toInt() <= kFaces;
}

// Whether the folder's `file` names a piece of the pack, by name alone.
bool isPiece(const QFileInfo& file) {
  static const QStringList fixed = {"back", "backfon1", "backfon2", "rotate", "strik", "kare"};
  const QString stem = file.completeBaseName().toLower();
  return fixed.contains(stem) || isFaceNumber(stem) || isPicture(file) || isUnreadablePicture(file);
}

// Where a set of pictures keeps its back or background named `piece`.
template <typename Set>
QString* pictureSlot(Set& set, const QString& piece) {
  if (piece == "back") return &set.back;
  if (piece == "backfon1") return &set.backfon1;
  if (piece == "backfon2") return &set.backfon2;
  return nullptr;
}

// A picture at twice the size goes beside its piece; a numbered one counts
// only as the face's companion, never as a face of its own.
bool claimDense(DenseInputs& dense, const QString& stem, const QFileInfo& file, QStringList& problems) {
  static const QString tag = QStringLiteral("@2x");
  if (!stem.endsWith(tag) || !isPicture(file)) return false;
  const QString piece = stem.chopped(tag.size());
  if (QString* slot = pictureSlot(dense, piece))
    claim(*slot, file, problems);
  else if (isFaceNumber(piece))
    claim(dense.faces[std::size_t(piece.toInt() - 1)], file, problems);
  else
    return false;
  return true;
}

}  // namespace

QStringList Inputs::files() const {
  QStringList all;
  const auto add = [&all](const QString& f) {
    if (!f.isEmpty()) all << f;
  };
  for (const QString& f : faces) add(f);
  for (const QString& f : dense.faces) add(f);
  for (const QString& f : unused) add(f);
  for (const QString* f : {&back, &backfon1, &backfon2, &turnSound, &pairSound, &resultSound, &dense.back, &dense.backfon1,
                           &dense.backfon2})
    add(*f);
  return all;
}

Inputs scanFolder(const QString& folder) {
  const QDir dir(folder);
  if (!QFileInfo(folder).isDir())
    throw Error(QString::fromUtf8("папка «%1» не найдена").arg(folder));

  Inputs in;
  QStringList problems;
  QList<QFileInfo> pictures;
  QStringList unreadable;
  // Pipes, devices and links to nowhere too, so that one named as a piece
  // is refused by name instead of read without end or silently left out;
  // a folder only when it is named like a file.
  const auto files = dir.entryInfoList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                                       QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : files) {
    const QString stem = f.completeBaseName().toLower();
    if (f.isDir() && f.suffix().isEmpty()) continue;
    if (!isPiece(f)) continue;
    if (const QString why = unreadableInput(f.filePath()); !why.isEmpty()) {
      problems << QString::fromUtf8("«%1» не прочитан: %2").arg(f.fileName(), why);
      continue;
    }
    if (claimDense(in.dense, stem, f, problems)) continue;
    if (QString* slot = pictureSlot(in, stem))
      claim(*slot, f, problems);
    else if (stem == "rotate")
      claim(in.turnSound, f, problems);
    else if (stem == "strik")
      claim(in.pairSound, f, problems);
    else if (stem == "kare")
      claim(in.resultSound, f, problems);
    else if (isFaceNumber(stem)) {
      in.numbered = true;
      claim(in.faces[std::size_t(stem.toInt() - 1)], f, problems);
    } else if (isPicture(f)) {
      pictures << f;
    } else if (isUnreadablePicture(f)) {
      unreadable << f.fileName();
    }
  }
  if (!unreadable.isEmpty())
    problems << QString::fromUtf8("картинки в формате, который здесь не читается: %1 "
                                  "(читаются: %2); сохраните их, например, в JPEG")
                    .arg(unreadable.join(", "), readableFormats());

  if (in.numbered) {
    QStringList unused;
    for (const QFileInfo& f : pictures) {
      unused << f.fileName();
      in.unused << f.filePath();
    }
    if (!unused.isEmpty())
      in.warnings << QString::fromUtf8("лица взяты из файлов 01…18, эти картинки не использованы: %1")
                         .arg(unused.join(", "));
  } else if (pictures.size() == kFaces) {
    for (int i = 0; i < kFaces; ++i) in.faces[std::size_t(i)] = pictures[i].filePath();
  } else if (!pictures.isEmpty()) {
    problems << QString::fromUtf8(
                    "в папке %1 картинок для лиц, а нужно ровно 18 (или назовите их 01…18)")
                    .arg(pictures.size());
  }
  if (!problems.isEmpty()) throw Error(problems.join('\n'));
  return in;
}

}  // namespace pack
