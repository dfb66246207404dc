// The body of a page that is a table, and maybe a form under it: the list at the top
// left, as wide and as tall as it asks, the form below it at the left, and the room to
// their right and below them left empty.
#pragma once

class QLayout;
class QWidget;

namespace kit
{

void layOutListBody(QWidget* body, QWidget* list, QLayout* form = nullptr);

} // namespace kit
