// The program's code page. Device texts, script lines and the language file's bytes are
// GBK; widgets show QString. The conversion runs through POSIX iconv, because Qt's own
// converters do not promise GBK.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace gbk
{

// Characters GBK cannot hold (and lone surrogates) become '?', one per character.
QByteArray fromUnicode(QStringView text);

// Byte sequences that are not GBK become '?', one per bad byte; an incomplete
// double-byte character at the end becomes one '?'.
QString toUnicode(QByteArrayView bytes);

} // namespace gbk
