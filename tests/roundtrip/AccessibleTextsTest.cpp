// What a screen reader says of a text the window shows: after a full read of the
// simulated device, every label of the main window and of every page that shows a text
// (a caption, or a state the device reported) is heard as that text, and a state heard
// follows the state shown.
#include "pages/SimWindow.h"
#include "pages/links/PageWfi.h"

#include <QAccessible>
#include <QLabel>
#include <QSet>
#include <QTextDocument>

namespace
{

class AccessibleTexts : public pagetest::SimWindow
{
protected:
    static QString heard(QWidget* w)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name) : QString();
    }

    // A label's text as a reader of the screen takes it: plain, without mnemonic marks.
    static QString shown(const QLabel* label)
    {
        QString text = label->text();
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        return text.remove(QLatin1Char('&')).trimmed();
    }
};

TEST_F(AccessibleTexts, EveryLabelIsHeardAsTheTextItShows)
{
    startOnSim([this] { return m_output.contains("DUMPR END"); });
    QSet<QLabel*> labels;
    for (QLabel* label : m_dlg->findChildren<QLabel*>())
        labels.insert(label);
    for (const PageInfo& info : pagetables::kPages) {
        CDialog* page = m_dlg->Pages().Dialog(info.id);
        ASSERT_NE(page, nullptr) << info.className;
        for (QLabel* label : page->findChildren<QLabel*>())
            labels.insert(label);
    }
    QStringList wrong;
    for (QLabel* label : labels) {
        // A label given a name of its own would be heard by that name whatever it
        // shows later, so that counts even while it shows nothing.
        const QString text = shown(label);
        if (text.isEmpty() && label->accessibleName().isEmpty())
            continue;
        const QString name = heard(label);
        if (QString(name).remove(QLatin1Char('&')).trimmed() != text) {
            auto* owner = qobject_cast<CDialog*>(label->parentWidget());
            for (QWidget* up = label->parentWidget(); up && !owner; up = up->parentWidget())
                owner = qobject_cast<CDialog*>(up);
            const int id = owner ? owner->GetDlgCtrlID(label) : 0;
            wrong << QStringLiteral("%1:%2 shows \"%3\", heard as \"%4\"")
                         .arg(QLatin1String(owner ? owner->metaObject()->className() : "?"))
                         .arg(id)
                         .arg(text, name);
        }
    }
    wrong.sort();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessibleTexts, TheWifiStateIsHeardAsItChanges)
{
    startOnSim([this] { return m_output.contains("DUMPR END"); });
    CDialog* page = m_dlg->Pages().Dialog(static_cast<int>(PageId::Wfi));
    ASSERT_NE(page, nullptr);
    QWidget* state = page->GetDlgItem(CPageWfi::kStcState);
    ASSERT_NE(state, nullptr);
    const QString first = page->GetDlgItemText(CPageWfi::kStcState);
    ASSERT_FALSE(first.isEmpty()) << "the model reports a state";
    EXPECT_EQ(heard(state), first);
    // What the state is of stays at hand, as its description.
    EXPECT_EQ(state->accessibleDescription(), page->GetDlgItemText(CPageWfi::kGroup));

    const QByteArray line = "$WIFI_STATE Scanning\r\n";
    m_dlg->OnCommData(line.constData(), int(line.size()));
    ASSERT_TRUE(pagetest::pumpUntil([&] { return page->GetDlgItemText(CPageWfi::kStcState) != first; }));
    EXPECT_EQ(heard(state), page->GetDlgItemText(CPageWfi::kStcState));
}

} // namespace
