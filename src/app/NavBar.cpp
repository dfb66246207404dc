#include "app/NavBar.h"

#include "app/PageRegistry.h"
#include "app/Resources.h"
#include "platform/LazyIcon.h"
#include "ui/Colours.h"

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>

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
    const auto css = [](const QColor& colour) { return colour.name(); };
    return QStringLiteral(
        "QToolBox#navBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
        "  border: 1px solid %3; border-radius: 3px; color: %4; font-weight: bold; padding-left: 2px; }"
        "QToolBox#navBar::tab:selected { background: %5; border-color: %6; color: %7; }"
        "QToolBox#navBar QListWidget { background: %8; border: 1px solid %3; border-top: none; }"
        "QToolBox#navBar QListWidget::item { color: %9; border-radius: 4px; }"
        "QToolBox#navBar QListWidget::item:hover { background: %10; color: %11; }"
        "QToolBox#navBar QListWidget::item:selected { background: %5; color: %7; }")
        .arg(css(button.lighter(106)), css(button.darker(106)), css(BlendColours(button, buttonText, 0.3)),
            css(buttonText), css(highlight), css(highlight.darker(115)),
            css(ReadableTextOn(highlight, palette.color(QPalette::HighlightedText))), css(base), css(text), css(hover),
            css(ReadableTextOn(hover, text)));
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
        auto* list = new QListWidget(this);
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
            // The caption may take two lines of the cell's whole width.
            entry->setSizeHint(QSize(98, 62));
            entry->setToolTip(text);
            ++index;
        }
        connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* entry) { emit notify(kItemClicked, entry->data(kIndexRole).toInt()); });
        m_lists.append(list);
        const QString title = caption(QString::fromLatin1(pagetables::kNavFolders[folder]));
        addItem(list, title);
        setItemToolTip(folder, title);
        list->setAccessibleName(title);
    }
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

bool NavBar::eventFilter(QObject* watched, QEvent* event)
{
    // Keyboard users choose an item with Enter or Space, as a click does.
    if (event->type() == QEvent::KeyPress) {
        auto* list = qobject_cast<QListWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (list && list->currentItem() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            emit notify(kItemClicked, list->currentItem()->data(kIndexRole).toInt());
            return true;
        }
    }
    return QToolBox::eventFilter(watched, event);
}
