// timpa-pack: builds a picture-and-sound pack for the game from a folder.
#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>

#include "tools/pack/build.h"
#include "tools/pack/error.h"
#include "tools/pack/plainfiles.h"

namespace {

// Printed as it stands, to stdout for --help and to stderr after a usage error. The sizes and
// option names are plain text that nothing ties to the code, so a change there must be repeated
// here by hand.
const char* const kUsage =
    "Использование: timpa-pack [--base ПАКЕТ] <папка> <пакет>\n"
    "\n"
    "Собирает пакет картинок и звуков для «Тимпы» (blq.dll — первый уровень,\n"
    "blx.dll — второй) из файлов в папке:\n"
    "  01.* … 18.*        лица плиток (1.* … 9.* тоже годятся): JPEG и PNG\n"
    "                     любого размера, WebP, TIFF, BMP, GIF и другие примерно\n"
    "                     до 100 мегапикселей; если файлов с номерами нет,\n"
    "                     берутся ровно 18 картинок папки по порядку имён;\n"
    "  back.*             рубашка плиток;\n"
    "  backfon1.*         фон доски, 809×597 (цвет точки (5, высота-5) вырезается);\n"
    "  backfon2.*         фон окна результата, 396×216;\n"
    "  rotate.wav, strik.wav, kare.wav   звуки игры.\n"
    "Лица кладутся на карточку 71×121: картинка видна целиком, а близкая\n"
    "к форме карточки заполняет её; рубашка приводится к 73×121 (середина).\n"
    "Для экранов с масштабом 125–300 % в пакет идут и картинки вдвое крупнее:\n"
    "лица 142×242 — из тех же картинок, если в них хватает точек; рубашка и\n"
    "фоны — только если они даны: back@2x.* (146×242), backfon1@2x.* (1618×1194),\n"
    "backfon2@2x.* (792×432); так же можно дать и лицо (01@2x.*).\n"
    "\n"
    "  --base ПАКЕТ       всё, чего нет в папке, взять из этого пакета (лица —\n"
    "                     только все 18 разом),\n"
    "                     например: timpa-pack --base blq.dll мои-фото blq.dll\n"
    "  --crop             лица без карточки, во всю плитку: середина картинки,\n"
    "                     края обрезаются\n"
    "  --help             эта справка\n"
    "  --version          версия\n";

void say(FILE* to, const QString& text) { std::fputs(text.toUtf8().constData(), to); }

// Returns 2 for a wrong command line, so that a script can tell it from a pack that failed to
// build, which gives 1.
int usageError(const QString& why) {
  say(stderr, "timpa-pack: " + why + "\n\n");
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

// Reads the arguments from left to right, checks the paths, builds the pack and reports. Options
// may stand before, between or after the two names, since those are counted only once the loop is
// over.
int main(int argc, char** argv) {
  // Core is enough for the image plugins, and runs without a display.
  QCoreApplication app(argc, argv);
  // Its word for a picture over the reading limit is ours, in Russian.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.warning=false"));
  pack::Options options;
  QStringList positional;
  const QStringList args = app.arguments().mid(1);
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Acts as soon as it is reached: an unknown option before it still ends in a usage error, and
    // whatever follows it is not looked at.
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::fputs("timpa-pack " TIMPA_VERSION "\n", stdout);
      return 0;
    }
    if (a == "--crop") {
      options.fit = pack::FaceFit::Crop;
    } else if (a == "--base") {
      // The bound is checked before `++i` takes the next argument, which also keeps the pack's
      // name from being counted among the positional ones.
      if (i + 1 >= args.size()) return usageError(QString::fromUtf8("после --base нужен пакет"));
      options.base = args[++i];
    } else if (a.startsWith("--base=")) {
      // Seven is the length of "--base=", so "--base=blq.dll" leaves "blq.dll".
      options.base = a.mid(7);
    } else if (a.startsWith('-') && a.size() > 1) {
      // A lone "-" is not an option here and falls through to the names.
      return usageError(QString::fromUtf8("неизвестный ключ %1").arg(a));
    } else {
      positional << a;
    }
  }
  if (positional.size() != 2) return usageError(QString::fromUtf8("нужны папка и имя пакета"));
  options.folder = positional[0];
  options.out = positional[1];

  try {
    pack::checkOutput(options.out);
    // Without a base `why` stays empty and the check is passed over; otherwise an unreadable base
    // is refused before any building starts.
    if (const QString why = options.base.isEmpty() ? QString() : pack::unreadableInput(options.base);
        !why.isEmpty())
      throw pack::Error(QString::fromUtf8("«%1» не прочитан: %2").arg(options.base, why));
    const pack::Outcome outcome = pack::buildPack(options);
    // Warnings go to stderr and do not change the exit status; stdout gets just the closing line.
    for (const QString& w : outcome.warnings) say(stderr, QString::fromUtf8("timpa-pack: внимание: ") + w + "\n");
    QString done = QString::fromUtf8("timpa-pack: пакет «%1» собран").arg(options.out);
    if (!outcome.fromBase.isEmpty())
      done += QString::fromUtf8(", из «%1» взято: %2").arg(options.base, outcome.fromBase.join(", "));
    say(stdout, done + "\n");
  } catch (const pack::Error& e) {
    // One Error may carry several problems joined by line breaks, as scanFolder's does, so each
    // line gets its own prefix.
    for (const QString& line : e.message().split('\n'))
      say(stderr, QString::fromUtf8("timpa-pack: ошибка: ") + line + "\n");
    say(stderr, QString::fromUtf8("timpa-pack: пакет не собран\n"));
    return 1;
  }
  return 0;
}
