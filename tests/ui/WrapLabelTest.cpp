// The progress popup's label keeps each text's layout between the size questions its
// window asks: it must answer exactly as a plain QLabel does, so the popup has the same
// size and shows the same pixels, text after text.
#include "ui/WrapLabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>

namespace
{

const QString kTexts[] = {
    QStringLiteral("$CS0 +8613800000000"),
    QStringLiteral("Progress: %DUMPS"),
    QString(),
    QStringLiteral("$RTU:\"1\",\"DIN ALARM SMS\",\"2\",\"1\",\"+8613800000000\",\"Door open\",\"2024-01-01 10:00:00\""),
    QStringLiteral("$SMS01 ") + QString(300, QLatin1Char('A')),
    QStringLiteral("$M2M_HTTP_URL http://example.invalid/report?a=1&b=2 and some words after it to wrap"),
    QString::fromUtf8("\xE4\xBA\xA7\xE5\x93\x81\xE7\x89\x88\xE6\x9C\xAC\xE5\x8F\xB7Ver 1.2 \xE4\xBA\xA7\xE5\x93\x81"),
    QStringLiteral("a\tb\tc"),
    QStringLiteral("line one\nline two\r\nline three\r"),
    QStringLiteral("   blanks around   "),
    QStringLiteral("&Save && more"),
    QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world"),
    QStringLiteral("one") + QChar(0x9C) + QStringLiteral("two"),
    QStringLiteral("x"),
    QStringLiteral("word ").repeated(40),
};

std::vector<QFont> fonts()
{
    QFont large = QApplication::font();
    large.setPointSize(12);
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont pixels = QApplication::font();
    pixels.setPixelSize(17);
    return { QApplication::font(), large, bold, pixels };
}

template<class Label> void setUp(Label& label, const QFont& font, int minimumWidth)
{
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setFont(font);
    label.setMinimumWidth(minimumWidth);
}

// The popup's own arrangement: an icon at the top left, the label beside it, a bar below.
template<class Label> struct Popup {
    explicit Popup(const QFont& font)
    {
        auto* icon = new QLabel(&window);
        icon->setFixedSize(32, 32);
        label = new Label(QStringLiteral("Reading....."), &window);
        setUp(*label, font, 280);
        auto* row = new QHBoxLayout;
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        auto* column = new QVBoxLayout(&window);
        column->addLayout(row);
        column->addWidget(new QProgressBar(&window));
        window.setAttribute(Qt::WA_DontShowOnScreen);
    }
    void show(const QString& text)
    {
        label->setText(text);
        if (!window.isVisible()) {
            window.adjustSize();
            window.show();
        }
        QApplication::processEvents();
    }
    QDialog window;
    Label* label;
};

} // namespace

TEST(WrapLabelTest, AnswersEverySizeQuestionAsAPlainLabel)
{
    const int widths[] = { 0, 1, 7, 50, 120, 279, 280, 281, 400, 1000, QWIDGETSIZE_MAX };
    for (const QFont& font : fonts()) {
        for (const int minimumWidth : { 0, 280 }) {
            QLabel plain(QStringLiteral("first"));
            CWrapLabel ours(QStringLiteral("first"));
            setUp(plain, font, minimumWidth);
            setUp(ours, font, minimumWidth);
            for (const QString& text : kTexts) {
                plain.setText(text);
                ours.setText(text);
                const std::string what = text.left(30).toStdString() + " at minimum width "
                    + std::to_string(minimumWidth) + " in " + font.toString().toStdString();
                EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << what;
                EXPECT_EQ(ours.minimumSizeHint(), plain.minimumSizeHint()) << what;
                for (const int width : widths)
                    EXPECT_EQ(ours.heightForWidth(width), plain.heightForWidth(width)) << what << " width " << width;
            }
        }
    }
}

// Text after text, growing and shrinking, the popup is as large and shows the same
// pixels as one with a plain label. A text is laid out once for each width its window
// asks about (the label's own and its minimum), however often it asks.
TEST(WrapLabelTest, APopupShowsWhatOneWithAPlainLabelShows)
{
    for (const QFont& font : fonts()) {
        Popup<QLabel> plain(font);
        Popup<CWrapLabel> ours(font);
        for (int round = 0; round < 2; ++round) {
            for (const QString& text : kTexts) {
                const int before = ours.label->LayoutCount();
                plain.show(text);
                ours.show(text);
                const std::string what = text.left(30).toStdString() + " in " + font.toString().toStdString();
                ASSERT_EQ(ours.window.size(), plain.window.size()) << what;
                EXPECT_EQ(ours.label->geometry(), plain.label->geometry()) << what;
                EXPECT_TRUE(ours.window.grab().toImage() == plain.window.grab().toImage()) << what;
                if (!text.isEmpty() && !text.isRightToLeft() && !text.contains(QChar(0x9C))) {
                    EXPECT_LE(ours.label->LayoutCount() - before, 2) << what;
                    const int laidOut = ours.label->LayoutCount();
                    (void)ours.label->sizeHint();
                    (void)ours.label->minimumSizeHint();
                    (void)ours.label->heightForWidth(ours.label->width());
                    (void)ours.label->heightForWidth(280);
                    EXPECT_EQ(ours.label->LayoutCount(), laidOut) << what;
                }
            }
        }
    }
}
