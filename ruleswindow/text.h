#pragma once
// What a new player needs to know, in the game's own words: the preview,
// the pairs and the one second for the second tile, the clock, the points,
// the two levels and the keys.
#include <QString>
#include <QStringList>
#include <vector>

namespace ruleswindow {

struct Section {
  QString heading;
  QStringList paragraphs;
};

std::vector<Section> rulesText();

// "1 секунду", "3 секунды", "60 минут": a count with its word in the form
// Russian gives it after a number (one, few, many).
QString counted(int n, const char* one, const char* few, const char* many);

}  // namespace ruleswindow
