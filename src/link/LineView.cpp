#include "link/LineView.h"

LineView::LineView(QByteArrayView line)
    : m_text(line)
{
    const qsizetype nul = line.indexOf('\0');
    if (nul >= 0)
        m_text = line.first(nul);
}

QByteArrayView LineView::from(qsizetype k) const
{
    if (k < 0)
        k = 0;
    return k < m_text.size() ? m_text.sliced(k) : QByteArrayView();
}
