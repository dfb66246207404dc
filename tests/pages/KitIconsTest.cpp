// Every icon resource a page or dialog names has a drawing of its own at both sizes, so no
// row, button or page frame shows the standard stand-in picture; and the two pages that
// mark their alarm and normal rows do it with those drawings, one per group.
#include "PageTest.h"
#include "pages/io/PageDinAlarm.h"
#include "pages/kit/Controls.h"
#include "pages/sensors/PageADSms.h"
#include "ui/ListCtrl.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace
{

constexpr int kUnknownId = 99999;

QImage pictureOf(const QIcon& icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool hasOwnPicture(int id)
{
    const QIcon stand = kit::icon(kUnknownId);
    const QIcon own = kit::icon(id);
    for (int size : { 16, 32 }) {
        // A drawing of each size, not one scaled from the other.
        if (!own.availableSizes().contains(QSize(size, size)) || pictureOf(own, size) == pictureOf(stand, size))
            return false;
    }
    return true;
}

// The icon resource ids the sources name: icon constants, the icon field of the control
// tables, and image tables written out as numbers.
QSet<int> iconIdsInSources()
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"(constexpr int kIcon\w*\s*=\s*(\d+)\s*;)")),
        QRegularExpression(QStringLiteral(R"(\.icon\s*=\s*(\d+))")),
        QRegularExpression(QStringLiteral(R"(kImages\[\]\s*=\s*\{([\d,\s]+)\})")),
    };
    static const QRegularExpression number(QStringLiteral(R"(\d+)"));
    QSet<int> ids;
    QDirIterator files(QString::fromLocal8Bit(qgetenv("GWX_SOURCE")) + QStringLiteral("/src"),
        { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto& pattern : patterns) {
            for (auto match = pattern.globalMatch(text); match.hasNext();) {
                for (auto n = number.globalMatch(match.next().captured(1)); n.hasNext();)
                    ids.insert(n.next().captured().toInt());
            }
        }
    }
    ids.remove(0); // no icon
    return ids;
}

} // namespace

TEST(KitIcons, EveryIdTheSourcesNameHasItsOwnPictureAtBothSizes)
{
    const QSet<int> ids = iconIdsInSources();
    // The scan itself still finds the constants, the control tables and the image tables.
    for (int id : { kit::kIconSave, CPageADSms::kIconAlarm, 176, 281 })
        EXPECT_TRUE(ids.contains(id)) << id;
    for (int id : ids)
        EXPECT_TRUE(hasOwnPicture(id)) << "icon " << id << " has no drawing of its own at 16 and 32 pixels";
    EXPECT_FALSE(hasOwnPicture(kUnknownId));
    EXPECT_FALSE(kit::icon(kUnknownId).isNull());
}

template<class Page> struct RowPictures : pagetest::OnLink<Page> {
    // The row's picture as the list shows it.
    QImage rowPicture(int row)
    {
        const CListCtrl& list = *this->page.m_list;
        return pictureOf(list.GetImageList().value(list.GetItemImage(row)), 16);
    }
};

using ADSmsRows = RowPictures<CPageADSms>;
using DinAlarmRows = RowPictures<CPageDinAlarm>;

TEST_F(ADSmsRows, AlarmRowsShowTheStopSignAndNormalRowsTheTick)
{
    for (int row = 0; row < CPageADSms::kRowCount; ++row) {
        const int id = row < 4 ? CPageADSms::kIconAlarm : CPageADSms::kIconNormal;
        EXPECT_EQ(rowPicture(row), pictureOf(kit::icon(id), 16)) << row;
    }
}

TEST_F(DinAlarmRows, FirstGroupShowsTheStopSignAndSecondTheTick)
{
    for (int row = 0; row < CPageDinAlarm::kTextCount; ++row) {
        const int id = row < 4 ? CPageDinAlarm::kIconFirstGroup : CPageDinAlarm::kIconSecondGroup;
        EXPECT_EQ(rowPicture(row), pictureOf(kit::icon(id), 16)) << row;
    }
}
