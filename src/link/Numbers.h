// The decimal reading rules the settings store and the device-line readers share.
#pragma once

#include <QByteArrayView>

// Leading white space skipped, an optional sign, then the leading digits; a text that
// does not begin with a number gives 0. Stops at a NUL like the C reader it replaces,
// and clamps to the int range instead of overflowing.
int DecimalValue(QByteArrayView text);

// The digits the text starts with, nothing before them: a text that starts with a
// blank, a sign or anything else that is not a digit gives 0. For the device's indexes
// and the readers that take "the number at the start" only when a digit stands there;
// clamps to the int range like DecimalValue.
int LeadingDigitsValue(QByteArrayView text);
