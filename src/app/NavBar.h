// The navigation bar at the left of the main window: folders of icon items, one folder
// open at a time. Filled once from the navigation table of PageRegistry.h; it tells its
// owner what happened through notify(kind, argument) with the bar's two kinds of event.
#pragma once

#include <QIcon>
#include <QToolBox>
#include <functional>

class QAbstractButton;
class QListWidget;

class NavBar : public QToolBox
{
    Q_OBJECT

public:
    // Kinds of notification.
    static constexpr int kItemClicked = 1; // argument: the item's index in the bar (0 to 25)
    static constexpr int kFolderChanged = 5; // argument: the folder now open

    static constexpr int kControlId = 256;

    explicit NavBar(QWidget* parent = nullptr);

    // Adds the six folders and 26 items of the table; caption(key) gives the text of a
    // key of section "TABS" (an empty text leaves the caption empty; the item still works).
    void Fill(const std::function<QString(const QString& key)>& caption);

    int ItemCount() const;
    int ItemPageId(int index) const; // -1 for an index out of range
    QString ItemCaption(int index) const;
    QListWidget* FolderList(int folder) const;
    QAbstractButton* FolderButton(int folder) const;

    // The width the bar needs for its captions and folder titles in its font: the
    // template's 114 pixels or more.
    int NeededWidth() const { return m_neededWidth; }

    // Simulates the user choosing item index, as a click does.
    void ClickItem(int index);

    // The picture of a navigation image index; a null icon when the set has none.
    static QIcon ImageIcon(int image);

signals:
    void notify(int kind, int argument);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keyboard focus walks the bar top to bottom: each folder button, and below the open
    // folder's button that folder's items. row -1 is the folder button.
    void stepFocus(int folder, int row, int delta);
    void focusStop(int folder, int row);

    QList<QListWidget*> m_lists;
    QList<QAbstractButton*> m_buttons;
    QList<int> m_firstItem; // global index of each folder's first item
    int m_neededWidth = kTemplateWidth;

    static constexpr int kTemplateWidth = 114;
    // Sizes the cells and the bar for the captions, once they are known.
    void fitToCaptions();
};
