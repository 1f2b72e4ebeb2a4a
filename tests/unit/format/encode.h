#pragma once
// JPEGs libjpeg writes as told, for the cases no image program makes.
#include <QByteArray>

namespace format_test {

// A grey `side` × `side` progressive picture of exactly `scans` legal
// scans (64 to 694): DC, then each AC coefficient alone, its bits spread
// over as many refining scans as the count needs.
QByteArray progressiveJpeg(int side, int scans);

// A `w` × `h` picture of one CMYK colour, stored as Adobe stores it (each
// byte inverted: 255 is none of that ink).
QByteArray cmykJpeg(int w, int h, int c, int m, int y, int k);

}  // namespace format_test
