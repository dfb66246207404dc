#include "ui/LinkText.h"

#if __has_include("link/Redact.h")
#include "link/Redact.h"
#define GWX_HAVE_REDACT 1
#endif
#if __has_include("link/Gbk.h")
#include "link/Gbk.h"
#define GWX_HAVE_GBK 1
#endif
#if __has_include("link/IniFile.h")
#include "link/IniFile.h"
#define GWX_HAVE_INIFILE 1
#endif

#ifndef GWX_HAVE_GBK
#include <QStringDecoder>
#endif

#if !__has_include("link/SerialPort.h")
QByteArray g_strLastCommand;
#endif

QString DisplayLine(QByteArrayView line)
{
#ifdef GWX_HAVE_REDACT
    const QByteArray shown = RedactForDisplay(line);
#else
    const QByteArray shown = line.toByteArray();
#endif
#ifdef GWX_HAVE_GBK
    return gbk::toUnicode(shown);
#else
    QStringDecoder decoder("GBK");
    return decoder.isValid() ? decoder.decode(shown) : QString::fromLatin1(shown);
#endif
}

QString LanguageText(const QString& section, const QString& key)
{
#ifdef GWX_HAVE_INIFILE
    CIniFile ini;
    ini.SetFileName(LanguageFilePath());
    return ini.GetString(key, section);
#else
    Q_UNUSED(section);
    Q_UNUSED(key);
    return {};
#endif
}
