#pragma once
// 16-bit PCM RIFF WAVE files from floating-point samples.
#include <QByteArray>
#include <QString>
#include <vector>

namespace art {

inline constexpr int kRate = 44100;

// `samples` interleaved when `channels` is 2, each in [-1, 1] (clipped).
QByteArray encodeWav(const std::vector<float>& samples, int channels);

// Throws std::runtime_error when the file cannot be written.
void writeFile(const QString& path, const QByteArray& data);

}  // namespace art
