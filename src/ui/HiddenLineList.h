// The main window's hidden list of received lines. Nothing reads it back, so it keeps
// only the latest lines, with secrets masked.
#pragma once

#include <QByteArrayView>
#include <QListWidget>

class CHiddenLineList : public QListWidget
{
    Q_OBJECT

public:
    enum { kMaxLines = 500 };

    explicit CHiddenLineList(QWidget* parent = nullptr);

    // Appends the line (masked) and selects it; the oldest lines go past kMaxLines.
    void AddLine(QByteArrayView line);
};
