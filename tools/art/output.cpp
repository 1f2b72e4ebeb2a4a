/*
 * Decides what may be replaced in an output folder, using a marker file that lists one name per
 * line. freshFolder checks the whole folder, empties it and writes a new marker, while madeByUs
 * and record deal with a single file in a folder that may hold other things. Callers ask madeByUs
 * first, then call record, then write the file.
 */
#include "tools/art/output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "tools/art/wav.h"

namespace art {

namespace {

// The names the marker of `dir` records; nothing when there is no marker.
// `present` tells a missing marker from an empty one.
QStringList recorded(const QString& dir, bool* present = nullptr) {
  QFile f(dir + "/" + kMarker);
  const bool there = QFileInfo(f.fileName()).isFile() && f.open(QIODevice::ReadOnly);
  if (present) *present = there;
  return there ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
}

void writeMarker(const QString& dir, const QStringList& names) {
  writeFile(dir + "/" + kMarker, names.isEmpty() ? QByteArray() : (names.join('\n') + '\n').toUtf8());
}

std::runtime_error refused(const QString& text) { return std::runtime_error(text.toStdString()); }

}  // namespace

// All checks come before the first removal, so a refused folder keeps its contents.
void freshFolder(const QString& dir, const QStringList& names) {
  const QFileInfo info(dir);
  if (info.isSymLink())
    throw refused(dir + " is a link: timpa-art writes into no folder through a link");
  if (info.exists() && !info.isDir()) throw refused(dir + " exists and is not a folder");
  if (info.exists()) {
    bool marked = false;
    QStringList ours = recorded(dir, &marked);
    if (marked && ours.isEmpty()) ours = names;  // an older timpa-art's folder: its files had these names
    // Hidden and system entries are included so that dot files and broken links are seen as well.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList theirs;
    for (const QFileInfo& e : entries)
      if (e.fileName() != kMarker && (e.isSymLink() || !e.isFile() || !ours.contains(e.fileName())))
        theirs << e.fileName();
    // An existing folder without a marker is accepted only if it is empty.
    if (!marked && !entries.isEmpty())
      throw refused(dir + " exists and was not made by timpa-art");
    if (!theirs.isEmpty())
      throw refused(dir + " holds files timpa-art did not make: " + theirs.join(", ") + "; move them away");
    for (const QFileInfo& e : entries)
      if (!QFile::remove(e.filePath())) throw refused("cannot remove " + e.filePath());
  } else if (!QDir().mkpath(dir)) {
    throw refused("cannot create " + dir);
  }
  // Written before the files it names, so that a run cut short leaves files the next run still
  // recognises.
  writeMarker(dir, names);
}

bool madeByUs(const QString& dir, const QString& name) {
  const QFileInfo file(dir + "/" + name);
  // exists() follows links and is false for a broken one, so the link itself has to be tested too.
  if (!file.exists() && !file.isSymLink()) return true;
  return !file.isSymLink() && file.isFile() && recorded(dir).contains(name);
}

void record(const QString& dir, const QString& name) {
  QStringList names = recorded(dir);
  // A name already listed leaves the marker as it is, without a duplicate.
  if (names.contains(name)) return;
  writeMarker(dir, names << name);
}

}  // namespace art
