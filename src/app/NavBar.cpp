#include "app/NavBar.h"

#include "app/PageRegistry.h"
#include "app/Resources.h"
#include "ui/Metrics.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace
{

constexpr int kPageIdRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

} // namespace

NavBar::NavBar(QWidget* parent)
    : QToolBox(parent)
{
    setObjectName(QStringLiteral("navBar"));
    setStyleSheet(QStringLiteral(
        "QToolBox#navBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3f6fa, stop:1 #dfe6ef);"
        "  border: 1px solid #c4cdd9; border-radius: 3px; color: #1f2d3d; font-weight: bold; padding-left: 2px; }"
        "QToolBox#navBar::tab:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7d97e2,"
        "  stop:1 #6d89dd); border-color: #5a74c4; color: white; }"
        "QToolBox#navBar QListWidget { background: white; border: 1px solid #d5dbe3; border-top: none; }"
        "QToolBox#navBar QListWidget::item { color: #1f2d3d; border-radius: 4px; }"
        "QToolBox#navBar QListWidget::item:hover { background: #edf2fb; }"
        "QToolBox#navBar QListWidget::item:selected { background: #d7e2f6; color: #10203a; }"));
    setAccessibleName(tr("Pages"));
    connect(this, &QToolBox::currentChanged, this, [this](int folder) {
        if (folder >= 0)
            emit notify(kFolderChanged, folder);
    });
}

QIcon NavBar::ImageIcon(int image)
{
    InitAppResources();
    QIcon icon;
    for (int size : { 32, 64 }) {
        const QString path = QStringLiteral(":/icons/nav-%1-%2.png").arg(image, 2, 10, QLatin1Char('0')).arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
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
        for (int row = 0; row < list->count(); ++row)
            cellWidth = std::max(cellWidth, metrics::wrappedWidth(font, list->item(row)->text(), 2) + textMargin);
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
