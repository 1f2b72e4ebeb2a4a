#pragma once
// Turning the player's files into pack entries.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "tools/pack/card.h"

namespace pack {

inline constexpr int kJpegQuality = 92;

// A picture of any size made to cover `size` (aspect kept, the middle cut
// out, smooth scaling; a picture already that size is kept pixel for
// pixel), transparency laid on white.
QImage tileImage(const QString& path, QSize size);

// A face from the player's picture, laid out as `fit` says (card.h); a
// picture already the face's size is taken as a finished face and kept
// pixel for pixel, as the built-in faces are. `glance` gets the picture's
// glance for the look-alike check (lookalike.h); a finished face gets none.
QImage faceImage(const QString& path, FaceFit fit, QImage& glance);
// The same for a picture already read from `path`, laid out at `size` (a
// set's face).
QImage faceImage(QImage picture, QSize size, FaceFit fit, const QString& path);

// The board draws a face-up tile mirrored (its turn ends at a negative
// width), so a face is stored mirrored and the player sees it as made.
// The back is drawn as it is.
QByteArray faceJpeg(const QImage& tile);
QByteArray backJpeg(const QImage& tile);

// A window background as a 24-bit BMP, at its own size; `warnings` gets a
// line when the source is lossy, or when it is all of the colour the
// window's outline is cut from. (Its size is judged with the game's checks.)
QByteArray backgroundBmp(const QString& path, QStringList& warnings);

// The file's bytes, after checking it is a RIFF WAVE.
QByteArray checkedWave(const QString& path);

// Every function above throws pack::Error naming the file when it cannot
// read or use it: a picture too thin to lay on a tile (card.h: laysOn), or
// one the memory is not there for, is refused, never laid as nothing.

}  // namespace pack
