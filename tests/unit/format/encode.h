#pragma once
// Pictures and sounds written as told, for the cases no program makes.
#include <QByteArray>

namespace format_test {

// A grey `side` × `side` progressive picture of exactly `scans` legal
// scans (64 to 694): DC, then each AC coefficient alone, its bits spread
// over as many refining scans as the count needs.
QByteArray progressiveJpeg(int side, int scans);

// A `w` × `h` picture of one CMYK colour, stored as Adobe stores it (each
// byte inverted: 255 is none of that ink).
QByteArray cmykJpeg(int w, int h, int c, int m, int y, int k);

// The 24-bit BMP `bottomUp` stored top-down: rows in the other order, the
// height negative.
QByteArray topDown(const QByteArray& bottomUp);

// RIFF WAVE by hand: a chunk (its size as `claimed`, the real one unless
// told otherwise), a PCM format chunk, the RIFF around chunks, and a PCM
// sound of `bytes` bytes of data whose header claims the rest.
QByteArray chunk(const char* id, const QByteArray& body, qint64 claimed = -1);
QByteArray formatChunk(quint32 rate, quint16 channels, quint16 bits);
QByteArray riff(const QByteArray& chunks);
QByteArray pcm(quint32 rate, quint16 channels, quint16 bits, qsizetype bytes);

}  // namespace format_test
