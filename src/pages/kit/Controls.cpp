/*
 * Builds page widgets from a table of Control entries, registers them on the page under their ids,
 * lays them out as a form, loads their captions, and caches icons. icon() looks in a hash keyed by
 * resource id and loads only on a miss. The loader reads the kit's 16 and 32 pixel PNG resources
 * and otherwise falls back to a style icon, which is cached under a negative key. createControls
 * has to run before formLayout and loadCaptions, because both find widgets by id on the page.
 * PageFrame builds the title group, which holds a column with a top row for the picture and
 * buttons and, below it, the body the controls go into.
 */
#include "pages/kit/Controls.h"

#include "link/IniFile.h"
#include "pages/kit/UpDown.h"
#include "platform/Dialog.h"
#include "platform/LazyIcon.h"
#include "ui/FocusButton.h"
#include "ui/Metrics.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this file-scope wrapper is called from
// inside kit.
static void initKitResources()
{
    Q_INIT_RESOURCE(kit);
}

namespace kit
{

namespace
{

// Every page's buttons and tables ask for the same few icons; decoding each anew kept a
// copy per control (megabytes in all) and took a good part of the start. Icons of the
// kit go in by resource id, the style's by -1 - its number. The cache goes with the
// application object, while its platform still stands.
QHash<int, QIcon>* g_iconCache = nullptr;

// Registered through qAddPostRoutine, so it runs when the application object is destroyed. The
// pointer is reset so that a later lookup builds a new cache instead of using the deleted one.
void dropIconCache()
{
    delete g_iconCache;
    g_iconCache = nullptr;
}

// The loader runs only when the key is missing, so each key is loaded once while the cache lives.
// The result is a QIcon, which is implicitly shared, taken from the cached entry.
template<typename Load> QIcon cachedIcon(int key, Load&& load)
{
    if (!g_iconCache) {
        g_iconCache = new QHash<int, QIcon>;
        qAddPostRoutine(dropIconCache);
    }
    auto cached = g_iconCache->constFind(key);
    if (cached == g_iconCache->constEnd())
        cached = g_iconCache->insert(key, load());
    return *cached;
}

QIcon standardIcon(QStyle::StandardPixmap which)
{
    // The key is -1 - which, so style pixmap 0 becomes -1 and the rest go lower. These keys can
    // never collide with resource ids of 0 or more.
    return cachedIcon(-1 - int(which), [which] { return QApplication::style()->standardIcon(which); });
}

QIcon loadIcon(int resourceId)
{
    // The static local runs its initializer once, before the first existence check, so the kit
    // resources are registered before any path below is tested.
    static const bool registered = [] {
        initKitResources();
        return true;
    }();
    (void)registered;
    QList<std::pair<QSize, QString>> files;
    // For resourceId 174 this checks ":/kit/icons/icon-174-16.png" and the matching "-32.png".
    // Only the files that exist are handed to LazyIcon.
    for (int size : { 16, 32 }) {
        const QString path = QStringLiteral(":/kit/icons/icon-%1-%2.png").arg(resourceId).arg(size);
        if (QFile::exists(path))
            files.append({ QSize(size, size), path });
    }
    if (!files.isEmpty())
        return LazyIcon(files);
    // Every id the pages name has a picture; an unknown one still shows something.
    return standardIcon(QStyle::SP_FileDialogDetailedView);
}

} // namespace

QIcon icon(int resourceId)
{
    return cachedIcon(resourceId, [resourceId] { return loadIcon(resourceId); });
}

namespace
{

// Makes one widget for each Kind. The final return covers a value outside the enumeration.
QWidget* makeControl(const Control& c, QWidget* parent)
{
    switch (c.kind) {
    case Kind::Label:
        return new QLabel(parent);
    case Kind::Edit:
        return new QLineEdit(parent);
    case Kind::ReadOnlyEdit: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    }
    case Kind::SecretEdit: {
        auto* edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        return edit;
    }
    case Kind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(parent);
        edit->setTabChangesFocus(true);
        return edit;
    }
    case Kind::Check:
        return new QCheckBox(parent);
    case Kind::Radio: {
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false); // the group is made below
        return radio;
    }
    case Kind::Combo:
        return new QComboBox(parent);
    case Kind::EditCombo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case Kind::UpDown: {
        auto* upDown = new UpDown(parent);
        upDown->SetRange(c.min, c.max);
        return upDown;
    }
    case Kind::Group:
        return new QGroupBox(parent);
    case Kind::Button: {
        auto* button = new CFocusButton(parent);
        if (c.icon)
            button->setIcon(icon(c.icon));
        return button;
    }
    case Kind::IconButton: {
        auto* button = new QToolButton(parent);
        button->setIcon(icon(c.icon));
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        return button;
    }
    case Kind::Icon: {
        auto* picture = new LazyIconLabel(parent);
        picture->setIcon(icon(c.icon), QSize(32, 32));
        return picture;
    }
    }
    return new QWidget(parent);
}

