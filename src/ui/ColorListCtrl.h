// A tip list whose rows can be given a background colour. The colours live in one table
// for the whole program, keyed by row position: colouring row 3 of one colour list
// colours row 3 of every colour list, and a row keeps its colour when the list is
// emptied and filled again. A colour list keeps full-row selection and the heading tips,
// but shows no row tips and does not sort on a heading click, so its rows stay where
// the colours expect them.
#pragma once

#include "ui/DataTipListCtrl.h"

#include <QColor>
#include <QMap>

// Row position to background colour, shared by every colour list; entries are added or
// replaced, never removed.
extern QMap<int, QColor> g_mapRowColor;

class CColorListctrl : public CDataTipListCtrl
{
    Q_OBJECT

public:
    explicit CColorListctrl(QWidget* parent = nullptr);

    // Records the row's colour, redraws the row, gives the list the keyboard focus and
    // repaints it at once.
    void SetRowColor(int row, const QColor& colour);

    // The background drawn for the row at a position: its colour, or an invalid colour
    // for the list's own background.
    static QColor RowColor(int position);
};
