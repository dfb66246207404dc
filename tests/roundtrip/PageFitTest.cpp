// The main window and every page of the navigation bar, after a full read of the
// simulated device, under the user's font and window size: every caption, heading and
// field has the room its text needs, tables keep their scroll bars in view, and a page
// scrolls only when its contents do not fit.
#include "app/NavBar.h"
#include "app/PageRegistry.h"
#include "pages/SimWindow.h"
#include "ui/ListCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QToolBox>
#include <functional>

namespace
{

QString shown(const QString& text)
{
    // A mnemonic marker is not drawn; a doubled one is drawn once.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QString where(const QWidget* w)
{
    QString path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString name
            = p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
        if (p->inherits("CDialog"))
            break;
    }
    return path;
}

// Every text of w and its visible descendants that is drawn with less room than its
// font needs, one line each.
class TextRoom
{
public:
    QStringList cut;

    void check(QWidget* top)
    {
        QList<QWidget*> all = top->findChildren<QWidget*>();
        all.prepend(top);
        for (QWidget* w : all) {
            if (!w->isVisibleTo(top->window()) || !w->isVisible())
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* list = qobject_cast<CListCtrl*>(w))
                checkHeadings(list);
            else if (auto* navList = qobject_cast<QListWidget*>(w); navList && inNavBar(navList))
                checkCaptions(navList);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                checkButton(button);
        }
    }

private:
    static bool inNavBar(const QWidget* w)
    {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<const NavBar*>(p))
                return true;
        }
        return false;
    }

    void report(const QWidget* w, const QString& text, int needed, int given)
    {
        cut << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(where(w), text).arg(needed).arg(given);
    }

    void checkLabel(QLabel* label)
    {
        const QString raw = label->text();
        if (raw.isEmpty() || Qt::mightBeRichText(raw))
            return;
        const QString text = label->buddy() ? shown(raw) : raw;
        const QFontMetrics fm(label->font());
        const int margin = 2 * label->margin() + std::max(0, label->indent());
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            const QRect box = fm.boundingRect(QRect(0, 0, room.width() - margin, 100000), Qt::TextWordWrap, text);
            if (box.height() > room.height() || box.width() > room.width() - margin)
                report(label, text, box.height(), room.height());
            return;
        }
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (fm.horizontalAdvance(line) > room.width() - margin)
                report(label, line, fm.horizontalAdvance(line), room.width() - margin);
        }
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        if (fm.height() + (lines - 1) * fm.lineSpacing() > room.height())
            report(label, text, fm.height(), room.height());
    }

    void checkButton(QAbstractButton* button)
    {
        const QString text = shown(button->text());
        if (text.isEmpty())
            return;
        QStyle* style = button->style();
        const QFontMetrics fm(button->font());
        const int textWidth = fm.horizontalAdvance(text);
        QRect room;
        int needed = textWidth;
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            const bool check = qobject_cast<QCheckBox*>(button);
            room = style->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
        } else if (auto* push = qobject_cast<QPushButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            opt.icon = push->icon();
            opt.iconSize = push->iconSize();
            room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            if (!push->icon().isNull())
                needed += push->iconSize().width() + 4;
        } else if (button->inherits("QToolBoxButton")) {
            QStyleOptionToolBox opt;
            opt.initFrom(button);
            opt.text = button->text();
            room = style->subElementRect(QStyle::SE_ToolBoxTabContents, &opt, button);
            // The label is drawn 15 pixels in from each end of the contents and keeps 4
            // pixels before its text and 8 after it.
            needed += 30 + 12;
        } else {
            return; // icon buttons: their caption is a tip
        }
        if (needed > room.width())
            report(button, text, needed, room.width());
        if (fm.height() > room.height())
            report(button, text, fm.height(), room.height());
    }

    void checkHeadings(CListCtrl* list)
    {
        QHeaderView* header = list->horizontalHeader();
        if (header->isHidden())
            return;
        const QFontMetrics fm(header->font());
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            const int size = header->sectionSize(c);
            const QString text = list->GetColumnHeading(c);
            if (size == 0 || header->isSectionHidden(c) || text.isEmpty())
                continue;
            if (fm.horizontalAdvance(text) > size - margin)
                report(list, text, fm.horizontalAdvance(text), size - margin);
        }
        // The device's state shown in the cells (a column of 0 or 1 pixel is one the
        // page keeps out of sight).
        const QFontMetrics cellMetrics(list->font());
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            const int size = header->sectionSize(c);
            if (size <= 1 || header->isSectionHidden(c))
                continue;
            for (int r = 0; r < list->GetItemCount(); ++r) {
                const QString text = list->GetItemText(r, c);
                const int image = list->GetItemImage(r, c) >= 0 ? list->iconSize().width() + 4 : 0;
                if (!text.isEmpty() && cellMetrics.horizontalAdvance(text) + image + 8 > size)
                    report(list, text, cellMetrics.horizontalAdvance(text) + image + 8, size);
            }
        }
    }

    void checkCaptions(QListWidget* list)
    {
        const QFontMetrics fm(list->font());
        const int textMargin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            QStyleOptionViewItem opt;
            opt.initFrom(list);
            opt.rect = list->visualItemRect(item);
            opt.features = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDisplay
                | QStyleOptionViewItem::HasDecoration;
            opt.decorationPosition = QStyleOptionViewItem::Top;
            opt.decorationAlignment = Qt::AlignCenter;
            opt.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
            opt.decorationSize = list->iconSize();
            opt.text = item->text();
            opt.icon = item->icon();
            opt.font = list->font();
            const QRect room = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, list);
            const int width = room.width() - 2 * textMargin;
            const QRect box = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, item->text());
            if (box.width() > width || box.height() > room.height())
                report(list, item->text(), box.height(), room.height());
            // The caption's whole cell is in the list's view, not under its scroll bar.
            if (opt.rect.right() >= list->viewport()->width())
                report(list, item->text(), opt.rect.right() + 1, list->viewport()->width());
        }
    }
};

