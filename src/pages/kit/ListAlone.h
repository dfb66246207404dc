// The body of a page that is one table and nothing else: the list at the top left, as
// wide and as tall as it asks, the room to its right and below it left empty.
#pragma once

class QWidget;

namespace kit
{

void layOutListAlone(QWidget* body, QWidget* list);

} // namespace kit
