#pragma once
// Reading a player's picture in bounded memory: JPEG, the photo format,
// scaled down by libjpeg while it decodes; every other format Qt's image
// plugins read, at full size up to kMaxDecodeBytes.
#include <QImage>
#include <QSize>
#include <QString>

namespace pack {

// The picture, stood up as its EXIF orientation says, at least `cover`
// large where the picture is (an empty `cover` asks for full size).
// Throws pack::Error naming the file when its format is not read here,
// when it is damaged or cut off, or when it is too large to decode.
QImage readPicture(const QString& path, QSize cover);

// "BMP, GIF, JPEG, PNG …": what this build reads, for messages.
QString readableFormats();

}  // namespace pack