// formLayout skips these kinds; PageFrame::placeButtons or the page's own layout places them.
bool isPlacedByPage(const Control& c)
{
    return c.kind == Kind::Button || c.kind == Kind::IconButton || c.kind == Kind::Icon;
}

bool holdsControls(std::span<const Control> controls, int groupId)
{
    return std::any_of(controls.begin(), controls.end(), [&](const Control& c) { return c.parent == groupId; });
}

} // namespace

// Works in two passes. The first creates and registers every widget; the second links buddies, so
// a buddy that comes later in the table is already registered when its label or up-down is linked.
void createControls(CDialog& page, QWidget* parent, std::span<const Control> controls)
{
    QButtonGroup* radios = nullptr;
    int radioParent = -1;
    for (const Control& c : controls) {
        // Any control other than a radio ends the current group. For example, radio, radio, label,
        // radio gives two groups: the first two radios, then the last one.
        if (c.kind != Kind::Radio)
            radios = nullptr;
        // The page's frame makes its title group itself.
        if (page.HasDlgItem(c.id))
            continue;
        QWidget* owner = parent;
        if (c.parent) {
            // If the named group box is not registered yet, the control is made in parent instead.
            if (QWidget* group = page.GetDlgItem(c.parent))
                owner = group;
        }
        QWidget* w = makeControl(c, owner);
        if (c.kind == Kind::Radio) {
            // A radio whose parent differs from the previous radio's also starts a new group, even
            // when no other control comes between them.
            if (!radios || radioParent != c.parent) {
                radios = new QButtonGroup(owner);
                radioParent = c.parent;
            }
            radios->addButton(static_cast<QRadioButton*>(w));
            // Exclusivity is turned back on only after the button has joined its group.
            static_cast<QRadioButton*>(w)->setAutoExclusive(true);
        }
        if (c.hidden)
            w->hide();
        page.RegisterControl(c.id, w);
    }
    for (const Control& c : controls) {
        if (c.kind == Kind::Label && c.buddy)
            page.SetDlgItemBuddy(c.id, c.buddy);
        if (c.kind == Kind::UpDown && c.buddy) {
            if (auto* upDown = page.GetDlgItemAs<UpDown>(c.id))
                upDown->SetBuddy(page.GetDlgItemAs<QLineEdit>(c.buddy));
        }
    }
}

// Recurses once for each group box that holds table controls. The placed list keeps a buddy, or an
// up-down joined to an edit, from getting a row of its own later. For example, a label with buddy
// edit E, then E, then an up-down whose buddy is E gives a single row: the label, then a box
// holding E and the up-down.
QGridLayout* formLayout(CDialog& page, std::span<const Control> controls, int parent)
{
    auto* grid = new QGridLayout;
    int row = 0;
    QList<int> placed;
    auto pair = [&](int id) -> QWidget* {
        // An up-down rides beside its edit.
        for (const Control& c : controls) {
            // Joins the edit only when the up-down is registered; otherwise the edit is returned
            // on its own.
            if (c.kind == Kind::UpDown && c.buddy == id && page.GetDlgItem(c.id)) {
                auto* box = new QWidget;
                auto* line = new QHBoxLayout(box);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(0);
                line->addWidget(page.GetDlgItem(id), 1);
                line->addWidget(page.GetDlgItem(c.id));
                placed.append(c.id);
                return box;
            }
        }
        return page.GetDlgItem(id);
    };
    for (const Control& c : controls) {
        if (c.parent != parent || isPlacedByPage(c) || placed.contains(c.id))
            continue;
        QWidget* w = page.GetDlgItem(c.id);
        if (!w)
            continue;
        if (c.kind == Kind::Group) {
            // Its own form is built only when some table control names this group; an empty group
            // is skipped.
            if (!holdsControls(controls, c.id))
                continue; // a frame the page places itself
            w->setLayout(formLayout(page, controls, c.id));
            grid->addWidget(w, row, 0, 1, 2);
        } else if ((c.kind == Kind::Label || c.kind == Kind::Check) && c.buddy && page.GetDlgItem(c.buddy)) {
            grid->addWidget(w, row, 0);
            grid->addWidget(pair(c.buddy), row, 1);
            placed.append(c.buddy);
        } else if (c.kind == Kind::UpDown) {
            continue; // beside its edit
        } else {
            grid->addWidget(pair(c.id), row, 0, 1, 2);
        }
        placed.append(c.id);
        ++row;
    }
    // Column 1 takes the spare width, and the empty stretch row after the last one keeps the rows
    // packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return grid;
}

