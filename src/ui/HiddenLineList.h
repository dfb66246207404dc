// The main window's hidden list of received lines. Nothing reads it back, so it keeps
// only the latest lines, with secrets masked. Lines arrive far faster than a list widget
// can take them one by one, so they are gathered and handed to the widget in one batch
// when the event loop comes round, never one at a time; while the list is not shown
// (which is always, in the program) they stay gathered until it is.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QListWidget>
#include <QStringList>
#include <QTimer>
#include <deque>

class CHiddenLineList : public QListWidget
{
    Q_OBJECT

public:
    enum { kMaxLines = 500 };

    explicit CHiddenLineList(QWidget* parent = nullptr);

    // Appends the line (masked); a shown widget shows it, selected, once the event loop
    // comes round, a hidden one when it is shown. The oldest lines go past kMaxLines.
    void AddLine(QByteArrayView line);
    // Hands the lines gathered so far to the widget now.
    void Flush();
    // Every line kept, oldest first, those not yet in the widget included.
    QStringList Lines() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::deque<QByteArray> m_pending; // masked, at most kMaxLines
    QTimer m_flush;
};
