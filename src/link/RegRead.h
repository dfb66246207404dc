#pragma once
// One text value read from a registry key, as the port listing and the modem discovery
// read theirs: the key is opened for reading and closed again around the one read.

#include <QString>

// The value's text when the value exists and holds a text of fewer than 260 bytes with
// its terminating NUL, else def. Texts of 255 bytes or more also read as def: the
// registry wrapper's text reader holds 254 bytes.
QString ReadRegString(
    const QString& rootKey, const QString& keyPath, const QString& valueName, const QString& def = QString());
