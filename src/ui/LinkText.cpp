#include "ui/LinkText.h"

#include "link/Gbk.h"
#include "link/IniFile.h"
#include "link/Redact.h"

QString DisplayLine(QByteArrayView line)
{
    return gbk::toUnicode(RedactForDisplay(line));
}

QString DisplayText(const QString& text)
{
    // The secret-bearing words are ASCII, so masking works the same on UTF-8.
    return QString::fromUtf8(RedactForDisplay(text.toUtf8()));
}

QString LanguageText(const QString& section, const QString& key)
{
    CIniFile ini;
    ini.SetFileName(LanguageFilePath());
    return ini.GetString(key, section);
}
