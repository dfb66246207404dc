#include "app/NavBar.h"

#include "app/PageRegistry.h"
#include "app/Resources.h"
#include "platform/LazyIcon.h"
#include "ui/Colours.h"
#include "ui/Metrics.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace
{

constexpr int kPageIdRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

// The bar in the palette's colours, so that a dark palette reads as well as a light one:
// the folder buttons a gradient of the button colour with the button text, the open one
// and the chosen item in the highlight (with a text that reads on it: not every palette's
// highlighted text does); the items the list's text on its base.
QString navBarStyle(const QPalette& palette)
{
    const QColor button = palette.color(QPalette::Button);
    const QColor buttonText = palette.color(QPalette::ButtonText);
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor hover = BlendColours(base, highlight, 0.12);
    const QColor focus = BlendColours(button, highlight, 0.3);
    const QColor focusOpen = highlight.darker(125);
    const auto css = [](const QColor& colour) { return colour.name(); };
    return QStringLiteral(
        "QToolBox#navBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
        "  border: 1px solid %3; border-radius: 3px; color: %4; font-weight: bold; padding-left: 2px; }"
        "QToolBox#navBar::tab:selected { background: %5; border-color: %6; color: %7; }"
        "QToolBox#navBar QListWidget { background: %8; border: 1px solid %3; border-top: none; }"
        "QToolBox#navBar QListWidget::item { color: %9; border-radius: 4px; }"
        "QToolBox#navBar QListWidget::item:hover { background: %10; color: %11; }"
        "QToolBox#navBar QListWidget::item:selected { background: %5; color: %7; }"
        // A folder button with the keyboard focus: a deeper fill and frame, so the focus
        // shows on the open folder's button too.
        "QToolBox#navBar::tab:focus { border: 2px solid %6; background: %12; color: %13; }"
        "QToolBox#navBar::tab:selected:focus { border: 2px solid %4; background: %14; color: %15; }")
        .arg(css(button.lighter(106)), css(button.darker(106)), css(BlendColours(button, buttonText, 0.3)),
            css(buttonText), css(highlight), css(highlight.darker(115)),
            css(ReadableTextOn(highlight, palette.color(QPalette::HighlightedText))), css(base), css(text), css(hover),
            css(ReadableTextOn(hover, text)), css(focus), css(ReadableTextOn(focus, buttonText)), css(focusOpen),
            css(ReadableTextOn(focusOpen, palette.color(QPalette::HighlightedText))));
}

bool isActivateKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// +1 for a key that moves down the bar, -1 for up, 0 for any other key. The bar is one
// column, so left and right move as up and down do.
int stepOfKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    default:
        return 0;
    }
}

} // namespace

NavBar::NavBar(QWidget* parent)
    : QToolBox(parent)
{
    setObjectName(QStringLiteral("navBar"));
    setStyleSheet(navBarStyle(palette()));
    setAccessibleName(tr("Pages"));
    connect(this, &QToolBox::currentChanged, this, [this](int folder) {
        if (folder >= 0)
            emit notify(kFolderChanged, folder);
    });
    // A folder button with the keyboard focus says so: a darker frame (as wide as the
    // tab's own, so the tab keeps its size) and a deeper fill.
}

QIcon NavBar::ImageIcon(int image)
{
    InitAppResources();
    QList<std::pair<QSize, QString>> files;
    for (int size : { 32, 64 }) {
        const QString path = QStringLiteral(":/icons/nav-%1-%2.png").arg(image, 2, 10, QLatin1Char('0')).arg(size);
        if (QFile::exists(path))
            files.append({ QSize(size, size), path });
    }
    return LazyIcon(files);
}

