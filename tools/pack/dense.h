#pragma once
// The pack's pictures at twice the size (format::kDouble), for high-density
// screens. Faces are made from the player's own
// pictures whenever those have the pixels; the back and the backgrounds only
// from pictures given at that size (back@2x.*, backfon1@2x.*, backfon2@2x.*).
// What the folder leaves to the base pack comes with its own dense picture,
// when the base has one; a piece of the player's own never takes the base's.
#include <QStringList>
#include <vector>

#include "tools/pack/archive.h"
#include "tools/pack/card.h"
#include "tools/pack/inputs.h"

namespace pack {

// Each entry's source names the file or base entry it is made of. A file
// it cannot read or use is named in `problems`, once: a face in `unread`
// (its plain face already failed) is not read again.
std::vector<Entry> denseEntries(const Inputs& in, const BasePack* base, FaceFit fit, const QStringList& unread,
                                QStringList& warnings, QStringList& problems);

}  // namespace pack
