/*
 * Reads one text value through a read-only CRegistryEx key and falls back to def when the key or
 * value cannot be read.
 */
#include "link/RegRead.h"

#include "link/RegistryEx.h"

QString ReadRegString(const QString& rootKey, const QString& keyPath, const QString& valueName, const QString& def)
{
    CRegistryEx key(rootKey);
    if (!key.Open(rootKey, keyPath))
        return def;
    QString text;
    if (!key.ReadString(valueName, text) || key.m_dwSize >= 260)
        return def;
    return text;
}
