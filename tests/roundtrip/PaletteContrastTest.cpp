// Every text of the main window and of every page reads under a light and under a dark
// palette: after a full read of the simulated device, each label, button, check box,
// group title, column heading and table cell is drawn, and the colour of its text is
// compared with the colour it is drawn on (contrast ratio by relative luminance, at
// least 4.5). Disabled controls are left out: their dimmed text is meant to recede.
//
// The colours are taken from what is painted, not from what a widget says it paints
// with, as style sheets, delegates and fills of the device's own colours all decide.
// Text is drawn without anti-aliasing, so a glyph's pixels are exactly its colour. A
// widget's text is found by drawing the window twice, once with the text and once
// with it blank: the pixels that differ are the text, the blank drawing gives the
// background under it (a button's icon is made clear for both, as it moves with the
// text). A cell's fill may follow its text (an "O" cell), so a cell is drawn once: in
// the area the style gives its text (no icon, no check box, no grid line), the most
// common colour is the background and the next one the text.
#include "Palettes.h"
#include "pages/SimWindow.h"
#include "ui/DialogHeader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

namespace
{

double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c) / 255.0) + 0.7152 * channel(qGreen(c) / 255.0) + 0.0722 * channel(qBlue(c) / 255.0);
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb mostCommon(const QHash<QRgb, int>& counts)
{
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most || (it.value() == most && it.key() < best))
            best = it.key(), most = it.value();
    }
    return best;
}

// One text as drawn: its colour, the colour under it, and their ratio (1 when no pixel
// of the text shows at all).
struct Measured {
    QRgb text = 0;
    QRgb background = 0;
    double ratio = 1.0;
};

// A text drawn and then blanked, over the same area.
Measured fromBlanked(const QImage& drawn, const QImage& blank)
{
    QHash<QRgb, int> text, under;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb t = drawn.pixel(x, y), b = blank.pixel(x, y);
            if (t != b)
                ++text[t], ++under[b];
        }
    }
    if (text.isEmpty())
        return {};
    Measured m { mostCommon(text), mostCommon(under), 0 };
    m.ratio = contrast(m.text, m.background);
    return m;
}

// A text drawn once, on a background of one colour or of a vertical gradient: the most
// common colour is the background when it fills most of the area; otherwise each row's
// most common colour is that row's background. The text is the most common colour
// that is not a background, measured against the background of the rows it is on.
Measured fromColours(const QImage& image)
{
    QHash<QRgb, int> all;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++all[image.pixel(x, y)];
    }
    const QRgb overall = mostCommon(all);
    const bool plain = all.value(overall) * 2 >= image.width() * image.height();
    QList<QRgb> rowBackground(image.height(), overall);
    QHash<QRgb, int> text;
    for (int y = 0; y < image.height(); ++y) {
        QHash<QRgb, int> row;
        for (int x = 0; x < image.width(); ++x)
            ++row[image.pixel(x, y)];
        if (!plain)
            rowBackground[y] = mostCommon(row);
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (it.key() != rowBackground[y])
                text[it.key()] += it.value();
        }
    }
    if (text.isEmpty())
        return { 0, overall, 1.0 };
    const QRgb colour = mostCommon(text);
    QHash<QRgb, int> under;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                ++under[rowBackground[y]];
        }
    }
    Measured m { colour, mostCommon(under), 0 };
    m.ratio = contrast(m.text, m.background);
    return m;
}

using testkit::darkPalette;
using testkit::lightPalette;

