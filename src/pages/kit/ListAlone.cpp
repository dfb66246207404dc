/*
 * Places one list at the body's top left with no margins, and trailing stretches take the spare
 * room to its right and below it.
 */
#include "pages/kit/ListAlone.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace kit
{

void layOutListAlone(QWidget* body, QWidget* list)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(list);
    row->addStretch(1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    column->addStretch(1);
}

} // namespace kit