void NavBar::Fill(const std::function<QString(const QString& key)>& caption)
{
    // Filling must not report folder changes: the bar is being built, not used.
    const QSignalBlocker blocker(this);
    int index = 0;
    for (int folder = 0; folder < int(pagetables::kNavFolders.size()); ++folder) {
        // Made without a parent: addItem moves it into a scroll area of its own, and a
        // list made inside the bar took on the bar's style sheet twice.
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("navFolder%1").arg(folder));
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(false);
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        list->setIconSize(QSize(32, 32));
        list->setWordWrap(true);
        list->setUniformItemSizes(true);
        list->setGridSize(QSize(100, 64));
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->installEventFilter(this);
        m_firstItem.append(index);
        for (const NavItem& item : pagetables::kNavItems) {
            if (item.folder != folder)
                continue;
            const QString text = caption(QString::fromLatin1(item.captionKey));
            auto* entry = new QListWidgetItem(ImageIcon(item.image), text, list);
            entry->setData(kPageIdRole, static_cast<int>(item.page));
            entry->setData(kIndexRole, index);
            entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            entry->setToolTip(text);
            ++index;
        }
        connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* entry) { emit notify(kItemClicked, entry->data(kIndexRole).toInt()); });
        m_lists.append(list);
        const QString title = caption(QString::fromLatin1(pagetables::kNavFolders[folder]));
        const QList<QAbstractButton*> before = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        addItem(list, title);
        // The folder's button is the one addItem made. Tab never stops on it (the open
        // folder's list is the bar's one tab stop); the arrow keys bring the focus to it.
        for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (!before.contains(button)) {
                button->installEventFilter(this);
                m_buttons.append(button);
            }
        }
        setItemToolTip(folder, title);
        list->setAccessibleName(title);
    }
    // The frame each folder's list sits in would be a tab stop that shows nothing.
    for (QScrollArea* area : findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly))
        area->setFocusPolicy(Qt::NoFocus);
    fitToCaptions();
}

void NavBar::fitToCaptions()
{
    // The template's cell is 98 x 62 in a 100 x 64 grid: a 32-pixel picture over a
    // caption of at most two lines. A larger font widens and heightens the cells so no
    // caption loses its second line or is cut; the template's sizes stay the least.
    constexpr QSize kTemplateCell(98, 62);
    constexpr int kPictureSize = 32;
    const QFont font = m_lists.isEmpty() ? this->font() : m_lists.front()->font();
    const QFontMetrics fm(font);
    const int textMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    int cellWidth = kTemplateCell.width();
    for (QListWidget* list : m_lists) {
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            // The wrapped width lies between the widest word and the whole line: a
            // caption whose whole line fits the cell as it is cannot widen it, and the
            // search for its wrap (text laid out again and again) is spared.
            const int whole = metrics::textWidth(font, text);
            int widest = 0;
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                widest = std::max(widest, metrics::textWidth(font, word));
            if (std::max(whole, widest) + textMargin <= cellWidth)
                continue;
            cellWidth = std::max(cellWidth, metrics::wrappedWidth(font, text, 2) + textMargin);
        }
    }
    const int cellHeight = std::max(kTemplateCell.height(), kPictureSize + 2 * fm.lineSpacing() + textMargin);
    const QSize cell(cellWidth, cellHeight);
    int scrollBar = 0;
    for (QListWidget* list : m_lists) {
        list->setGridSize(cell + QSize(2, 2));
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSizeHint(cell);
        scrollBar = std::max(scrollBar, list->verticalScrollBar()->sizeHint().width());
    }
    // A folder too short for its items scrolls; its bar must not cover the captions.
    // The folder buttons carry their titles in bold, measured in the font they are
    // drawn in.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int titles = 0;
    int titleChrome = 0;
    for (QAbstractButton* button : findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton"))) {
        button->setFont(bold);
        titles = std::max(titles, boldMetrics.horizontalAdvance(button->text()));
        QStyleOptionToolBox opt;
        opt.initFrom(button);
        opt.rect = QRect(0, 0, kTemplateWidth, button->sizeHint().height());
        const QRect contents = style()->subElementRect(QStyle::SE_ToolBoxTabContents, &opt, button);
        // The label is drawn 15 pixels in from each end of the contents and keeps 4
        // pixels before its text and 8 after it.
        titleChrome = std::max(titleChrome, kTemplateWidth - contents.width() + 30 + 12);
    }
    constexpr int kListFrame = 2; // the list's border
    const int cells = cellWidth > kTemplateCell.width() ? cellWidth + 2 + scrollBar + kListFrame : kTemplateWidth;
    m_neededWidth = std::max({ kTemplateWidth, cells, titles + titleChrome });
}

