/*
 * Creates the standard OK and Cancel push buttons for a dialog, each with the style's matching
 * icon.
 */
#include "ui/EntryButtons.h"

#include "platform/Dialog.h"

#include <QPushButton>
#include <QStyle>

namespace
{

QPushButton* addButton(CDialog& dialog, int id, QStyle::StandardPixmap icon)
{
    // The dialog owns the button as its parent, and the icon is looked up in the dialog's current
    // style.
    auto* button = dialog.RegisterControl(id, new QPushButton(&dialog));
    button->setIcon(dialog.style()->standardIcon(icon, nullptr, button));
    return button;
}

} // namespace

QPushButton* AddOkButton(CDialog& dialog)
{
    return addButton(dialog, IDOK, QStyle::SP_DialogOkButton);
}

QPushButton* AddCancelButton(CDialog& dialog)
{
    return addButton(dialog, IDCANCEL, QStyle::SP_DialogCancelButton);
}
