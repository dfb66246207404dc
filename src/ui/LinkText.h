// What the shared windows need of the link layer's text handling, in one place: the
// display form of device and script text (secrets masked, GBK decoded) and
// language-file texts.
#pragma once

#include <QByteArrayView>
#include <QString>

// Device, script or command text as the user may see it.
QString DisplayLine(QByteArrayView line);
// The same for text that is already decoded.
QString DisplayText(const QString& text);

// The text of key in section of the language file; empty when missing.
QString LanguageText(const QString& section, const QString& key);
