#pragma once

#include <QString>

namespace platform {

// The value of an environment variable, empty when it is not set.
QString environmentVariable(const QString &name);

// The system's temporary folder with a final separator: TMPDIR when set and
// not empty, else "/tmp/". Not canonicalised, so it reads as the user gave it.
QString temporaryDirectory();

// The name of the user the process runs as; empty when it cannot be found.
QString userName();

} // namespace platform
