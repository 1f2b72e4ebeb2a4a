#pragma once
// Everything that tells level one from level two: the emoji on the faces and
// the colours of cards, backs and both window backgrounds. Level one is a
// green felt with easy, different pictures; level two is plum with eighteen
// yellow faces that only differ in their smile.
#include <QColor>
#include <QString>
#include <QStringList>

namespace art {

// Cut out of both shaped windows. Nothing inside the art may have it.
inline const QColor kKey(255, 0, 255);

struct Theme {
  int level = 1;
  QStringList emoji;  // 18, one face each, in face order 01..18

  // Card faces.
  QColor cardRim, cardTop, cardBottom, cardLine;

  // The back ("rub").
  QColor backLight, backDark, ornament, ornamentGlow;

  // The board: felt, frame and the bottom strip under the labels.
  QColor feltCentre, feltEdge, frameLight, frameDark, strip, stripEdge;

  // The result window.
  QColor panelTop, panelBottom, plaque, plaqueEdge, inset;
};

const Theme& levelOne();
const Theme& levelTwo();

}  // namespace art
