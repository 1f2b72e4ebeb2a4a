#pragma once
// Building one pack from a folder, with pieces missing from the folder
// taken from a base pack when one is given.
#include <QString>
#include <QStringList>

namespace pack {

struct Options {
  QString folder;
  QString out;
  QString base;  // empty: every piece must be in the folder
};

struct Outcome {
  QStringList warnings;
  QStringList fromBase;  // entry names copied from the base pack
};

// Throws pack::Error listing every problem found (one per line); nothing is
// written then.
Outcome buildPack(const Options& options);

}  // namespace pack
