// Records written and read back, and the damaged files the reader lives
// through: what is left is exactly the whole records, in order.
#include "progress/record.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "progress/store.h"

namespace {

using progress::Game;

// Every game gets the same stamp; a test about dates overwrites it afterwards. The verdict is
// decoded from UTF-8, which its Cyrillic needs.
Game game(int level, int seconds, int turns, int pairs, int points, const char* verdict) {
  return {QStringLiteral("2026-12-16T18:05:00+03:00"),
          level,
          seconds,
          turns,
          pairs,
          points,
          QString::fromUtf8(verdict)};
}

// The fields that matter, as one comparable text.
std::string describe(const Game& g) {
  // All seven fields go in, and the letters after the numbers show at once which field is wrong
  // when a comparison fails.
  return g.stamp.toStdString() + " L" + std::to_string(g.level) + " " + std::to_string(g.seconds) +
         "s " + std::to_string(g.turns) + "t " + std::to_string(g.pairs) + "p " +
         std::to_string(g.points) + " [" + g.verdict.toStdString() + "]";
}

// Keeps order and number, so comparing two lists also catches a record lost, repeated or moved.
std::vector<std::string> describe(const std::vector<Game>& games) {
  std::vector<std::string> out;
  for (const Game& g : games) out.push_back(describe(g));
  return out;
}

TEST(Record, LineIsPlainCsvWithTheVerdictQuoted) {
  // The comma in the verdict stands inside the quotes, so it doesn't begin an eighth field.
  EXPECT_EQ(progress::csvLine(game(1, 95, 40, 18, 133, "Отлично, но подозрительно быстро.")),
            QByteArray("2026-12-16T18:05:00+03:00,1,95,40,18,133,\"Отлично, но подозрительно "
                       "быстро.\"\n"));
  // The header ends its own line and lists the fields in the order csvLine() writes them, so a
  // file is just the header and the lines joined.
  EXPECT_EQ(progress::header(), "date,level,seconds,turns,pairs,points,verdict\n");
}

TEST(Record, ReadsBackWhatItWrites) {
  // The last game tries the escaping, with quotes and a comma inside the verdict, and the ends of
  // the ranges: zero seconds, turns and pairs, and 200 points, where 201 is refused below.
  const std::vector<Game> games{game(1, 95, 40, 18, 133, "Отлично, но подозрительно быстро."),
                                game(2, 3600, 412, 11, 1, "Очень плохо и вы, кажется, заснули!"),
                                game(2, 120, 36, 18, 142, "Отлично"),
                                game(1, 0, 0, 0, 200, "a \"quoted\" word, and a comma")};
  QByteArray file = progress::header();
  for (const Game& g : games) file += progress::csvLine(g);
  EXPECT_EQ(describe(progress::parse(file)), describe(games));
}

// The chart names the years 1 to 9999; a clock set beyond them writes a
// line that is skipped, as any line the chart could not label.
TEST(Record, ReadsBackTheStampOfTheYearsTheChartNames) {
  // QDate has no year 0: the year before 1 is -1. That row therefore hands stampOf() an invalid
  // date, and a stamp that isn't empty must come back even so.
  const struct {
    int year;
    bool read;
  } kYears[] = {{1, true},      {2026, true},    {9999, true}, {10000, false},
                {123456, false}, {0, false},     {-1, false},  {-4713, false}};
  for (const auto& [year, read] : kYears) {
    SCOPED_TRACE(year);
    Game g = game(1, 95, 40, 18, 133, "Отлично");
    // 28 February exists in every year, so the year alone decides the outcome. The zone is a fixed
    // five hours west of UTC, a negative offset beside the +03:00 and Z of the other records.
    g.stamp = progress::stampOf(QDateTime(QDate(year, 2, 28), QTime(23, 59, 1), QTimeZone(-5 * 3600)));
    // Without this, the rows that expect nothing back would also pass on an empty stamp, which
    // proves nothing about the year.
    ASSERT_FALSE(g.stamp.isEmpty());
    EXPECT_EQ(describe(progress::parse(progress::header() + progress::csvLine(g))),
              read ? std::vector<std::string>{describe(g)} : std::vector<std::string>{});
  }
}

// `text` is a whole file in raw bytes, since damage can include zero bytes or invalid UTF-8.
// `kept` lists in file order, as describe() words them, the records that must survive.
struct Damage {
  const char* name;
  QByteArray text;
  std::vector<std::string> kept;
};

// gtest calls this to name a case in its messages; otherwise it would dump the bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Both lines end in a newline, so the cases can put them before or after damage by plain joining.
// Between them they cover a stamp with a numeric offset and one with Z.
const QByteArray kGood = "2026-12-16T18:05:00+03:00,1,95,40,18,133,\"Отлично\"\n";
const QByteArray kOther = "2026-12-17T09:00:00Z,2,130,60,18,105,\"Неплохо\"\n";
// Written out by hand instead of taken from parse(), so a reading error can't turn up on both
// sides and cancel out.
const std::string kGoodSeen = "2026-12-16T18:05:00+03:00 L1 95s 40t 18p 133 [Отлично]";
const std::string kOtherSeen = "2026-12-17T09:00:00Z L2 130s 60t 18p 105 [Неплохо]";

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, KeepsOnlyWholeRecords) {
  // Compares the full list, so a damaged line that is let through fails the case just as a lost
  // good one does.
  EXPECT_EQ(describe(progress::parse(GetParam().text)), GetParam().kept);
}

