// The main window's hidden list of received lines. Nothing reads it back, so it keeps
// only the latest lines; their secrets are masked wherever they leave it (the widget,
// Lines()). Lines arrive far faster than a list widget can take them one by one, so
// they are gathered and handed to the widget in one batch when the event loop comes
// round, never one at a time; while the list is not shown (which is always, in the
// program) they stay gathered until it is.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QListWidget>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstddef>

class CHiddenLineList : public QListWidget
{
    Q_OBJECT

public:
    enum { kMaxLines = 500 };

    explicit CHiddenLineList(QWidget* parent = nullptr);

    // Appends the line; a shown widget shows it, selected, once the event loop
    // comes round, a hidden one when it is shown. The oldest lines go past kMaxLines.
    void AddLine(QByteArrayView line);
    // Hands the lines gathered so far to the widget now.
    void Flush();
    // Every line kept, oldest first, those not yet in the widget included.
    QStringList Lines() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The lines not yet in the widget, oldest first from m_first, as received: they are
    // masked when they leave (Flush, Lines). The slots keep their room, so a line is
    // copied without an allocation once the ring has gone round.
    QByteArray& pendingAt(std::size_t n) { return m_ring[(m_first + n) % kMaxLines]; }
    const QByteArray& pendingAt(std::size_t n) const { return m_ring[(m_first + n) % kMaxLines]; }
    std::array<QByteArray, kMaxLines> m_ring;
    std::size_t m_first = 0;
    std::size_t m_pending = 0;
    QTimer m_flush;
};
