/*
 * Gathers received lines in a fixed ring and moves them into the list in batches. AddLine copies
 * each line into the ring and, while the list is shown, arms a zero-delay timer. Flush runs from
 * that timer or on show: it masks and converts each line, empties the ring and trims the widget to
 * the cap.
 */
#include "ui/HiddenLineList.h"

#include "link/Gbk.h"
#include "link/Redact.h"

#include <cstring>

CHiddenLineList::CHiddenLineList(QWidget* parent)
    : QListWidget(parent)
{
    hide();
    m_flush.setSingleShot(true);
    m_flush.setInterval(0);
    connect(&m_flush, &QTimer::timeout, this, &CHiddenLineList::Flush);
}

void CHiddenLineList::AddLine(QByteArrayView line)
{
    // When the ring is full, m_first moves on. The slot written below, pendingAt(499), is then the
    // one that held the oldest line.
    if (m_pending == kMaxLines)
        m_first = (m_first + 1) % kMaxLines; // the oldest goes
    else
        ++m_pending;
    QByteArray& slot = pendingAt(m_pending - 1);
    slot.resize(line.size());
    std::memcpy(slot.data(), line.data(), std::size_t(line.size()));
    if (isVisible() && !m_flush.isActive())
        m_flush.start();
}

void CHiddenLineList::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    Flush();
}

void CHiddenLineList::Flush()
{
    m_flush.stop();
    if (m_pending == 0)
        return;
    QStringList batch;
    batch.reserve(qsizetype(m_pending));
    for (std::size_t n = 0; n < m_pending; ++n)
        batch.append(gbk::toUnicode(RedactForDisplay(pendingAt(n))));
    m_first = 0;
    m_pending = 0;
    // One removal and one insertion for the whole batch.
    const int drop = std::min(count(), std::max(0, count() + int(batch.size()) - int(kMaxLines)));
    if (drop > 0)
        model()->removeRows(0, drop);
    addItems(batch);
    setCurrentRow(count() - 1);
}

QStringList CHiddenLineList::Lines() const
{
    QStringList lines;
    for (int i = 0; i < count(); ++i)
        lines.append(item(i)->text());
    for (std::size_t n = 0; n < m_pending; ++n)
        lines.append(gbk::toUnicode(RedactForDisplay(pendingAt(n))));
    while (lines.size() > kMaxLines)
        lines.removeFirst();
    return lines;
}
