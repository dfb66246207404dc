/*
 * Lays out a list on top with an optional form beneath it, both left-aligned with zero margins,
 * and trailing stretches take the spare room.
 */
#include "pages/kit/ListBody.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace kit
{

void layOutListBody(QWidget* body, QWidget* list, QLayout* form)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(list);
    row->addStretch(1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    // With a null form, only the list row is added.
    if (form) {
        auto* formRow = new QHBoxLayout;
        formRow->setContentsMargins(0, 0, 0, 0);
        formRow->addLayout(form);
        formRow->addStretch(1);
        column->addLayout(formRow);
    }
    column->addStretch(1);
}

} // namespace kit