int NavBar::ItemCount() const
{
    int n = 0;
    for (QListWidget* list : m_lists)
        n += list->count();
    return n;
}

int NavBar::ItemPageId(int index) const
{
    if (index < 0 || index >= int(pagetables::kNavItems.size()))
        return -1;
    return static_cast<int>(pagetables::kNavItems[index].page);
}

QString NavBar::ItemCaption(int index) const
{
    for (QListWidget* list : m_lists) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(kIndexRole).toInt() == index)
                return list->item(row)->text();
        }
    }
    return {};
}

QListWidget* NavBar::FolderList(int folder) const
{
    return folder >= 0 && folder < m_lists.size() ? m_lists[folder] : nullptr;
}

QAbstractButton* NavBar::FolderButton(int folder) const
{
    return folder >= 0 && folder < m_buttons.size() ? m_buttons[folder] : nullptr;
}

void NavBar::ClickItem(int index)
{
    for (QListWidget* list : m_lists) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* entry = list->item(row);
            if (entry->data(kIndexRole).toInt() == index) {
                list->setCurrentItem(entry);
                emit list->itemClicked(entry);
                return;
            }
        }
    }
}

void NavBar::stepFocus(int folder, int row, int delta)
{
    QList<std::pair<int, int>> stops;
    for (int f = 0; f < m_buttons.size(); ++f) {
        stops.append({ f, -1 });
        if (f == currentIndex()) {
            for (int r = 0; r < m_lists[f]->count(); ++r)
                stops.append({ f, r });
        }
    }
    const qsizetype at = stops.indexOf(std::pair { folder, row });
    const qsizetype to = at + delta;
    // The ends of the bar stop the walk; it does not wrap.
    if (at < 0 || to < 0 || to >= stops.size())
        return;
    focusStop(stops[to].first, stops[to].second);
}

void NavBar::focusStop(int folder, int row)
{
    // As a keyboard move, so the style draws the focus.
    if (row < 0) {
        m_buttons[folder]->setFocus(Qt::TabFocusReason);
        return;
    }
    // Only the focus moves: the selection stays on the item last chosen, whose page shows.
    QListWidget* list = m_lists[folder];
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

bool NavBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QToolBox::eventFilter(watched, event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const bool press = event->type() == QEvent::KeyPress;
    const bool plain = !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));

    if (auto* list = qobject_cast<QListWidget*>(watched)) {
        // Keyboard users choose an item with Enter or Space, as a click does.
        if (press && list->currentItem() && isActivateKey(key)) {
            list->setCurrentRow(list->currentRow(), QItemSelectionModel::ClearAndSelect);
            emit notify(kItemClicked, list->currentItem()->data(kIndexRole).toInt());
            return true;
        }
        const int step = stepOfKey(key);
        if (press && plain && step != 0) {
            const int folder = int(m_lists.indexOf(list));
            // A list without a current item is entered from its own button.
            if (list->currentRow() < 0)
                focusStop(folder, step > 0 ? 0 : -1);
            else
                stepFocus(folder, list->currentRow(), step);
            return true;
        }
        return QToolBox::eventFilter(watched, event);
    }

    const int folder = int(m_buttons.indexOf(qobject_cast<QAbstractButton*>(watched)));
    if (folder < 0)
        return QToolBox::eventFilter(watched, event);
    // Enter or Space opens the folder, as a click on its button does; the release is
    // taken too, so Space does not click the button a second time.
    if (isActivateKey(key)) {
        if (press)
            setCurrentIndex(folder);
        return true;
    }
    const int step = stepOfKey(key);
    if (plain && step != 0) {
        if (press)
            stepFocus(folder, -1, step);
        return true;
    }
    return QToolBox::eventFilter(watched, event);
}
