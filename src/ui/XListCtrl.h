// The yes/no grid of the device's masks (which phones get which alarm): every cell
// holds "O" (on) or "X" (off). The grid keeps a cell cursor that the arrow keys move and
// a click sets; a click also flips the clicked cell between "O" and "X". The cursor cell
// and every "O" cell are painted in colour. The owner fills the cells from its masks and
// reads them back when it saves; the grid tells it nothing of clicks.
#pragma once

#include "ui/ListCtrl.h"

#include <QColor>

class CXListCtrl : public CListCtrl
{
    Q_OBJECT

public:
    static constexpr QColor kCursorFocused { 109, 137, 221 };
    static constexpr QColor kCursorUnfocused { 170, 0, 170 };
    static constexpr QColor kOnCell { 223, 237, 247 };

    explicit CXListCtrl(QWidget* parent = nullptr);

    // A click on cell (row, column): the cursor moves there (row -1 for a click below
    // the rows) and an "O" or "X" cell flips; any other text stays.
    void OnClick(int row, int column);
    // A key: the cursor moves as the key says (arrows, Page Up/Down, Home/End, with
    // Ctrl for Home/End); other keys do nothing here.
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The fill of a cell as painted now: the cursor colour (by focus), the "O" colour,
    // or an invalid colour for none.
    QColor CellFill(int row, int column) const;
    // The area of a cell in the viewport (empty outside the grid).
    QRect CellRect(int row, int column) const;

    int m_nCursorRow = -1;
    int m_nCursorCol = -1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool cursorOnCell() const;
    // The cursor cell shows where the focus is; without one the whole grid is repainted
    // so its focus frame comes and goes.
    void repaintFocus();
    void repaintCell(int row, int column);
    void moveCellCursor(int row, int column);
};
