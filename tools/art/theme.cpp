#include "tools/art/theme.h"

#include "tools/art/card.h"

namespace art {

namespace {

QStringList fromCodePoints(std::initializer_list<char32_t> points) {
  QStringList out;
  for (char32_t cp : points) out << QString::fromUcs4(&cp, 1);
  return out;
}

Theme makeLevelOne() {
  Theme t;
  t.level = 1;
  // Different colours and outlines on purpose: this level is the easy one.
  t.emoji = fromCodePoints({
      0x1F34E,  // apple
      0x1F438,  // frog
      0x1F34C,  // banana
      0x1F98A,  // fox
      0x1F347,  // grapes
      0x1F419,  // octopus
      0x1F33B,  // sunflower
      0x1F433,  // whale
      0x1F353,  // strawberry
      0x1F98B,  // butterfly
      0x1F335,  // cactus
      0x1F43C,  // panda
      0x1F344,  // mushroom
      0x1F422,  // turtle
      0x1F34D,  // pineapple
      0x1F99C,  // parrot
      0x1F349,  // watermelon
      0x1F41D,  // bee
  });
  const CardColours cream = creamCard();
  t.cardRim = cream.rim;
  t.cardTop = cream.top;
  t.cardBottom = cream.bottom;
  t.cardLine = cream.line;
  // Backs in deep red, so they stand out from the green felt.
  t.backLight = QColor(168, 40, 52);
  t.backDark = QColor(84, 12, 26);
  t.ornament = QColor(240, 204, 120);
  t.ornamentGlow = QColor(255, 150, 120);
  t.feltCentre = QColor(44, 128, 104);
  t.feltEdge = QColor(16, 74, 66);
  t.frameLight = QColor(240, 208, 128);
  t.frameDark = QColor(136, 96, 40);
  t.strip = QColor(14, 20, 30);
  t.stripEdge = QColor(32, 44, 58);
  t.panelTop = QColor(22, 82, 72);
  t.panelBottom = QColor(8, 36, 34);
  t.plaque = QColor(252, 244, 218);
  t.plaqueEdge = QColor(200, 160, 80);
  t.inset = QColor(248, 244, 230);
  return t;
}

Theme makeLevelTwo() {
  Theme t;
  t.level = 2;
  // Eighteen round yellow faces: the player has to look at the mouth and eyes.
  t.emoji = fromCodePoints({
      0x1F600,  // grinning
      0x1F603,  // big eyes
      0x1F604,  // smiling eyes
      0x1F601,  // beaming
      0x1F606,  // squinting
      0x1F605,  // sweat
      0x1F642,  // slight smile
      0x1F60A,  // blushing
      0x1F607,  // halo
      0x1F970,  // hearts
      0x1F60D,  // heart eyes
      0x1F60B,  // yum
      0x1F61B,  // tongue
      0x1F61C,  // wink tongue
      0x1F917,  // hug
      0x1F929,  // star eyes
      0x1F60E,  // sunglasses
      0x1F973,  // party
  });
  t.cardRim = QColor(196, 182, 222);
  t.cardTop = QColor(250, 247, 255);
  t.cardBottom = QColor(234, 226, 250);
  t.cardLine = QColor(170, 140, 210);
  // Midnight blue backs on the plum felt.
  t.backLight = QColor(50, 72, 150);
  t.backDark = QColor(16, 22, 70);
  t.ornament = QColor(236, 206, 140);
  t.ornamentGlow = QColor(150, 190, 255);
  t.feltCentre = QColor(112, 54, 120);
  t.feltEdge = QColor(56, 22, 66);
  t.frameLight = QColor(236, 214, 190);
  t.frameDark = QColor(130, 88, 96);
  t.strip = QColor(26, 12, 32);
  t.stripEdge = QColor(52, 30, 60);
  t.panelTop = QColor(92, 40, 104);
  t.panelBottom = QColor(36, 14, 44);
  t.plaque = QColor(252, 244, 232);
  t.plaqueEdge = QColor(206, 160, 120);
  t.inset = QColor(250, 244, 236);
  return t;
}

}  // namespace

const Theme& levelOne() {
  static const Theme t = makeLevelOne();
  return t;
}

const Theme& levelTwo() {
  static const Theme t = makeLevelTwo();
  return t;
}

}  // namespace art