class PaletteContrast : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        m_previousPalette = QApplication::palette();
        m_previousFont = QApplication::font();
        m_previousStyle = QApplication::style()->name();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QFont font = m_previousFont;
        font.setStyleStrategy(QFont::NoAntialias);
        QApplication::setFont(font);
    }

    void TearDown() override
    {
        pagetest::SimWindow::TearDown();
        QApplication::setFont(m_previousFont);
        QApplication::setPalette(m_previousPalette);
        QApplication::setStyle(m_previousStyle);
    }

    // The window under a palette after the full read, at the size the program is
    // looked at.
    void start(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        startOnSim([this] { return m_output.contains("DUMPR END"); });
        m_dlg->show();
        m_dlg->setWindowState(Qt::WindowNoState);
        m_dlg->setGeometry(0, 0, 1280, 800);
        pagetest::pumpFor(50);
    }

    QImage draw(const QRect& area) const
    {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        m_dlg->render(&image, QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return image;
    }

    // The part of a widget's area that is shown, in the window's coordinates.
    QRect shownArea(QWidget* w, const QRect& area) const
    {
        const QRect shown = w->visibleRegion().boundingRect() & area;
        return shown.isEmpty() ? QRect() : QRect(w->mapTo(m_dlg.get(), shown.topLeft()), shown.size());
    }

    void record(const QString& where, const QString& text, const Measured& m)
    {
        if (m.ratio < m_lowest) {
            m_lowest = m.ratio;
            m_lowestAt = where + QStringLiteral(" \"") + text + QLatin1Char('"');
        }
        ++m_measured;
        if (m.ratio < 4.5) {
            m_unreadable << QStringLiteral("%1 \"%2\": text %3 on %4, %5:1")
                                .arg(where, text.left(40), QColor(m.text).name(), QColor(m.background).name())
                                .arg(m.ratio, 0, 'f', 2);
        }
    }

    // A text that can be blanked and put back.
    void measureBlanked(const QString& where, const QString& text, QWidget* w, const QRect& area,
        const std::function<void(bool blank)>& blank)
    {
        const QRect shown = shownArea(w, area);
        if (shown.isEmpty() || text.trimmed().isEmpty())
            return;
        const QImage drawn = draw(shown);
        blank(true);
        const QImage blanked = draw(shown);
        blank(false);
        record(where, text, fromBlanked(drawn, blanked));
    }

    static QString nameOf(CDialog* owner, const char* ownerName, QWidget* w)
    {
        const int id = owner ? owner->GetDlgCtrlID(w) : 0;
        return id ? QStringLiteral("%1:%2").arg(QLatin1String(ownerName)).arg(id)
                  : QStringLiteral("%1 %2").arg(QLatin1String(ownerName), QLatin1String(w->metaObject()->className()));
    }

    // The shown and enabled widgets of a part of the window, scrolled into view where a
    // scroll area holds them.
    void measureWidgets(QWidget* root, CDialog* owner, const char* ownerName, const QList<QWidget*>& skip = {})
    {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            if (!w->isVisible() || !w->isEnabled() || w->window() != m_dlg.get())
                continue;
            if (std::any_of(skip.cbegin(), skip.cend(), [w](QWidget* s) { return s == w || s->isAncestorOf(w); }))
                continue;
            for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(up);
                    area && area->widget() && area->widget()->isAncestorOf(w))
                    area->ensureWidgetVisible(w, 0, 0);
            }
            const QString where = nameOf(owner, ownerName, w);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                const QString text = label->text();
                measureBlanked(
                    where, text, w, w->rect(), [&](bool blank) { label->setText(blank ? QString() : text); });
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                auto* tool = qobject_cast<QToolButton*>(w);
                if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                    continue;
                // The icon moves when the text goes, so it is made clear (at its size) for
                // both drawings.
                const QString text = button->text();
                const QIcon icon = button->icon();
                if (!icon.isNull()) {
                    QPixmap clear(button->iconSize());
                    clear.fill(Qt::transparent);
                    button->setIcon(QIcon(clear));
                }
                measureBlanked(
                    where, text, w, w->rect(), [&](bool blank) { button->setText(blank ? QString() : text); });
                if (!icon.isNull())
                    button->setIcon(icon);
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                // A blank title moves the frame, so the title is measured where the
                // style puts it, in one drawing.
                QStyleOptionGroupBox option;
                option.initFrom(group);
                option.text = group->title();
                option.textAlignment = group->alignment();
                option.lineWidth = 1;
                option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                if (group->isCheckable())
                    option.subControls |= QStyle::SC_GroupBoxCheckBox;
                if (group->isFlat())
                    option.features |= QStyleOptionFrame::Flat;
                const QRect label
                    = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
                const QRect shown = shownArea(group, label);
                if (!shown.isEmpty() && !option.text.trimmed().isEmpty())
                    record(where, option.text, fromColours(draw(shown)));
            } else if (auto* header = qobject_cast<CDialogHeader*>(w)) {
                const QString title = header->m_strTitle, desc = header->m_strDesc;
                measureBlanked(where, title + QLatin1Char(' ') + desc, w, w->rect(), [&](bool blank) {
                    header->SetTitle(blank ? QString() : title);
                    header->SetDescription(blank ? QString() : desc);
                });
            } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                measureView(where, view);
            }
        }
    }

    // Where the style puts a cell's text, in the viewport's coordinates.
    static QRect textArea(QAbstractItemView* view, const QModelIndex& index)
    {
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.widget = view;
        option.rect = view->visualRect(index);
        option.font = view->font();
        option.text = index.data(Qt::DisplayRole).toString();
        option.features = QStyleOptionViewItem::HasDisplay;
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        option.displayAlignment
            = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QVariant decoration = index.data(Qt::DecorationRole);
        if (decoration.isValid() && !decoration.value<QIcon>().isNull()) {
            option.features |= QStyleOptionViewItem::HasDecoration;
            option.icon = decoration.value<QIcon>();
            const QSize icons = view->iconSize();
            const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
            option.decorationSize = icons.isValid() ? icons : QSize(small, small);
        }
        auto* list = qobject_cast<QListView*>(view);
        option.decorationPosition
            = list && list->viewMode() == QListView::IconMode ? QStyleOptionViewItem::Top : QStyleOptionViewItem::Left;
        if (list && list->wordWrap())
            option.features |= QStyleOptionViewItem::WrapText;
        if (index.data(Qt::CheckStateRole).isValid())
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    }

    // The cells and headings of a table or list, page by page of its scrolling.
    void measureView(const QString& where, QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        auto* table = qobject_cast<QTableWidget*>(view);
        QHeaderView* heading = table ? table->horizontalHeader() : nullptr;
        QSet<QPair<int, int>> done;
        QSet<int> doneHeadings;
        QScrollBar* vertical = view->verticalScrollBar();
        QScrollBar* horizontal = view->horizontalScrollBar();
        const int keepV = vertical->value(), keepH = horizontal->value();
        const auto steps = [](QScrollBar* bar) {
            QList<int> out;
            for (int v = bar->minimum(); v < bar->maximum(); v += std::max(1, bar->pageStep()))
                out << v;
            out << bar->maximum();
            return out;
        };
        for (int v : steps(vertical)) {
            for (int h : steps(horizontal)) {
                vertical->setValue(v);
                horizontal->setValue(h);
                QWidget* port = view->viewport();
                const QRect portShown = shownArea(port, port->rect());
                if (portShown.isEmpty())
                    continue;
                const QImage drawn = draw(portShown);
                for (int r = 0; r < model->rowCount(); ++r) {
                    for (int c = 0; c < model->columnCount(); ++c) {
                        const QModelIndex index = model->index(r, c);
                        const QString text = index.data(Qt::DisplayRole).toString();
                        const QRect cell = view->visualRect(index);
                        if (done.contains({ r, c }) || text.trimmed().isEmpty() || cell.isEmpty()
                            || !port->rect().contains(cell))
                            continue;
                        const QRect whole(port->mapTo(m_dlg.get(), cell.topLeft()), cell.size());
                        if ((whole & portShown) != whole)
                            continue; // partly hidden: measured where it shows whole
                        done.insert({ r, c });
                        const QRect at = (textArea(view, index) & cell.adjusted(2, 2, -2, -2))
                                             .translated(port->mapTo(m_dlg.get(), QPoint()) - portShown.topLeft());
                        record(QStringLiteral("%1[%2,%3]").arg(where).arg(r).arg(c), text, fromColours(drawn.copy(at)));
                    }
                }
                if (!heading || heading->isHidden())
                    continue;
                for (int c = 0; c < table->columnCount(); ++c) {
                    QTableWidgetItem* item = table->horizontalHeaderItem(c);
                    const int x = heading->sectionViewportPosition(c);
                    const QRect section(x, 0, heading->sectionSize(c), heading->height());
                    if (!item || doneHeadings.contains(c) || heading->isSectionHidden(c) || section.width() <= 0
                        || !heading->rect().contains(section))
                        continue;
                    doneHeadings.insert(c);
                    const QString text = item->text();
                    measureBlanked(
                        QStringLiteral("%1 heading %2").arg(where).arg(c), text, heading, section, [&](bool blank) {
                            const QSignalBlocker quiet(model);
                            item->setText(blank ? QString() : text);
                        });
                }
            }
        }
        vertical->setValue(keepV);
        horizontal->setValue(keepH);
    }

    // The main window's own controls, then every page shown in turn (each tab of a page
    // with tabs).
    void measureEverything()
    {
        QList<QWidget*> pages;
        for (const PageInfo& info : pagetables::kPages)
            pages << m_dlg->Pages().Dialog(info.id);
        measureWidgets(m_dlg.get(), m_dlg.get(), "CVarnexDlg", pages);
        for (const PageInfo& info : pagetables::kPages) {
            CDialog* page = m_dlg->Pages().Dialog(info.id);
            ASSERT_NE(page, nullptr) << info.className;
            m_dlg->ShowPage(static_cast<int>(info.id));
            pagetest::pumpFor(20);
            const QList<QTabWidget*> tabs = page->findChildren<QTabWidget*>();
            if (tabs.isEmpty()) {
                measureWidgets(page, page, info.className);
                continue;
            }
            for (QTabWidget* tab : tabs) {
                for (int i = 0; i < tab->count(); ++i) {
                    tab->setCurrentIndex(i);
                    pagetest::pumpFor(20);
                    measureWidgets(page, page, info.className);
                }
            }
        }
    }

    void expectReadable(const char* paletteName)
    {
        measureEverything();
        std::cout << paletteName << " palette: " << m_measured << " texts, lowest contrast " << m_lowest << ":1 at "
                  << m_lowestAt.toStdString() << std::endl;
        EXPECT_GT(m_measured, 500);
        EXPECT_TRUE(m_unreadable.isEmpty())
            << m_unreadable.size() << " texts do not read under the " << paletteName << " palette:\n"
            << m_unreadable.join(QLatin1Char('\n')).toStdString();
    }

    QPalette m_previousPalette;
    QFont m_previousFont;
    QString m_previousStyle;
    double m_lowest = 21.0;
    QString m_lowestAt;
    int m_measured = 0;
    QStringList m_unreadable;
};

TEST_F(PaletteContrast, EveryTextReadsUnderALightPalette)
{
    start(lightPalette());
    expectReadable("light");
}

TEST_F(PaletteContrast, EveryTextReadsUnderADarkPalette)
{
    start(darkPalette());
    expectReadable("dark");
}

} // namespace