class PageFit : public pagetest::SimWindow
{
protected:
    void TearDown() override
    {
        SimWindow::TearDown();
        QApplication::setFont(m_appFont);
    }

    void startWith(double points, QSize window)
    {
        QFont font = m_appFont;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        startOnSim([this] { return m_dlg->m_bLoggedIn == 1; });
        m_dlg->setWindowState(Qt::WindowNoState);
        m_dlg->show();
        m_dlg->setGeometry(QRect(QPoint(0, 0), window));
        pagetest::pumpFor(50);
        ASSERT_EQ(m_dlg->size(), window);
    }

    // Runs check on every page of the navigation bar, shown as a user shows it.
    void forEveryPage(const std::function<void(const char* name, CDialog& page)>& check)
    {
        for (int i = 0; i < int(pagetables::kNavItems.size()); ++i) {
            const PageInfo* info = FindPageInfo(int(pagetables::kNavItems[i].page));
            ASSERT_NE(info, nullptr);
            ASSERT_TRUE(showNavItem(i)) << info->className;
            pagetest::pumpFor(20); // the layout of the page just shown
            CDialog* page = m_dlg->Pages().Dialog(info->id);
            ASSERT_NE(page, nullptr);
            check(info->className, *page);
        }
    }

    void expectTextsFit()
    {
        TextRoom room;
        // The top bar, the navigation bar (every folder open in turn) and the bottom row.
        NavBar* bar = m_dlg->NavigationBar();
        for (int folder = 0; folder < bar->count(); ++folder) {
            bar->setCurrentIndex(folder);
            pagetest::pumpFor(20);
            room.check(bar);
        }
        for (QWidget* w : m_dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w != bar && !w->inherits("CDialog"))
                room.check(w);
        }
        // The bottom row's fields stay apart.
        const int ids[] = { CVarnexDlg::kModeText, CVarnexDlg::kCharset, CVarnexDlg::kBoard, CVarnexDlg::kVersion,
            CVarnexDlg::kProduct, CVarnexDlg::kStatus };
        for (int k = 1; k < int(std::size(ids)); ++k)
            EXPECT_LE(m_dlg->GetDlgItem(ids[k - 1])->geometry().right(), m_dlg->GetDlgItem(ids[k])->x()) << ids[k];
        forEveryPage([&](const char*, CDialog& page) { room.check(&page); });
        EXPECT_TRUE(room.cut.isEmpty()) << room.cut.join(QLatin1Char('\n')).toStdString();
    }

    QFont m_appFont = QApplication::font();
};

TEST_F(PageFit, TextsHaveTheirRoomAt11Points)
{
    startWith(11, { 1280, 800 });
    // The identity fields hold the device's texts.
    ASSERT_FALSE(m_dlg->GetDlgItemText(CVarnexDlg::kVersion).isEmpty());
    expectTextsFit();
}

