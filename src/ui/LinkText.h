// What the shared windows need of the link layer's text handling, in one place: the
// last command written to the port, the display form of device and script text (secrets
// masked, GBK decoded) and language-file texts.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#if __has_include("link/SerialPort.h")
#include "link/SerialPort.h"
#else
extern QByteArray g_strLastCommand;
#endif

// Device, script or command text as the user may see it.
QString DisplayLine(QByteArrayView line);

// The text of key in section of the language file; empty when missing.
QString LanguageText(const QString& section, const QString& key);
