// The control phone page on its own: its table as the language file captions it, the
// routed setters with the device's odd and short values, the reset and the script block.
#include "pages/basic/PageServer.h"

#include "link/TextCoding.h"
#include "platform/StdioFile.h"
#include "ui/ListCtrl.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace
{

// The page is built as a child of a bare widget, with no device behind it. Only its own controls
// and routed setters are exercised.
struct ServerPage : ::testing::Test {
    ServerPage() { page.CreateChild(&host); }
    // The UCS flag is a global, so it is cleared here to keep one test's setting out of the next.
    ~ServerPage() override { g_bUcsCharset = false; }

    QString number(int row) const { return page.m_listPhones->GetItemText(row, 1); }
    QString name(int row) const { return page.m_listPhones->GetItemText(row, 2); }

    // The page's script block is written through CStdioFile, committed, and then read back as raw
    // bytes. The temporary folder is removed only after readAll has returned.
    QByteArray exportScript()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("script.txt"));
        CStdioFile file;
        EXPECT_TRUE(file.Open(path, CStdioFile::Mode::Write));
        page.ExportScript(file);
        EXPECT_TRUE(file.Commit());
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // Members are destroyed in reverse order of declaration, so the page goes before its host.
    QWidget host;
    CPageServer page;
};

} // namespace

TEST_F(ServerPage, TenRowsThreeColumnsAndTheirCaptions)
{
    CListCtrl& list = *page.m_listPhones;
    ASSERT_EQ(list.GetItemCount(), 10);
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(0), 60);
    EXPECT_EQ(list.GetColumnWidth(1), 160);
    // A width of 0 keeps the name column in the model while hiding it.
    EXPECT_EQ(list.GetColumnWidth(2), 0); // the names: present, not shown
    EXPECT_EQ(list.GetItemText(0, 0), "No.0");
    EXPECT_EQ(list.GetItemText(9, 0), "No.9");
    // Row 0 uses image 1 and row 5 uses image 0, so the rows differ in their icon.
    EXPECT_EQ(list.GetItemImage(0), 1);
    EXPECT_EQ(list.GetItemImage(5), 0);
    EXPECT_EQ(list.GetColumnHeading(1), "Phone number");
    EXPECT_EQ(page.GetDlgItemAs<QGroupBox>(CPageServer::kGroup)->title(), "Control phones");
    EXPECT_FALSE(page.m_chkPwdRebind->text().isEmpty());
    EXPECT_EQ(page.GetDlgItemText(CPageServer::kLabelImei), "IMEI Code");
    EXPECT_TRUE(page.m_editImei->isReadOnly());
    EXPECT_TRUE(page.GetDlgItem(CPageServer::kBtnReload)->toolTip().contains("Reload"));
}

TEST_F(ServerPage, RoutedSettersTakeOnlyWhatTheyShould)
{
    // The index argument picks the row, and C29 writes that row's number column.
    page.OnRoute(RouteRow::C29, "+8613800000004", 4);
    EXPECT_EQ(number(4), "+8613800000004");
    // an empty value or one that is no number leaves the cell as it was
    for (const char* value : { "", "Abc", " 138", "-1" }) {
        page.OnRoute(RouteRow::C29, value, 4);
        EXPECT_EQ(number(4), "+8613800000004") << value;
    }
    page.OnRoute(RouteRow::C29, "13900000000", 0);
    EXPECT_EQ(number(0), "13900000000");

    page.OnRoute(RouteRow::C33, "Alice", 2);
    EXPECT_EQ(name(2), "Alice");
    page.OnRoute(RouteRow::C33, "", 2); // a name may be empty
    EXPECT_EQ(name(2), "");
    // "$CSNAME" with a letter, a blank or a second digit at byte 7: no such row
    for (int index : { 'A' - '0', ' ' - '0', 10, -1 }) {
        page.OnRoute(RouteRow::C33, "Bad", index);
        page.OnRoute(RouteRow::C29, "123", index);
    }
    for (int r = 0; r < 10; ++r)
        EXPECT_NE(name(r), "Bad") << r;

    const QString before = number(4) + name(4);
    // C32 and C30 with index -1 change neither the list nor the IMEI field.
    page.OnRoute(RouteRow::C32, "0000", -1);
    page.OnRoute(RouteRow::C30, "860000000000001", -1); // the router's own row: not the page's
    EXPECT_EQ(number(4) + name(4), before);
    EXPECT_EQ(page.m_editImei->text(), "");
}

TEST_F(ServerPage, UcsNamesAreDecodedWhenTheLanguageFileSaysSo)
{
    g_bUcsCharset = true;
    // Four hex digits make one character: 0041 0042 0043 decodes to ABC.
    page.OnRoute(RouteRow::C33, "004100420043", 3);
    EXPECT_EQ(name(3), "ABC");
    page.OnRoute(RouteRow::C33, "4E2D6587", 4);
    EXPECT_EQ(name(4), QString::fromUtf8("中文"));
    g_bUcsCharset = false;
    page.OnRoute(RouteRow::C33, "004100420043", 3);
    EXPECT_EQ(name(3), "004100420043");
}

// Only the numbers and the box are reset. Names, the IMEI and the row labels survive.
TEST_F(ServerPage, ResetBlanksNumbersAndTheBoxOnly)
{
    page.OnRoute(RouteRow::C29, "+861", 1);
    page.OnRoute(RouteRow::C33, "Duty", 1);
    page.m_editImei->setText("860000000000001");
    page.CheckDlgButton(CPageServer::kChkPwdRebind, 1);
    page.ResetControls();
    EXPECT_EQ(number(1), "");
    EXPECT_EQ(name(1), "Duty");
    EXPECT_EQ(page.m_editImei->text(), "860000000000001");
    EXPECT_FALSE(page.m_chkPwdRebind->isChecked());
    EXPECT_EQ(page.m_listPhones->GetItemText(1, 0), "No.1");
}

TEST_F(ServerPage, ScriptBlockIsTheGoldenFile)
{
    page.OnRoute(RouteRow::C29, "+8613800000000", 0);
    page.OnRoute(RouteRow::C29, "+8613800000001", 1);
    page.OnRoute(RouteRow::C33, "Admin", 0); // names are not written
    page.CheckDlgButton(CPageServer::kChkPwdRebind, 1);
    // The expected file is found under the directory named by GWX_FIXTURES.
    QFile golden(QString::fromLocal8Bit(qgetenv("GWX_FIXTURES")) + QStringLiteral("/pages/server-script.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(exportScript(), golden.readAll());
}

TEST_F(ServerPage, ScriptWithNothingReadHoldsTheDeleteForms)
{
    // An empty page still writes a header comment and a bare %CS line for each of the ten rows.
    // Lines end in \r\r\n, and the final %PWDREBIND0 ends in a lone \r.
    QByteArray expected = "\r\r\n//Page Device Control phones\r\r\n";
    for (int i = 0; i < 10; ++i)
        expected += "%CS" + QByteArray::number(i) + "\r\r\n";
    expected += "%PWDREBIND0\r";
    EXPECT_EQ(exportScript(), expected);
}
