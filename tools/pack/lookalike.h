#pragma once
// Faces that would make a pair that is not one: two files of the same
// picture (a copy, the same photo saved twice in other formats or sizes, a
// stretched copy) show the same on the board, so the player could not tell
// four tiles apart.
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace pack {

struct Face {
  QString file;     // the player's file name, for the message
  QImage tile;      // as it goes into the pack, before mirroring
  QImage glance;    // glanceAt() of the picture as read
  bool finished = false;  // the picture was already the face's size, kept as it is
};

// What a player takes in of a picture on a tile at a glance, two ways: the
// picture cut to the card's window, and all of it stretched to the window,
// each blurred to a third of that size, so that scaling, a few pixels of
// cropping and palette or JPEG noise are gone and only the picture's own
// shapes and colours are left. A copy cut to another shape matches the
// first way, a stretched copy the second. A null image when the memory is
// not there.
QImage glanceAt(const QImage& picture);

// The share of two glances, 0 to 1, where their colours differ clearly,
// the smaller of the two ways.
double glanceDifference(const QImage& a, const QImage& b);

// Glances that differ clearly in less of their area than this are one
// picture. Near copies differ in a few hundredths at most, mostly none;
// different pictures, even two emoji on the same card, in a tenth or more.
inline constexpr double kSamePicture = 0.04;

// Whether the two faces look the same on the board. Two finished faces are
// what the board shows pixel for pixel, so they look alike only when no
// pixel differs clearly (the built-in second level's smileys are meant to
// look alike and differ only in their eyes); any other pair by its glances.
bool lookAlike(const Face& a, const Face& b);

// One warning for each pair of faces that look alike, naming both files.
QStringList lookalikeWarnings(const std::vector<Face>& faces);

}  // namespace pack
