#include "tools/pack/build.h"

#include <QFileInfo>
#include <functional>
#include <memory>
#include <vector>

#include "format/entries.h"
#include "format/verdict.h"
#include "tools/pack/archive.h"
#include "tools/pack/convert.h"
#include "tools/pack/dense.h"
#include "tools/pack/error.h"
#include "tools/pack/inputs.h"
#include "tools/pack/lookalike.h"
#include "tools/pack/plainfiles.h"

namespace pack {

namespace {

QString entryPath(const format::Entry& entry) { return QString::fromStdString(entry.path()); }

// The game's own checks on what goes into the pack, the base pack's pieces
// included: what the game would stop at is refused, what it would play as
// silence or show other than made is warned of. `source` names the file.
void judge(const Entry& entry, const QString& source, QStringList& problems, QStringList& warnings) {
  const qsizetype slash = entry.name.indexOf('/');
  const format::Entry id{entry.name.left(slash).toStdString(), entry.name.mid(slash + 1).toStdString()};
  const format::Verdict v = format::judge(id, entry.data);
  if (!v.refused.empty()) {
    if (format::contentOf(id) == format::Content::Wave)
      problems << QString::fromUtf8("%1 — %2").arg(source, QString::fromStdString(v.refused));
    else
      problems << QString::fromUtf8("%1: игра не откроет эту картинку (%2)").arg(source, QString::fromStdString(v.refused));
  }
  if (!v.unheard.empty())
    warnings << QString::fromUtf8("%1: игра сыграет этот звук беззвучно (%2)").arg(source, QString::fromStdString(v.unheard));
  if (!v.unfit.empty()) warnings << QString::fromUtf8("%1 %2").arg(source, QString::fromStdString(v.unfit));
}

struct Piece {
  QString entry;
  QString file;      // in the folder; empty when not there
  QString expected;  // what the player should have put there, for the message
  std::function<QByteArray(const QString&)> convert;
  bool face = false;
};

std::vector<Piece> pieces(const Inputs& in, FaceFit fit, QStringList& warnings,
                          std::vector<Face>& faces) {
  const auto face = [&faces, fit](const QString& path) {
    Face f{QFileInfo(path).fileName(), {}, {}, false};
    f.tile = faceImage(path, fit, f.glance);
    f.finished = f.glance.isNull();
    if (f.finished) f.glance = glanceAt(f.tile);
    if (f.glance.isNull())
      throw Error(QString::fromUtf8("не хватило памяти, чтобы сравнить картинку «%1» с другими").arg(f.file));
    faces.push_back(f);
    return faceJpeg(faces.back().tile);
  };
  const auto back = [](const QString& path) { return backJpeg(tileImage(path, format::tileSize(format::kStandard))); };
  const auto background = [&warnings](const QString& path) { return backgroundBmp(path, warnings); };
  std::vector<Piece> list;
  for (int n = 1; n <= kFaces; ++n)
    list.push_back({entryPath(format::faceEntry(n, format::kStandard)), in.faces[std::size_t(n - 1)],
                    QString::fromUtf8("«%1.*» (лицо %2)").arg(n, 2, 10, QChar('0')).arg(n), face, true});
  list.push_back({entryPath(format::backEntry(format::kStandard)), in.back, QString::fromUtf8("«back.*» (рубашка плиток)"), back});
  using format::Window;
  for (const Window w : {Window::Board, Window::Result})
    list.push_back({entryPath(format::backgroundEntry(w, format::kStandard)), w == Window::Board ? in.backfon1 : in.backfon2,
                    w == Window::Board ? QString::fromUtf8("«backfon1.*» (фон доски)")
                                       : QString::fromUtf8("«backfon2.*» (фон окна результата)"),
                    background});
  using format::Sound;
  list.push_back({entryPath(format::soundEntry(Sound::Turn)), in.turnSound,
                  QString::fromUtf8("«rotate.wav» (звук переворота)"), checkedWave});
  list.push_back({entryPath(format::soundEntry(Sound::Pair)), in.pairSound,
                  QString::fromUtf8("«strik.wav» (звук пары)"), checkedWave});
  list.push_back({entryPath(format::soundEntry(Sound::Result)), in.resultSound,
                  QString::fromUtf8("«kare.wav» (звук победы)"), checkedWave});
  return list;
}

}  // namespace

Outcome buildPack(const Options& options) {
  Outcome outcome;
  const Inputs in = scanFolder(options.folder);
  // Any other input the pack took the name of would be lost. The base pack
  // is the exception: it is read whole before the pack takes its name, and
  // building over it is how a level gets faces of the player's.
  if (const QString input = sameFileAmong(options.out, in.files()); !input.isEmpty())
    throw Error(QString::fromUtf8("пакет «%1» — это тот же файл, что «%2», из которого он собирается: "
                                  "пакет записался бы поверх него; укажите для пакета другое имя")
                    .arg(options.out, QFileInfo(input).fileName()));
  outcome.warnings = in.warnings;
  std::unique_ptr<BasePack> base;
  if (!options.base.isEmpty()) base = std::make_unique<BasePack>(options.base);

  QStringList problems, unread;
  bool facesMissing = false;
  std::vector<Entry> entries;
  std::vector<Face> faces;
  for (const Piece& piece : pieces(in, options.fit, outcome.warnings, faces)) {
    try {
      if (!piece.file.isEmpty()) {
        entries.push_back(
            {piece.entry, piece.convert(piece.file), QString::fromUtf8("«%1»").arg(QFileInfo(piece.file).fileName())});
        judge(entries.back(), entries.back().source, problems, outcome.warnings);
      } else if (base) {
        std::optional<QByteArray> data = base->find(piece.entry);
        if (!data)
          throw Error(QString::fromUtf8("нет файла %1, и в пакете «%2» нет %3")
                          .arg(piece.expected, base->path(), piece.entry));
        entries.push_back({piece.entry, *data, QString::fromUtf8("«%1» (%2)").arg(base->path(), piece.entry)});
        outcome.fromBase << piece.entry;
        judge(entries.back(), entries.back().source, problems, outcome.warnings);
      } else if (piece.face) {
        facesMissing = true;  // one line for all the faces, below
      } else {
        throw Error(QString::fromUtf8("нет файла %1").arg(piece.expected));
      }
    } catch (const Error& e) {
      problems << e.message();
      unread << piece.file;
    }
  }
  // Numbered faces are all the player's or none: a built-in face among
  // them would be a picture the player never chose.
  if (in.numbered) {
    QStringList missing;
    for (int n = 1; n <= kFaces; ++n)
      if (in.faces[std::size_t(n - 1)].isEmpty()) missing << QString("%1").arg(n, 2, 10, QChar('0'));
    if (!missing.isEmpty())
      problems.prepend(QString::fromUtf8("лиц с номерами в папке %1 из 18: нет %2.*")
                           .arg(kFaces - missing.size())
                           .arg(missing.join(".*, ")));
  } else if (facesMissing) {
    problems.prepend(QString::fromUtf8(
        "нет лиц плиток: положите в папку 18 картинок или файлы 01.* … 18.* (или укажите --base)"));
  }
  outcome.warnings << lookalikeWarnings(faces);
  // The game reads the dense set on its screens as it reads the plain one.
  for (Entry& e : denseEntries(in, base.get(), options.fit, unread, outcome.warnings, problems)) {
    judge(e, e.source, problems, outcome.warnings);
    entries.push_back(std::move(e));
  }
  if (!problems.isEmpty()) throw Error(problems.join('\n'));
  writePack(options.out, entries);
  return outcome;
}

}  // namespace pack
