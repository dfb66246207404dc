#include "ui/HiddenLineList.h"

#include "link/Gbk.h"
#include "link/Redact.h"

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
    m_pending.push_back(RedactForDisplay(line));
    if (m_pending.size() > kMaxLines)
        m_pending.pop_front();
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
    if (m_pending.empty())
        return;
    QStringList batch;
    batch.reserve(qsizetype(m_pending.size()));
    for (const QByteArray& line : m_pending)
        batch.append(gbk::toUnicode(line));
    m_pending.clear();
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
    for (const QByteArray& line : m_pending)
        lines.append(gbk::toUnicode(line));
    while (lines.size() > kMaxLines)
        lines.removeFirst();
    return lines;
}
