#include "ui/HiddenLineList.h"

#include "ui/LinkText.h"

CHiddenLineList::CHiddenLineList(QWidget* parent)
    : QListWidget(parent)
{
    hide();
}

void CHiddenLineList::AddLine(QByteArrayView line)
{
    addItem(DisplayLine(line));
    while (count() > kMaxLines)
        delete takeItem(0);
    setCurrentRow(count() - 1);
}
