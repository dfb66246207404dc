// How a page's table reaches its row editor and its row menu: a double click on the
// list posts the edit command (1250 on most pages) to the page, and a right click opens
// a popup menu at the cursor whose items post their commands (11421, delete, on most
// pages). The handlers then act on kit::selectedRow(), which is -1 when no row is
// selected, so a command without a row sends nothing.
//
//     m_rows.setMenu({ { pagectl::kRowDelete, m_ini.GetString("DELETE", "Buttons") } });   // OnInitDialog
//     MapCommand(pagectl::kRowEdit, &CPageServer::OnEditPhone);
//     MapCommand(pagectl::kRowDelete, &CPageServer::OnDeletePhone);
#pragma once

#include "app/PagePattern.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class CDialog;
class CListCtrl;

namespace kit
{

class PageSender;

struct MenuItem {
    int command;
    QString caption;
};

class RowCommands : public QObject
{
    Q_OBJECT

public:
    // editCommand 0: a double click does nothing. openMenuOnRightClick false: the page
    // handles right clicks itself (its own handler then calls openMenu).
    RowCommands(CDialog& page, CListCtrl& list, int editCommand = pagectl::kRowEdit, bool openMenuOnRightClick = true);

    // The items of the right-click menu; none: a right click opens nothing.
    void setMenu(QList<MenuItem> items);
    const QList<MenuItem>& menuItems() const { return m_items; }

    // Opens the menu at a screen position without waiting for it (a choice posts its
    // command); the menu is deleted when it closes.
    QMenu* openMenu(const QPoint& globalPos);
    // The menu opened last, while it is open.
    QMenu* openedMenu() const { return m_menu; }

    // A row command's prologue, once: act runs with the selected row (one of the first
    // rowCount rows) inside a device operation of the page, so the blocks and the reload
    // it sends are one operation. With no selected row, or while another operation
    // holds the device, act does not run (false).
    bool withRow(const PageSender& sender, int rowCount, const std::function<void(int row)>& act) const;

private:
    CDialog& m_page;
    CListCtrl& m_list;
    QList<MenuItem> m_items;
    QPointer<QMenu> m_menu;
};

} // namespace kit
