/*
 * Wires a list's double and right clicks to the page's commands and runs row commands inside a
 * device transaction. The object is a child of the list, so it and its click connections go away
 * with the list. Menu choices post commands through the page; they do not call handlers directly.
 */
#include "pages/kit/RowCommands.h"

#include "pages/kit/Cells.h"
#include "pages/kit/PageSender.h"
#include "platform/Dialog.h"
#include "ui/ListCtrl.h"

#include <QAction>
#include <QMenu>

namespace kit
{

RowCommands::RowCommands(CDialog& page, CListCtrl& list, int editCommand, bool openMenuOnRightClick)
    : QObject(&list)
    , m_page(page)
    , m_list(list)
{
    if (editCommand) {
        connect(&list, &CListCtrl::listDoubleClicked, this, [this, editCommand] { m_page.PostCommand(editCommand); });
    }
    if (openMenuOnRightClick)
        connect(&list, &CListCtrl::listRightClicked, this, [this](const QPoint& pos) { openMenu(pos); });
}

void RowCommands::setMenu(QList<MenuItem> items)
{
    m_items = std::move(items);
}

QMenu* RowCommands::openMenu(const QPoint& globalPos)
{
    if (m_items.isEmpty())
        return nullptr;
    // Only one menu is open at a time: the previous one is closed, and WA_DeleteOnClose deletes
    // it. m_menu is a QPointer, so it reads null once the menu is gone.
    if (m_menu)
        m_menu->close();
    auto* menu = new QMenu(&m_page);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& item : m_items) {
        QAction* action = menu->addAction(item.caption);
        const int command = item.command;
        // The page is the connection context, so the action's lambda ends with the page. The
        // command is captured by value, so a later setMenu does not change it.
        connect(action, &QAction::triggered, &m_page, [this, command] { m_page.PostCommand(command); });
    }
    m_menu = menu;
    menu->popup(globalPos);
    return menu;
}

bool RowCommands::withRow(const PageSender& sender, int rowCount, const std::function<void(int row)>& act) const
{
    const int row = selectedRow(m_list, rowCount);
    // A negative row means nothing within rowCount is selected, so nothing is sent.
    if (row < 0)
        return false;
    // Held until act returns, so everything act sends is one operation. When it is refused, act
    // never runs.
    const DeviceTransaction transaction = sender.Transaction();
    if (!transaction)
        return false;
    act(row);
    return true;
}

} // namespace kit