// For each control, a key takes precedence over a fixed caption. A control with neither keeps its
// current text, but still gets its tool tip and combo items.
void loadCaptions(CDialog& page, CIniFile& ini, std::span<const Control> controls, const char* defaultSection)
{
    for (const Control& c : controls) {
        const QString section = QString::fromLatin1(c.section ? c.section : defaultSection);
        if (c.key)
            page.SetDlgItemText(c.id, ini.GetString(QString::fromLatin1(c.key), section));
        else if (c.fixed)
            page.SetDlgItemText(c.id, QString::fromUtf8(c.fixed));
        if (c.tip)
            page.SetDlgItemToolTip(c.id, QString::fromUtf8(c.tip));
        // A control beside a check box is named by the box's caption.
        if (c.kind == Kind::Check && c.buddy && page.HasDlgItem(c.buddy))
            page.SetDlgItemAccessibleName(c.buddy, page.GetDlgItemText(c.id));
        // The combo is emptied before it is filled, so loading the captions again does not repeat
        // the items.
        if (!c.items.empty() && page.HasDlgItem(c.id)) {
            page.ComboResetContent(c.id);
            for (const char* item : c.items)
                page.ComboAddString(
                    c.id, c.fixedItems ? QString::fromUtf8(item) : ini.GetString(QString::fromLatin1(item), section));
            // A list starts with nothing chosen, as its member (-1) says, until the device
            // or the user chooses.
            page.ComboSetCurSel(c.id, -1);
        }
    }
}

void show(CDialog& page, std::initializer_list<int> ids, bool visible)
{
    for (int id : ids)
        page.ShowDlgItem(id, visible);
}

void enable(CDialog& page, std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids)
        page.EnableDlgItem(id, enabled);
}

// Acts according to the widget's type. Labels and group boxes keep their text, a button that
// cannot be checked stays as it is, and an unknown id does nothing.
void clear(CDialog& page, int id)
{
    QWidget* w = page.GetDlgItem(id);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->isCheckable()) {
            // A radio button of a group cannot be cleared while the group is exclusive.
            auto* group = qobject_cast<QRadioButton*>(w) ? static_cast<QRadioButton*>(w)->group() : nullptr;
            if (group)
                group->setExclusive(false);
            button->setChecked(false);
            if (group)
                group->setExclusive(true);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Index -1 leaves the combo with no current item.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
    } else if (w && !qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w)) {
        page.SetDlgItemText(id, QString());
    }
}

void clear(CDialog& page, std::initializer_list<int> ids)
{
    for (int id : ids)
        clear(page, id);
}

// The group is registered under groupId here, so a table entry with the same id is skipped by
// createControls. A null host means the page itself.
PageFrame::PageFrame(CDialog& page, int groupId, int iconId, std::initializer_list<int> buttons, QWidget* host)
    : m_page(page)
    , m_group(page.RegisterControl(groupId, new QGroupBox(host ? host : &page)))
    , m_column(new QWidget(m_group))
    , m_body(new QWidget(m_column))
    , m_picture(new LazyIconLabel(m_column))
    , m_top(new QHBoxLayout)
    , m_buttons(buttons)
{
    m_picture->setIcon(icon(iconId), QSize(32, 32));
    m_top->addWidget(m_picture);
    m_top->addStretch();
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_top);
    column->addWidget(m_body, 1);
    m_body->setObjectName(QStringLiteral("pageBody"));
    // The column stretches and the trailing stretch takes only what is left, so when
    // setMaximumContentWidth limits the column, the spare width is left empty on the right.
    auto* across = new QHBoxLayout(m_group);
    across->addWidget(m_column, 1);
    across->addStretch(0);
    // The frame becomes the only item of the host's vertical layout, made here.
    auto* outer = new QVBoxLayout(host ? host : &page);
    outer->addWidget(m_group);
}

void PageFrame::setPicture(const QIcon& picture)
{
    m_picture->setIcon(picture, QSize(32, 32));
}

void PageFrame::setMaximumContentWidth(int width)
{
    // A limit drawn for the templates' font; a larger font needs a wider column.
    m_column->setMaximumWidth(metrics::scaled(width, m_column->font()));
}

// A button not yet registered is skipped, so this has to follow createControls. Each button is
// reparented into the column and added after the stretch, which puts it at the right of the top
// row.
void PageFrame::placeButtons()
{
    for (int id : m_buttons) {
        if (QWidget* button = m_page.GetDlgItem(id)) {
            button->setParent(m_column);
            m_top->addWidget(button, 0, Qt::AlignBottom);
        }
    }
}

QIcon navigationPicture(int navImage, int iconId)
{
    // navImage is padded to two digits, so 3 looks for ":/icons/nav-03-32.png". When that file
    // does not exist, the icon resource iconId is used.
    const QString path = QStringLiteral(":/icons/nav-%1-32.png").arg(navImage, 2, 10, QLatin1Char('0'));
    // The size as a QIcon made from the file alone finds it in the drawing.
    return QFile::exists(path) ? LazyIcon({ { QSize(32, 32), path } }) : icon(iconId);
}

void openLanguageFile(CIniFile& ini)
{
    ini.SetFileName(LanguageFilePath());
}

} // namespace kit
