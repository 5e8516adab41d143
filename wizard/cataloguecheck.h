#pragma once

#include <QByteArray>

// Whether the translation catalogue `catalogue` (the bytes of a .qm file)
// can be handed to a translator without a lookup reading past its messages.
// The toolkit checks a catalogue's blocks when it loads it, but reads the
// records inside its messages block without bounds, on every lookup: so
// each record there is walked once, and every tag and length must end
// inside the block, and every record that the hashes block points at must
// start where the walk found one. A file that is no catalogue at all fails
// too.
bool catalogueRecordsFit(const QByteArray &catalogue);
