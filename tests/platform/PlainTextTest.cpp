/*
 * Checks that text from the device is shown as plain text. SetPlainText fixes a label's format to
 * plain, and PlainToolTip escapes markup while still turning line breaks into breaks. A CDialog's
 * registered controls get names for assistive tools from a tip, a buddy or an explicit name.
 */
#include "platform/PlainText.h"

#include "platform/Dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PlainTextTest, DeviceTextInLabelsAndTipsIsNeverMarkup)
{
    const QString hostile = QStringLiteral("<img src=\"file:///etc/passwd\">IMEI");
    QLabel label;
    SetPlainText(&label, hostile);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), hostile);

    // Converted to std::string so the gmock substring matchers apply: the '<' of the text must
    // come back as &lt;, while the newline still becomes a <br tag.
    const std::string tip = PlainToolTip(hostile + QStringLiteral("\nName: x")).toStdString();
    EXPECT_THAT(tip, Not(HasSubstr("<img")));
    EXPECT_THAT(tip, HasSubstr("&lt;img"));
    EXPECT_THAT(tip, HasSubstr("<br")) << "line breaks of a multi-line tip are kept";
    EXPECT_EQ(PlainToolTip(QString()), "");
}

TEST(PlainTextTest, ControlsGetNamesForAssistiveTools)
{
    CDialog dlg;
    auto* icon = dlg.RegisterControl(1268, new QToolButton(&dlg));
    icon->setIcon(QIcon());
    auto* caption = dlg.RegisterControl(1103, new QLabel(QStringLiteral("Password"), &dlg));
    auto* edit = dlg.RegisterControl(1006, new QLineEdit(&dlg));

    dlg.SetDlgItemToolTip(1268, QStringLiteral("Login"));
    EXPECT_EQ(icon->accessibleName(), "Login") << "an icon-only button is named by its tip";
    dlg.SetDlgItemBuddy(1103, 1006);
    EXPECT_EQ(caption->buddy(), edit);
    dlg.SetDlgItemAccessibleName(1006, QStringLiteral("Device password"));
    EXPECT_EQ(edit->accessibleName(), "Device password");

    // A button with a caption keeps its caption as its name.
    QToolButton captioned;
    captioned.setText(QStringLiteral("Save"));
    SetPlainToolTip(&captioned, QStringLiteral("Save the page"));
    // An empty name means the tip was not copied over, so the caption is left to name the button.
    EXPECT_EQ(captioned.accessibleName(), "");
}
