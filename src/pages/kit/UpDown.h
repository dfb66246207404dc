// An up-down control beside an edit: its arrows (and the Up and Down keys in the edit)
// step the number the edit holds within a range, as the device's level fields want.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kit
{

class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* edit);
    QLineEdit* GetBuddy() const { return m_buddy; }
    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    // One step up (+1) or down (-1): a number outside the range, or no number, starts
    // from the nearer end.
    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_lower = 0;
    int m_upper = 100;
};

} // namespace kit
