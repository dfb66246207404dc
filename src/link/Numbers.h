// The decimal reading rule the settings store and the device-line readers share.
#pragma once

#include <QByteArrayView>

// Leading white space skipped, an optional sign, then the leading digits; a text that
// does not begin with a number gives 0. Stops at a NUL like the C reader it replaces,
// and clamps to the int range instead of overflowing.
int DecimalValue(QByteArrayView text);
