#include "progress/record.h"

#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

namespace progress {
namespace {

// A line longer than any record could be is not looked at.
constexpr qsizetype kLongestLine = 512;

// "yyyy-MM-ddTHH:mm:ss" then "Z" or "+HH:mm"/"-HH:mm": checked by shape,
// since a whole date parse per line would cost more than all the rest.
bool isStamp(QByteArrayView s) {
  static constexpr char kShape[] = "dddd-dd-ddTdd:dd:dd";
  constexpr qsizetype n = sizeof kShape - 1;
  if (s.size() != n + 1 && s.size() != n + 6) return false;
  for (qsizetype i = 0; i < n; ++i) {
    const bool ok = kShape[i] == 'd' ? (s[i] >= '0' && s[i] <= '9') : s[i] == kShape[i];
    if (!ok) return false;
  }
  const QByteArrayView zone = s.sliced(n);
  if (zone == "Z") return true;
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' &&
         std::isdigit(static_cast<unsigned char>(zone[1])) &&
         std::isdigit(static_cast<unsigned char>(zone[2])) &&
         std::isdigit(static_cast<unsigned char>(zone[4])) &&
         std::isdigit(static_cast<unsigned char>(zone[5]));
}

bool number(QByteArrayView s, int low, int high, int& out) {
  if (s.isEmpty() || s.size() > 9) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= low && out <= high;
}

// The game says one of a few dozen verdicts: each is made once per read and
// shared by every line that says it. Anything past that is made as it comes.
class Verdicts {
 public:
  QString get(QByteArrayView text) {
    for (const auto& [bytes, string] : known_)
      if (bytes == text) return string;
    QString made = QString::fromUtf8(text);
    if (known_.size() < 64) known_.emplace_back(text.toByteArray(), made);
    return made;
  }

 private:
  std::vector<std::pair<QByteArray, QString>> known_;
};

// The verdict as written: in quotes, a quote inside doubled.
bool quoted(QByteArrayView s, Verdicts& verdicts, QString& out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  const QByteArrayView inside = s.sliced(1, s.size() - 2);
  if (!inside.contains('"')) {
    out = verdicts.get(inside);
    return true;
  }
  QByteArray text;
  text.reserve(inside.size());
  for (qsizetype i = 0; i < inside.size(); ++i) {
    if (inside[i] == '"' && (i + 1 >= inside.size() || inside[++i] != '"')) return false;
    text += inside[i];
  }
  out = QString::fromUtf8(text);
  return true;
}

bool parseLine(QByteArrayView line, Verdicts& verdicts, Game& g) {
  if (line.endsWith('\r')) line.chop(1);
  if (line.isEmpty() || line.size() > kLongestLine) return false;
  QByteArrayView field[6];
  qsizetype from = 0;
  for (QByteArrayView& f : field) {
    const qsizetype comma = line.indexOf(',', from);
    if (comma < 0) return false;
    f = line.sliced(from, comma - from);
    from = comma + 1;
  }
  if (!isStamp(field[0])) return false;
  // The limits are those a game can reach: 60 minutes, 18 pairs, 1 to 200 points.
  if (!number(field[1], 1, 2, g.level) || !number(field[2], 0, 3600, g.seconds) ||
      !number(field[3], 0, 1000000, g.turns) || !number(field[4], 0, 18, g.pairs) ||
      !number(field[5], 1, 200, g.points))
    return false;
  if (!quoted(line.sliced(from), verdicts, g.verdict)) return false;
  g.stamp = QString::fromLatin1(field[0]);
  return true;
}

}  // namespace

QByteArray header() { return "date,level,seconds,turns,pairs,points,verdict\n"; }

QByteArray csvLine(const Game& g) {
  QByteArray verdict = g.verdict.toUtf8();
  verdict.replace('"', "\"\"");
  return g.stamp.toLatin1() + ',' + QByteArray::number(g.level) + ',' +
         QByteArray::number(g.seconds) + ',' + QByteArray::number(g.turns) + ',' +
         QByteArray::number(g.pairs) + ',' + QByteArray::number(g.points) + ",\"" + verdict +
         "\"\n";
}

std::vector<Game> parse(QByteArrayView data) {
  std::vector<Game> games;
  games.reserve(static_cast<std::size_t>(data.size() / 60));
  Game g;
  Verdicts verdicts;
  qsizetype from = 0;
  while (from < data.size()) {
    qsizetype end = data.indexOf('\n', from);
    // A crash may cut the last line short, but a cut record no longer has
    // its seven fields and closing quote, so it fails like any other.
    if (end < 0) end = data.size();
    if (parseLine(data.sliced(from, end - from), verdicts, g)) games.push_back(g);
    from = end + 1;
  }
  return games;
}

}  // namespace progress
