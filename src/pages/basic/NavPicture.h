// The picture a page of the navigation bar shows in its frame: the one its navigation
// item shows, or the page's icon resource where the program has no such picture.
#pragma once

#include "pages/kit/Controls.h"

#include <QFile>
#include <QIcon>
#include <QString>

namespace basicpages
{

inline QIcon navigationPicture(int navImage, int iconId)
{
    const QString path = QStringLiteral(":/icons/nav-%1-32.png").arg(navImage, 2, 10, QLatin1Char('0'));
    return QFile::exists(path) ? QIcon(path) : kit::icon(iconId);
}

} // namespace basicpages
