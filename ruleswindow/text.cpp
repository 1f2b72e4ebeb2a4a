/*
 * Builds the rules as headed paragraphs, with the figures taken from the game's own constants so
 * that a changed constant shows up in the text. The seconds, the minutes and the points to reach
 * go through `counted`, which picks the Russian form of the noun. The nouns after the numbers of
 * tiles and pairs are fixed in the sentences and suit 36 and 18.
 */
#include "ruleswindow/text.h"

#include "rules/evaluation.h"
#include "rules/figures.h"
#include "rules/levelrule.h"
#include "rules/timeline.h"

namespace ruleswindow {
namespace {

// Whole seconds only: 3000 ms gives 3, and 3500 would read as 3 as well.
constexpr int kHoldSeconds = rules::kHoldMs / 1000;             // the preview's hold, all tiles up
constexpr int kSecondTileSeconds = rules::kPairWaitMs / 1000;  // the first tile's wait

}  // namespace

QString counted(int n, const char* one, const char* few, const char* many) {
  const int tens = n % 100, units = n % 10;
  // The teens are tested first, since 11 to 14 take `many` whatever their last digit: 12 gives
  // `many`, but 22 gives `few` and 21 `one`. Only the last two digits count, so 112 goes as 12; 60
  // falls through to `many`.
  const char* word = (tens >= 11 && tens <= 14) ? many
                     : units == 1               ? one
                     : (units >= 2 && units <= 4) ? few
                                                  : many;
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

std::vector<Section> rulesText() {
  // Its paragraph names the wait twice, and one `arg` fills both places, as it replaces every copy
  // of the lowest marker left.
  const QString second = counted(kSecondTileSeconds, "секунду", "секунды", "секунд");
  // Chained `arg` calls fill the markers from the lowest up, so their order must follow the
  // numbering. The minutes pass forms for the case after «до»: 60 gives «минут», while 61 would
  // give «минуты».
  return {
      {QStringLiteral("Как играть"),
       {QStringLiteral("Сначала игра показывает все %1 плиток: они открываются одна за другой, "
                       "%2 лежат открытыми и закрываются. Запомните, где какая картинка.")
            .arg(rules::kTiles)
            .arg(counted(kHoldSeconds, "секунду", "секунды", "секунд")),
        QStringLiteral("Потом ваш ход. Откройте плитку и не позже чем через %1 — вторую. "
                       "Две одинаковые картинки остаются открытыми, разные закрываются. "
                       "Не успели за %1 — первая плитка закроется сама: так и задумано, "
                       "откройте её снова.")
            .arg(second),
        QStringLiteral("Найдите все %1 пар.").arg(rules::kPairs)}},
      {QStringLiteral("Время и очки"),
       {QStringLiteral("Часы внизу доски идут с конца показа. Игра кончается, когда найдены "
                       "все %1 пар или когда часы дойдут до %2.")
            .arg(rules::kPairs)
            .arg(counted(rules::kLimitMinutes, "минуты", "минут", "минут")),
        QStringLiteral("Очки: %1 минус половина открытых плиток и половина секунд игры, "
                       "но не меньше %2. Ходы считаются по плиткам: каждая открытая плитка — один ход.")
            .arg(rules::kStartPoints)
            .arg(rules::kLeastPoints)}},
      {QStringLiteral("Два уровня"),
       {QStringLiteral("На первом уровне %1 непохожих картинок, на втором — %1 похожих друг "
                       "на друга.")
            .arg(rules::kPairs),
        QStringLiteral("Наберите на первом уровне %1 или больше и выберите в окне результата "
                       "вторую ссылку («Продолжить», а при ровно %2 — «Сыграть еще»): "
                       "следующая игра будет на втором уровне. После игры второго уровня "
                       "вторая ссылка возвращает на первый.")
            .arg(counted(rules::kNextLevelPoints, "очко", "очка", "очков"))
            .arg(rules::kNextLevelPoints),
        QStringLiteral("«Выход» и Esc всегда отправляют следующую игру на первый уровень.")}},
      {QStringLiteral("Клавиши"),
       {QStringLiteral("Любая кнопка мыши открывает плитку. После показа стрелки показывают "
                       "и двигают жёлтую рамку, Home и End — к краям ряда, Пробел или Enter "
                       "открывают плитку в рамке."),
        QStringLiteral("И только после показа Esc заканчивает игру, а F1 открывает эти "
                       "правила. Щелчок по надписи в углу — об игре. В окне результата: "
                       "← «Выход», → вторая ссылка, Tab — другая, Enter — выбрать."),
        QStringLiteral("Это окно закрывают Esc и Enter; часы игры за ним идут.")}},
  };
}

}  // namespace ruleswindow