TEST_F(PageFit, TextsHaveTheirRoomAt8Points)
{
    startWith(8, { 1280, 800 });
    expectTextsFit();
}

// Where w is seen through the scroll areas around it, in the main window's coordinates.
QRect visibleRect(const QWidget* w, const QWidget* window)
{
    QRect seen(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return seen;
}

// The bottom (vertical) or right edge of the lowest or rightmost control on content, in
// its coordinates; frames and containers count by what they hold.
int contentsEnd(QWidget* content, Qt::Orientation along)
{
    int end = 0;
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const bool container = !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()
            && !qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QAbstractButton*>(w) && !w->inherits("QComboBox")
            && !w->inherits("QAbstractSpinBox");
        bool insideList = false;
        for (QWidget* p = w->parentWidget(); p && p != content; p = p->parentWidget())
            insideList = insideList || qobject_cast<QAbstractScrollArea*>(p);
        if (container || insideList)
            continue;
        const QRect r(w->mapTo(content, QPoint(0, 0)), w->size());
        end = std::max(end, along == Qt::Vertical ? r.bottom() + 1 : r.right() + 1);
    }
    return end;
}

struct Screen {
    QSize window;
    double points; // 0: the font the program starts with
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.window.width() << "x" << screen.window.height() << " at " << screen.points << " pt";
}

class TablesFit : public PageFit, public ::testing::WithParamInterface<Screen>
{
};

TEST_P(TablesFit, ScrollBarsStayInViewAndShowOnlyWhenNeeded)
{
    startWith(GetParam().points > 0 ? GetParam().points : m_appFont.pointSizeF(), GetParam().window);
    // Room a form leaves around its controls: its frame, its group box and their margins.
    constexpr int kFormMargins = 48;
    forEveryPage([&](const char* name, CDialog& page) {
        const QRect pageRect = page.geometry();
        // A page the window cannot hold would hang below it, uncut but unseen.
        EXPECT_LE(pageRect.bottom(), m_dlg->height() - 1) << name;
        EXPECT_LE(pageRect.right(), m_dlg->width() - 1) << name;
        for (QScrollArea* form : page.findChildren<QScrollArea*>()) {
            if (!form->isVisible() || !form->widget())
                continue;
            const QSize view = form->viewport()->size();
            if (form->verticalScrollBar()->isVisible()) {
                EXPECT_GT(contentsEnd(form->widget(), Qt::Vertical) + kFormMargins, view.height())
                    << name << ": scrolls down to empty room";
            }
            if (form->horizontalScrollBar()->isVisible()) {
                EXPECT_GT(contentsEnd(form->widget(), Qt::Horizontal) + kFormMargins, view.width())
                    << name << ": scrolls across to empty room";
            }
        }
        // A table is seen whole, its headings and its own scroll bars at once; where the
        // page must scroll to reach it, once the page has scrolled to it.
        for (CListCtrl* list : page.findChildren<CListCtrl*>()) {
            if (!list->isVisible())
                continue;
            for (QScrollArea* form : page.findChildren<QScrollArea*>()) {
                if (form->isAncestorOf(list))
                    form->ensureWidgetVisible(list, 0, 0);
            }
            QCoreApplication::processEvents();
            QList<QWidget*> parts;
            if (list->horizontalHeader()->isVisible())
                parts << list->horizontalHeader();
            for (QScrollBar* bar : { list->horizontalScrollBar(), list->verticalScrollBar() }) {
                if (bar->isVisible())
                    parts << bar;
            }
            for (QWidget* part : parts) {
                const QRect partRect(part->mapTo(m_dlg.get(), QPoint(0, 0)), part->size());
                EXPECT_EQ(visibleRect(part, m_dlg.get()), partRect)
                    << name << " " << where(list).toStdString() << " " << part->metaObject()->className()
                    << (part == list->verticalScrollBar() ? " down" : "");
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TablesFit,
    ::testing::Values(Screen { { 1280, 800 }, 0 }, Screen { { 1920, 1080 }, 0 }, Screen { { 1280, 800 }, 11 }),
    [](const ::testing::TestParamInfo<Screen>& info) {
        const QSize w = info.param.window;
        return std::to_string(w.width()) + "x" + std::to_string(w.height())
            + (info.param.points > 0 ? "At" + std::to_string(int(info.param.points)) + "Points" : std::string());
    });

} // namespace
