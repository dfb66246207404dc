// A push button that shows its keyboard focus while it is the default button too: some
// styles draw a default button and a focused one alike, so a keyboard user could not see
// that the focus had come to it.
#pragma once

#include <QPushButton>

class CFocusButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
