#pragma once
// Faces that would make a pair that is not one: two files of the same
// picture (a copy, the same photo saved twice in other formats or sizes)
// show the same on the board, so the player could not tell four tiles apart.
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace pack {

struct Face {
  QString file;  // the player's file name, for the message
  QImage tile;   // as it goes into the pack, before mirroring
};

// True when no pixel differs clearly: JPEG and scaling move colours a
// little everywhere; a different picture changes some pixels a lot (the
// built-in second level's smileys differ only in their eyes, about one
// pixel in a hundred).
bool lookAlike(const QImage& a, const QImage& b);

// One warning for each pair of faces that look alike, naming both files.
QStringList lookalikeWarnings(const std::vector<Face>& faces);

}  // namespace pack
