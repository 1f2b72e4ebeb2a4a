#pragma once
// Finding the pack's pieces in a folder. Faces are 01.* … 18.*; when the
// folder has no numbered names at all, any 18 pictures are taken in name
// order, so a player can simply drop 18 photos into a folder. The other
// pieces have fixed names: back.*, backfon1.*, backfon2.*, rotate.wav,
// strik.wav, kare.wav (names and extensions in any case).
#include <QString>
#include <QStringList>
#include <array>

namespace pack {

inline constexpr int kFaces = 18;

// The same pictures at twice the size, for high-density screens: the name
// with "@2x" after it (01@2x.png, back@2x.png, backfon1@2x.bmp).
struct DenseInputs {
  std::array<QString, kFaces> faces;
  QString back, backfon1, backfon2;
};

struct Inputs {
  std::array<QString, kFaces> faces;  // paths; empty when not in the folder
  QString back, backfon1, backfon2;
  QString turnSound, pairSound, resultSound;
  DenseInputs dense;
  bool numbered = false;  // faces came from 01.* … 18.*
  QStringList unused;     // pictures left out, beside numbered faces
  QStringList warnings;

  // Every file above, for the checks that concern them all (the pack is
  // never written over a picture of the player's).
  QStringList files() const;
};

// Throws pack::Error when the folder is missing or ambiguous (two files for
// one piece, a picture count other than 18).
Inputs scanFolder(const QString& folder);

}  // namespace pack
