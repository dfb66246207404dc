/*
 * Pairs two auto-repeating arrow buttons with a line edit, so that each click, or Up and Down
 * pressed in the edit, rewrites the edit's number one step within m_lower to m_upper. SetBuddy
 * moves an event filter onto the edit, and eventFilter uses it to catch those keys. Step reads,
 * clamps and writes back the edit's text, so the number is held only in the edit.
 */
#include "pages/kit/UpDown.h"

#include "pages/kit/Readers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kit
{

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    for (QToolButton* b : { m_up, m_down }) {
        b->setAutoRepeat(true);
        // The two 11-pixel buttons stack with no margins or spacing into a column 22 pixels tall.
        b->setFixedSize(18, 11);
        // NoFocus leaves keyboard focus in the edit while the arrows are clicked, so its Up and
        // Down keys keep working.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_up);
    column->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::SetBuddy(QLineEdit* edit)
{
    // The old edit's filter is removed first, so a replaced buddy stops stepping on its arrow
    // keys.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = edit;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void UpDown::SetRange(int lower, int upper)
{
    // Reversed bounds are swapped: SetRange(10, 0) gives 0 to 10.
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

void UpDown::Step(int delta)
{
    if (!m_buddy)
        return;
    const QByteArray text = m_buddy->text().toLatin1();
    const bool hasNumber = !text.trimmed().isEmpty();
    // With range 0 to 100, empty text becomes 0 without a step, "50" stepped up becomes 51, and
    // "150" becomes 100 without a step.
    qint64 value = hasNumber ? leadingInt(QByteArrayView(text)) : m_lower;
    if (value < m_lower || value > m_upper)
        value = value < m_lower ? m_lower : m_upper;
    else if (hasNumber)
        value = std::clamp<qint64>(value + delta, m_lower, m_upper);
    m_buddy->setText(QString::number(value));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Returning true consumes the key, so the edit never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kit
