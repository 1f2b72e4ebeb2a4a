#include "progress/record.h"

#include <charconv>

#include "rules/evaluation.h"
#include "rules/figures.h"

namespace progress {
namespace {

// A line longer than any record could be is not looked at.
constexpr qsizetype kLongestLine = 512;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `s` is `shape`, where 'd' stands for any digit.
bool fits(QByteArrayView s, QByteArrayView shape) {
  if (s.size() != shape.size()) return false;
  for (qsizetype i = 0; i < s.size(); ++i)
    if (shape[i] == 'd' ? !isDigit(s[i]) : s[i] != shape[i]) return false;
  return true;
}

bool number(QByteArrayView s, int low, int high, int& out) {
  if (s.isEmpty() || s.size() > 9) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= low && out <= high;
}

// The stamp as stampOf writes it: "yyyy-MM-ddTHH:mm:ss", then "Z" or an
// offset, and a date the chart can name: years 1 to 9999, months 1 to 12,
// days 1 to 31. A clock set beyond that writes lines that are skipped like
// any other.
bool isStamp(QByteArrayView s) {
  constexpr QByteArrayView kShape = "dddd-dd-ddTdd:dd:dd";
  if (s.size() < kShape.size() || !fits(s.first(kShape.size()), kShape)) return false;
  const QByteArrayView zone = s.sliced(kShape.size());
  int year = 0, month = 0, day = 0;
  return (zone == "Z" || fits(zone, "+dd:dd") || fits(zone, "-dd:dd")) &&
         number(s.first(4), 1, 9999, year) && number(s.sliced(5, 2), 1, 12, month) &&
         number(s.sliced(8, 2), 1, 31, day);
}

// The verdict as written: in quotes, a quote inside doubled.
bool quoted(QByteArrayView s, QString& out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  const QByteArrayView inside = s.sliced(1, s.size() - 2);
  QByteArray text;
  for (qsizetype i = 0; i < inside.size(); ++i) {
    if (inside[i] == '"' && (i + 1 >= inside.size() || inside[++i] != '"')) return false;
    text += inside[i];
  }
  out = QString::fromUtf8(text);
  return true;
}

bool parseLine(QByteArrayView line, Game& g) {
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
  // The limits are those a game can reach: the clock's limit, every pair,
  // the least points to the most.
  if (!number(field[1], 1, 2, g.level) || !number(field[2], 0, rules::kLimitMinutes * 60, g.seconds) ||
      !number(field[3], 0, 1000000, g.turns) || !number(field[4], 0, rules::kPairs, g.pairs) ||
      !number(field[5], rules::kLeastPoints, rules::kStartPoints, g.points))
    return false;
  if (!quoted(line.sliced(from), g.verdict)) return false;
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
  Game g;
  qsizetype from = 0;
  while (from < data.size()) {
    // LF as the game writes, CR LF or a lone CR as spreadsheets write back;
    // the empty line inside CR LF is skipped like any other. A crash may cut
    // the last line short, but a cut record no longer has its seven fields
    // and closing quote, so it fails like any other.
    qsizetype end = from;
    while (end < data.size() && data[end] != '\n' && data[end] != '\r') ++end;
    if (parseLine(data.sliced(from, end - from), g)) games.push_back(g);
    from = end + 1;
  }
  return games;
}

}  // namespace progress