// Where a single field is bad, kOther follows, so the reader must both drop the line and pick up
// again at the next. The closing quote is what marks a last line as whole: kOther.chopped(1) loses
// only its newline and is kept, while the line torn in the verdict is dropped. The garbage gives
// its length, 10, because it starts with a zero byte, and it ends in a newline so that kGood
// begins a line of its own. The 100000-letter verdict is well formed, so only its size can rule it
// out.
INSTANTIATE_TEST_SUITE_P(
    Reader, DamagedFile,
    ::testing::Values(
        Damage{"empty", "", {}}, Damage{"header only", progress::header(), {}},
        Damage{"torn last line", kGood + "2026-12-17T09:00:00Z,2,130,6", {kGoodSeen}},
        Damage{"torn in the verdict",
               kGood + "2026-12-17T09:00:00Z,2,130,60,18,105,\"Неп",
               {kGoodSeen}},
        Damage{"torn line ended by a later record",
               kGood + "2026-12-17T09:00\n" + kOther,
               {kGoodSeen, kOtherSeen}},
        Damage{
            "last record without its newline", kGood + kOther.chopped(1), {kGoodSeen, kOtherSeen}},
        Damage{"Windows line ends",
               QByteArray(kGood).replace("\n", "\r\n") + kOther,
               {kGoodSeen, kOtherSeen}},
        Damage{"line ends of CR alone",
               QByteArray(progress::header() + kGood + kOther).replace("\n", "\r"),
               {kGoodSeen, kOtherSeen}},
        Damage{"line ends of every kind",
               progress::header().replace("\n", "\r") + QByteArray(kGood).replace("\n", "\r\n") + kOther,
               {kGoodSeen, kOtherSeen}},
        Damage{"a year of five digits", "10000-01-01T00:00:00Z,1,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"a year before year 1",
               "-0001-01-01T00:00:00+01:00,1,95,40,18,133,\"x\"\n" + kOther,
               {kOtherSeen}},
        Damage{"year 0", "0000-06-01T00:00:00Z,1,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"the first and the last year named",
               "0001-01-01T00:00:00Z,1,95,40,18,133,\"x\"\n9999-12-31T23:59:59Z,1,95,40,18,133,\"x\"\n",
               {"0001-01-01T00:00:00Z L1 95s 40t 18p 133 [x]", "9999-12-31T23:59:59Z L1 95s 40t 18p 133 [x]"}},
        Damage{"month 13", "2026-13-01T00:00:00Z,1,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"month 0", "2026-00-01T00:00:00Z,1,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"day 0", "2026-12-00T00:00:00Z,1,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"day 32", "2026-12-32T00:00:00Z,1,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"a year of three digits", "999-01-01T00:00:00Z,1,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"a field too few",
               "2026-12-16T18:05:00+03:00,1,95,40,133,\"Отлично\"\n" + kOther,
               {kOtherSeen}},
        Damage{"a field too many",
               "2026-12-16T18:05:00+03:00,1,95,40,18,18,133,\"x\"\n" + kOther,
               {kOtherSeen}},
        Damage{"verdict not quoted",
               "2026-12-16T18:05:00+03:00,1,95,40,18,133,Отлично\n" + kOther,
               {kOtherSeen}},
        Damage{"stray quote in the verdict",
               "2026-12-16T18:05:00+03:00,1,95,40,18,133,\"От\"лично\"\n" + kOther,
               {kOtherSeen}},
        Damage{"no date", "сегодня,1,95,40,18,133,\"Отлично\"\n" + kOther, {kOtherSeen}},
        Damage{"date without offset",
               "2026-12-16T18:05:00,1,95,40,18,133,\"x\"\n" + kOther,
               {kOtherSeen}},
        Damage{
            "level 3", "2026-12-16T18:05:00+03:00,3,95,40,18,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"points out of range",
               "2026-12-16T18:05:00+03:00,1,95,40,18,201,\"x\"\n" + kOther,
               {kOtherSeen}},
        Damage{"negative seconds",
               "2026-12-16T18:05:00+03:00,1,-5,40,18,133,\"x\"\n" + kOther,
               {kOtherSeen}},
        Damage{
            "19 pairs", "2026-12-16T18:05:00+03:00,1,95,40,19,133,\"x\"\n" + kOther, {kOtherSeen}},
        Damage{"number with junk",
               "2026-12-16T18:05:00+03:00,1,95s,40,18,133,\"x\"\n" + kOther,
               {kOtherSeen}},
        Damage{"number too long to hold",
               "2026-12-16T18:05:00+03:00,1,95,99999999999999999999,18,133,\"x\"\n" + kOther,
               {kOtherSeen}},
        Damage{
            "spreadsheet's own header and blank lines", "Дата;Уровень\n\n\n" + kGood, {kGoodSeen}},
        Damage{"binary garbage", QByteArray("\0\xff\xfe,,\"\n\x01\x02\n", 10) + kGood, {kGoodSeen}},
        Damage{
            "huge line", kGood + QByteArray(4 << 20, 'x') + "\n" + kOther, {kGoodSeen, kOtherSeen}},
        Damage{"huge verdict that looks whole",
               "2026-12-16T18:05:00+03:00,1,95,40,18,133,\"" + QByteArray(100000, 'a') + "\"\n" +
                   kOther,
               {kOtherSeen}}));

}  // namespace
