// The language file as the program ships it: the fragments of res/lang joined in name
// order, as the build joins them into gsm.ini.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace testkit
{

// Empty when a fragment cannot be read.
inline QByteArray joinedLanguageFile()
{
    const QDir fragments(QString::fromLocal8Bit(qgetenv("GWX_SOURCE")) + QStringLiteral("/res/lang"));
    QByteArray joined;
    for (const QString& name : fragments.entryList({ QStringLiteral("*.ini") }, QDir::Files, QDir::Name)) {
        QFile part(fragments.filePath(name));
        if (!part.open(QIODevice::ReadOnly))
            return {};
        joined += "\n" + part.readAll();
    }
    return joined;
}

} // namespace testkit
