// Device, script and language-file texts are shown as plain text: Qt would otherwise
// guess that a text starting with a tag is rich text and render it (images, links).
// These helpers also give controls the names assistive technology reads.
#pragma once

#include <QString>

class QLabel;
class QWidget;

// The label shows text literally, whatever it contains.
void SetPlainText(QLabel* label, const QString& text);

// A tool tip that shows text literally; line breaks are kept.
QString PlainToolTip(const QString& text);

// Sets the widget's tool tip from plain text. A button without a caption (an icon-only
// button) is also named by the tip, so screen readers announce what it does.
void SetPlainToolTip(QWidget* widget, const QString& text);
