/*
 * Finds the settings store's folder and creates or resets its files so only the owner can read or
 * write them.
 */
#include "link/PrivateFile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace privatefile
{

QString storeFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    // cleanPath removes a trailing or doubled slash left by the base.
    return QDir::cleanPath(base + QStringLiteral("/ZYR7300LINK"));
}

bool ensure(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        // Only the folder made for the store itself is narrowed; parents stay as they are.
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    const QByteArray native = QFile::encodeName(path);
    // There is no O_TRUNC, so an existing file keeps its contents. The 0600 mode applies only when
    // the file is created, which is why fchmod follows.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

// Any chmod error is ignored, so a missing file is left missing.
void protect(const QString& path)
{
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

} // namespace privatefile
