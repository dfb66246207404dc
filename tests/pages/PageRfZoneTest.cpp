// The wireless zones page: the tables as initialisation builds them, the records of
// the three parser groups with odd indexes and short values, the row types and images,
// the row editors (sensor, controller, siren) with their blocks and a sort in between,
// the direct commands and learning hints, the option block (flags, Save, script, reset)
// and a full read of the simulated device through the main window.
#include "pages/basic/PageRfZone.h"

#include "PageTest.h"
#include "SimWindow.h"
#include "link/TextCoding.h"
#include "pages/basic/RFZoneDlg.h"
#include "pages/kit/RowCommands.h"
#include "platform/ScriptedPrompts.h"
#include "ui/DataTipListCtrl.h"
#include "ui/XListCtrl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <gmock/gmock.h>

using P = CPageRfZone;
using ::testing::ElementsAre;

namespace
{

// g_bUcsCharset is a global that one test turns on. The destructor turns it off again so later
// tests read names as plain text.
struct RfZonePage : pagetest::OnLink<CPageRfZone> {
    ~RfZonePage() override { g_bUcsCharset = false; }
    CListCtrl& sensors() { return *page.m_listSensors; }
    CListCtrl& sirens() { return *page.m_listSirens; }
    QString cell(int row, int column) { return sensors().GetItemText(row, column); }
    bool checked(int id) const { return page.IsDlgButtonChecked(id) == 1; }
    // Parses each line in order on the same page, as a device answer stream would arrive.
    void feed(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            page.ParseLine(line);
    }
    ScriptedPrompts prompts;
};

} // namespace

// Row and column counts come from the page's own constants. Columns 13 and 15 are sized to zero,
// which hides them. Row labels are two digits ("03"), and an empty row carries image -1 and item
// data 0. The disarm mode combo starts with no selection, and the erase key button starts hidden.
TEST_F(RfZonePage, TheTablesAsInitialisationBuildsThem)
{
    ASSERT_EQ(sensors().GetItemCount(), P::kSensorRows);
    ASSERT_EQ(sensors().GetColumnCount(), P::kSensorColumns);
    EXPECT_EQ(sensors().GetColumnHeading(4), "Enabled");
    EXPECT_EQ(sensors().GetColumnHeading(29), "Offline timer");
    EXPECT_EQ(sensors().GetColumnWidth(12), 150);
    EXPECT_EQ(sensors().GetColumnWidth(13), 0);
    EXPECT_EQ(sensors().GetColumnWidth(15), 0);
    EXPECT_EQ(cell(31, 0), "31");
    EXPECT_EQ(sensors().GetItemImage(0), -1);
    EXPECT_EQ(sensors().GetItemData(0), 0u);
    EXPECT_EQ(sensors().GetImageList().size(), 7);
    ASSERT_EQ(sirens().GetItemCount(), P::kSirenRows);
    EXPECT_EQ(sirens().GetColumnHeading(1), "Siren ID");
    EXPECT_EQ(sirens().GetItemText(3, 0), "03");
    EXPECT_EQ(page.GetDlgItemText(P::kTitle), "Wireless sensors");
    EXPECT_EQ(page.ComboGetCount(P::kComboPirArmMode), 3);
    EXPECT_EQ(page.ComboGetLBText(P::kComboDisarmMode, 2), "Disarm by any means");
    EXPECT_EQ(page.ComboGetCurSel(P::kComboDisarmMode), -1);
    EXPECT_FALSE(page.GetDlgItem(P::kBtnEraseKey)->isVisibleTo(&page));
}

// Cases run in order on one page. Some values are turned into words: alarm output 7 shows "None",
// switch state 1 and 2 show "Triggered" and "Normal" and 5 shows "---", and battery low 1 and 0
// show "Low" and "OK". Other values are shown as sent.
TEST_F(RfZonePage, RecordsFillTheirRowsAndOddIndexesChangeNothing)
{
    struct Case {
        const char* line;
        int row;
        int column;
        const char* shown;
    };
    const Case cases[] = {
        { "$RF_UUID3 0A1B2C3D", 3, 1, "0A1B2C3D" },
        { "$RF_CODE3 01AB", 3, 2, "01AB" },
        { "$RF_TYPE3 PIR", 3, 3, "PIR" },
        { "$RF_OCTYPE3 1", 3, 17, "1" },
        { "$RF_ALARMOC1 7", 1, 11, "None" },
        { "$RF_ALARMOC1 2", 1, 11, "2" },
        { "$RF_NAME4,Back door", 4, 12, "Back door" },
        { "$RF_SMS_MASK4 0000ffff", 4, 13, "0000ffff" },
        { "$RF_RING_MASK4 00000005", 4, 14, "00000005" },
        { "$RF_GROUPID4 7", 4, 15, "7" },
        { "$RF_BATTERYVOL0 3.1", 0, 20, "3.1" },
        { "$RF_SWITCHSTATE0 1", 0, 21, "Triggered" },
        { "$RF_SWITCHSTATE0 2", 0, 21, "Normal" },
        { "$RF_SWITCHSTATE0 5", 0, 21, "---" },
        { "$RF_LIVED0 1", 0, 22, "1" },
        { "$RF_BATTERYLOW0 1", 0, 23, "Low" },
        { "$RF_BATTERYLOW0 0", 0, 23, "OK" },
        { "$RF_TAMPERSTATE0 1", 0, 24, "Triggered" },
        { "$RF_TRIGGERS0 12", 0, 25, "12" },
        { "$RF_POWERUPED0 3", 0, 26, "3" },
        { "$RF_LASTHEARTTIME31,2026-12-01 08:00:00", 31, 27, "2026-12-01 08:00:00" },
        { "$RF_LASTRECVTIME31,2026-12-02 09:00:00", 31, 28, "2026-12-02 09:00:00" },
        { "$RF_OFFLINETIMER31,600", 31, 29, "600" },
        // ignored: a blank before the index, a blank instead of the name's comma, an
        // index past the table, a long one, no digits at all
        { "$RF_UUID 5 11112222", 5, 1, "" },
        { "$RF_NAME6 Back door", 6, 12, "" },
        { "$RF_TYPE32 PIR", 31, 3, "" },
        { "$RF_TYPE99999999999999 PIR", 31, 3, "" },
        { "$RF_TYPEx PIR", 0, 3, "" },
        { "$RF_TYPE", 0, 3, "" },
        // a short value is an empty cell
        { "$RF_TYPE2", 2, 3, "" },
        { "$RF_OFFLINETIMER2", 2, 29, "" },
    };
    // Each line is checked only in its own cell. The ignored forms must leave that cell empty.
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        EXPECT_EQ(cell(c.row, c.column), QString::fromUtf8(c.shown)) << c.line;
    }
    // The row count stays fixed and parsing sends nothing, whatever the lines hold.
    EXPECT_EQ(sensors().GetItemCount(), P::kSensorRows);
    EXPECT_TRUE(link.sent.isEmpty());
}

// An identifier marks its row as a sensor with the sensor image. Each identifier in gone clears
// the cell, the image and the row type, whatever its letter case.
TEST_F(RfZonePage, IdentifiersCodesAndStatesSetTheRowTypeAndImage)
{
    feed({ "$RF_UUID5 1A2B3C4D" });
    EXPECT_EQ(sensors().GetItemImage(5), P::kImageSensor);
    EXPECT_EQ(sensors().GetItemData(5), quintptr(P::kRowSensor));
    for (const char* gone : { "$RF_UUID5 00000000", "$RF_UUID5 FFFFFFFF", "$RF_UUID5 ffffffff" }) {
        feed({ "$RF_UUID5 1A2B3C4D", gone });
        EXPECT_EQ(cell(5, 1), "") << gone;
        EXPECT_EQ(sensors().GetItemImage(5), -1) << gone;
        EXPECT_EQ(sensors().GetItemData(5), quintptr(P::kRowEmpty)) << gone;
    }
    feed({ "$RF_UUID5 1A2B" }); // a short identifier reads as if padded: 1A2B0000
    EXPECT_EQ(cell(5, 1), "1A2B");

    // A code starting with 40 marks a controller, while one starting with 41 only changes the
    // image. Once a row is a controller it keeps that type.
    feed({ "$RF_CODE7 40A1B2" });
    EXPECT_EQ(sensors().GetItemImage(7), P::kImageController);
    EXPECT_EQ(sensors().GetItemData(7), quintptr(P::kRowController));
    feed({ "$RF_CODE7 41A1B2" });
    EXPECT_EQ(sensors().GetItemImage(7), P::kImageSensor);
    EXPECT_EQ(sensors().GetItemData(7), quintptr(P::kRowController)) << "the type stays";

    // State 1 shows the alarm image, 2 the weak image and 0 the plain sensor image. Every other
    // value, 3, 7 and -1 alike, falls through to the lost image.
    const std::pair<const char*, int> states[]
        = { { "$RF_SENSORSTATE7 1", P::kImageAlarm }, { "$RF_SENSORSTATE7 2", P::kImageWeak },
              { "$RF_SENSORSTATE7 3", P::kImageLost }, { "$RF_SENSORSTATE7 7", P::kImageLost },
              { "$RF_SENSORSTATE7 -1", P::kImageLost }, { "$RF_SENSORSTATE7 0", P::kImageSensor } };
    for (auto [line, image] : states) {
        page.ParseLine(line);
        EXPECT_EQ(sensors().GetItemImage(7), image) << line;
    }
}

TEST_F(RfZonePage, TheFlagBitsGoToTheirColumns)
{
    // The ten flag columns are read from row 2 in this order. Each case's string is one character
    // per column.
    const int columns[] = { 4, 5, 6, 7, 8, 9, 10, 16, 18, 19 };
    struct Case {
        const char* line;
        const char* flags; // of columns 4, 5, 6, 7, 8, 9, 10, 16, 18, 19
    };
    // Mask 411 turns on columns 4, 5 and 19, and the 0x40 bit on its own turns on column 9.
    const Case cases[] = {
        { "$RF_FLAG2 00000411", "OOXXXXXXXO" }, { "$RF_FLAG2 000007FF", "OOOOOOOOOO" },
        { "$RF_FLAG2 FFFFF820", "XXXXXXXXXX" }, // bit 0x20 and the bits above 0x400 are ignored
        { "$RF_FLAG2 00000040", "XXXXXOXXXX" }, // the interlock alone
        { "$RF_FLAG2 0000004", "XXXXXOXXXX" }, // short: the low half "004" reads as if padded, 0040
        { "$RF_FLAG2 2", "XXXXXXXXXX" }, // short: 20000000
        { "$RF_FLAG2", "XXXXXXXXXX" }, // no index: ignored
    };
    for (const Case& c : cases) {
        page.ParseLine(c.line);
        QString shown;
        for (int col : columns)
            shown += cell(2, col);
        EXPECT_EQ(shown, QString::fromLatin1(c.flags)) << c.line;
    }
}

// Each of the three parser groups checks its own keys, so one line can set a sensor type and also
// pass through the other two groups.
TEST_F(RfZonePage, TheThreeGroupsAreTestedOneAfterTheOther)
{
    // one key of each group in the same line: each group acts
    page.ParseLine("$RF_TYPE1 PIR $RF_LIVED1 $RF_SIRENVOL1 2");
    EXPECT_EQ(cell(1, 3), "PIR");
    // the live key's value is read at its own offset from the line's start
    EXPECT_EQ(cell(1, 22), "");
    EXPECT_EQ(sirens().GetItemText(1, 2), "");
    // inside a group the first key in table order wins, its value read at its own
    // offset from the start of the line: here the type's index and value
    page.ParseLine("$RF_TYPE3 A $RF_UUID3 11223344");
    // Both keys are eight characters long, so reading at the identifier key's offset lands on "3
    // A". That gives index 3 and value "A", and the row turns into a sensor as an identifier would
    // make it.
    EXPECT_EQ(cell(3, P::kColUuid), "A");
    EXPECT_EQ(cell(3, P::kColType), "");
    EXPECT_EQ(sensors().GetItemData(3), quintptr(P::kRowSensor));
}

// A siren identifier sets the siren image, and a later identifier with an all-zero value clears
// both the text and the image.
TEST_F(RfZonePage, SirenRecordsAndReceivedAccessoriesSelectTheirRow)
{
    feed({ "$RF_SIRENUUID2 99AA0011", "$RF_SIRENVOL2 1", "$RF_SIRENVOL9 1", "$RF_SIRENUUID4 12345678" });
    EXPECT_EQ(sirens().GetItemText(2, 1), "99AA0011");
    EXPECT_EQ(sirens().GetItemImage(2), P::kImageSiren);
    EXPECT_EQ(sirens().GetItemText(2, 2), "1");
    feed({ "$RF_SIRENUUID2 00000000" });
    EXPECT_EQ(sirens().GetItemText(2, 1), "");
    EXPECT_EQ(sirens().GetItemImage(2), -1);

    feed({ "$RF_UUID4 0A1B2C3D", "$RF_UUID9 0A1B2C3D", "$RF_SIRENUUID3 99AA0011" });
    // The received identifier is matched against the sensor identifiers. The first row holding it,
    // row 4 rather than row 9, is selected, and index 77 plays no part in the match.
    page.ParseLine("$RF_RECVSENSOR77 0A1B2C3D"); // the index must be digits, nothing more
    EXPECT_EQ(sensors().GetFirstSelectedItem(), 4);
    page.ParseLine("$RF_RECVSENSOR0 0a1b2c3d"); // case matters: nothing changes
    EXPECT_EQ(sensors().GetFirstSelectedItem(), 4);
    page.ParseLine("$RF_RECVSENSORx 0A1B2C3D");
    // A received siren identifier selects the siren row holding it, here row 3.
    page.ParseLine("$RF_RECVSIREN0 99AA0011");
    EXPECT_EQ(sirens().GetFirstSelectedItem(), 3);
}

namespace
{

// Fills a sensor editor as a user would, then presses OK.
std::function<void(CDialog&)> pressOk(std::function<void(CDialog&)> edit = {})
{
    return [edit](CDialog& dialog) {
        if (edit)
            edit(dialog);
        dialog.OnOK();
    };
}

} // namespace

// The editor is the sensor dialog, titled with the row's name. Checking the call box changes one
// setting, and the whole row block is compared with the golden file. No transaction may be left
// open afterwards.
TEST_F(RfZonePage, ASensorRowSaveSendsTheWholeBlock)
{
    feed({ "$RF_UUID3 1A2B3C4D", "$RF_FLAG3 00000411", "$RF_ALARMOC3 2", "$RF_OCTYPE3 1", "$RF_NAME3,Hall",
        "$RF_SMS_MASK3 00000005", "$RF_RING_MASK3 " });
    sensors().SelectItem(3);
    QString title;
    prompts.queueModal(pressOk([&](CDialog& dialog) {
        title = dialog.windowTitle();
        dialog.CheckDlgButton(CRFZoneDlg::kChkCall, 1);
    }));
    page.OnEditRow();
    EXPECT_EQ(title, "Hall");
    EXPECT_EQ(prompts.callsOf(ScriptedPrompts::Kind::Modal).value(0).dialogClass, "CRFZoneDlg");
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageRfZone/sensor-row.txt"));
    EXPECT_FALSE(link.InTransaction());
}

// With the UCS setting on, a name arrives as hex code units of four digits each, so "004B0065"
// shows as "Ke". A row whose code marks it a controller opens the controller dialog instead of the
// sensor editor.
TEST_F(RfZonePage, AControllerRowSaveSendsItsThreeSettings)
{
    g_bUcsCharset = true;
    feed({ "$RF_CODE1 40A1B2", "$RF_FLAG1 00000110", "$RF_NAME1,004B0065\r" });
    EXPECT_EQ(cell(1, 12), "Ke");
    sensors().SelectItem(1);
    prompts.queueModal(pressOk([](CDialog& dialog) {
        // The enable and always-sound boxes are set from the row's parsed flag value.
        EXPECT_EQ(dialog.IsDlgButtonChecked(CRFControllerDlg::kChkEnable), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(CRFControllerDlg::kChkAlwaysSound), 1);
        dialog.SetDlgItemText(CRFControllerDlg::kEditName, "Fob\r\nA");
    }));
    page.OnEditRow();
    EXPECT_EQ(prompts.callsOf(ScriptedPrompts::Kind::Modal).value(0).dialogClass, "CRFControllerDlg");
    EXPECT_TRUE(
        testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageRfZone/controller-row.txt"));
}

// The typed line break is removed from the name. "%RST" therefore stays part of the single name
// line for row 00 and does not start a line of its own.
TEST_F(RfZonePage, APlainNameLosesItsTypedLineBreaks)
{
    sensors().SelectItem(0);
    prompts.queueModal(pressOk([](CDialog& dialog) { dialog.SetDlgItemText(CRFZoneDlg::kEditName, "Hall\r\n%RST"); }));
    page.OnEditRow();
    EXPECT_THAT(link.sent, ::testing::Contains(QByteArray("%W00Hall%RST\r\n")));
}

// With no row selected, none of the six actions opens a dialog. With rows selected, Cancel closes
// both editors and nothing is logged.
TEST_F(RfZonePage, CancelOrNoRowSendsNothing)
{
    page.OnEditRow(); // no row selected
    page.OnEditSiren();
    page.OnDeleteSensor();
    page.OnDeleteSiren();
    page.OnSirenOn();
    page.OnSirenOff();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 0);
    sensors().SelectItem(2);
    sirens().SelectItem(1);
    prompts.queueModal(IDCANCEL);
    prompts.queueModal(IDCANCEL);
    page.OnEditRow();
    page.OnEditSiren();
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Modal), 2);
    EXPECT_TRUE(link.log.isEmpty());
}

// After a descending sort by name, the top row on screen is the entry named Zeta.
// GetFirstSelectedItem still returns its model row, 7, so every line of the edit carries index 7
// and the name line carries "07".
TEST_F(RfZonePage, AfterASortAnEditStillSendsTheDeviceIndex)
{
    feed({ "$RF_NAME2,Alpha", "$RF_NAME7,Zeta", "$RF_NAME9,Mid" });
    auto& list = *page.m_listSensors;
    list.SortColumn(P::kColName, false);
    const int shownFirst = list.verticalHeader()->logicalIndex(0);
    ASSERT_EQ(cell(shownFirst, P::kColName), "Zeta");
    // the user picks the top row on screen
    list.SelectItem(shownFirst);
    ASSERT_EQ(list.GetFirstSelectedItem(), 7);
    prompts.queueModal(pressOk());
    page.OnEditRow();
    EXPECT_EQ(link.sent.value(1), "%WSENSOREN7,0\r");
    EXPECT_EQ(link.sent.value(15), "%W07Zeta\r\n");
    // answers for entry 7 still land in its own row
    page.ParseLine("$RF_TYPE7 PIR");
    EXPECT_EQ(cell(7, P::kColType), "PIR");
}

// The siren editor opens on the parsed volume 2 and sends the new volume with a wait. Delete, on
// and off are logged as plain writes. The sensor delete is written, then followed by a sent sensor
// dump.
TEST_F(RfZonePage, SirenVolumeAndTheDirectCommands)
{
    feed({ "$RF_SIRENVOL1 2" });
    sirens().SelectItem(1);
    int shown = -2;
    prompts.queueModal([&](CDialog& dialog) {
        shown = dialog.ComboGetCurSel(CRfSirenDlg::kComboVolume);
        dialog.ComboSetCurSel(CRfSirenDlg::kComboVolume, 0);
        dialog.OnOK();
    });
    page.OnEditSiren();
    EXPECT_EQ(shown, 2);
    page.OnDeleteSiren();
    page.OnSirenOn();
    page.OnSirenOff();
    sensors().SelectItem(6);
    page.OnDeleteSensor();
    EXPECT_EQ(link.takeLog(),
        QStringList({ "send 3000 %SETSIRENVOL1,0\\r", "write %ESIREN1\\r", "write %WSIRENACT1,1\\r",
            "write %WSIRENACT1,0\\r", "write %EKEY6\\r", "send 2000 %WSENSOR_DUMP\\r" }));
}

// The sensor row menu carries delete, reload and edit. The siren row menu has four items, ending
// with siren off.
TEST_F(RfZonePage, TheMenusPostTheirCommands)
{
    ASSERT_EQ(page.m_sensorRows->menuItems().size(), 3);
    EXPECT_EQ(page.m_sensorRows->menuItems()[0].command, P::kCmdDeleteSensor);
    EXPECT_EQ(page.m_sensorRows->menuItems()[1].command, P::kBtnReload);
    EXPECT_EQ(page.m_sensorRows->menuItems()[2].caption, "Edit");
    ASSERT_EQ(page.m_sirenRows->menuItems().size(), 4);
    EXPECT_EQ(page.m_sirenRows->menuItems()[3].command, P::kCmdSirenOff);
    EXPECT_EQ(page.m_sirenRows->menuItems()[2].caption, "Siren on");
}

// The shown-hint flags are static and would carry over from earlier tests, so they are cleared
// first. Every learn command is still sent, but each hint appears only on its first use, even
// though the device never answers.
TEST_F(RfZonePage, EachLearningHintShowsOncePerRun)
{
    P::s_bLearnSensorHintShown = false;
    P::s_bLearnSirenHintShown = false;
    link.answer = [](QByteArrayView) { return AckResult::NoAnswer; }; // shown even when the device did not answer
    for (int i = 0; i < 2; ++i) {
        page.OnLearnSensor();
        page.OnLearnSiren();
    }
    EXPECT_EQ(link.takeLog(),
        QStringList({ "send 2000 %LKEY\\r", "send 2000 %LSIREN\\r", "send 2000 %LKEY\\r", "send 2000 %LSIREN\\r" }));
    const auto messages = prompts.callsOf(ScriptedPrompts::Kind::Message);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].text.contains("sensor"));
    EXPECT_TRUE(messages[1].text.contains("siren"));
    EXPECT_EQ(messages[0].icon, Prompts::Icon::Information);
}

TEST_F(RfZonePage, TheOptionFlagsAndKeys)
{
    const int boxes[] = { P::kChkOfflineSms, P::kChkRfSms, P::kChkRfSound, P::kChkRfPost, P::kChkArmFailSms,
        P::kChkPirArm, P::kChkDisarmTimer };
    // Joins the seven boxes as '1' or '0' in the order of boxes, so one string compares the whole
    // flag state.
    const auto flags = [&] {
        QString out;
        for (int id : boxes)
            out += checked(id) ? '1' : '0';
        return out;
    };
    page.ParseLine("$RF_RFFLAG 00000184");
    EXPECT_EQ(flags(), "1000011");
    page.ParseLine("$RF_RFFLAG 14");
    EXPECT_EQ(flags(), "1010000");
    page.ParseLine("$RF_RFFLAG FF"); // two characters never reach the disarm timer
    EXPECT_EQ(flags(), "1111110");
    page.ParseLine("$RF_RFFLAG ");
    EXPECT_EQ(flags(), "0000000");

    feed({ "$RF_SMSAS 60", "$RF_PIRARMTO 10", "$RF_DISARMTO 30", "$RF_OCPULSE 5", "$RF_BATTSMSTO 24",
        "$RF_PIRARMMODE 2", "$RF_DISARMMODE 1" });
    EXPECT_EQ(page.GetDlgItemText(P::kEditSmsAs), "60");
    EXPECT_EQ(page.GetDlgItemText(P::kEditPirArmTo), "10");
    EXPECT_EQ(page.GetDlgItemText(P::kEditDisarmTo), "30");
    EXPECT_EQ(page.GetDlgItemText(P::kEditOcPulse), "5");
    EXPECT_EQ(page.GetDlgItemText(P::kEditBattSms), "24");
    EXPECT_EQ(page.ComboGetCurSel(P::kComboPirArmMode), 2);
    EXPECT_EQ(page.ComboGetCurSel(P::kComboDisarmMode), 1);
    // Arm mode 5 has no item among the three entries, so nothing is selected. A blank disarm mode
    // selects item 0.
    feed({ "$RF_PIRARMMODE 5", "$RF_DISARMMODE " });
    EXPECT_EQ(page.ComboGetCurSel(P::kComboPirArmMode), -1);
    EXPECT_EQ(page.ComboGetCurSel(P::kComboDisarmMode), 0);
    // an option key ends group 1: the sensor key after it is not read
    page.ParseLine("$RF_SMSAS 9 $RF_TYPE0 X");
    EXPECT_EQ(cell(0, 3), "");
}

// The option block and its reload are compared with the golden file. The edit box is blank after
// the reload while the disarm mode keeps 2. The host alarm is a single write.
TEST_F(RfZonePage, SaveSendsTheOptionBlockThenReloads)
{
    feed({ "$RF_RFFLAG 000001A4", "$RF_SMSAS 60", "$RF_PIRARMMODE 5", "$RF_DISARMMODE 2" });
    page.CheckDlgButton(P::kChkRemoteArmSms, 1);
    page.OnSave();
    EXPECT_TRUE(testkit::matchesGolden(link.takeLog().join('\n').toUtf8() + '\n', "pages/CPageRfZone/save.txt"));
    EXPECT_EQ(page.ComboGetCurSel(P::kComboDisarmMode), 2) << "the disarm mode survives a reload";
    EXPECT_EQ(page.GetDlgItemText(P::kEditSmsAs), "");
    page.OnSendHostAlarm();
    EXPECT_EQ(link.takeLog(), QStringList { "write %SENDHOSTALARMRF\\r" });
}

// The script golden file holds the title and the option lines built from the parsed values.
// Nothing is sent.
TEST_F(RfZonePage, ScriptBlockIsTheTitleAndSeventeenLines)
{
    feed({ "$RF_RFFLAG 00000008", "$RF_SMSAS 60", "$RF_OCPULSE 5", "$RF_PIRARMMODE 1" });
    EXPECT_TRUE(testkit::matchesGolden(pagetest::scriptOf(page), "pages/CPageRfZone/script.txt"));
    EXPECT_TRUE(link.sent.isEmpty());
}

// ResetControls empties every sensor cell after the label. It keeps the row image and row type,
// the siren volume and the disarm mode, but clears the siren identifier, the boxes and the arm
// mode selection.
TEST_F(RfZonePage, ResetBlanksCellsButKeepsLabelsTypesAndVolumes)
{
    feed({ "$RF_UUID3 1A2B3C4D", "$RF_CODE4 40A1", "$RF_LIVED3 1", "$RF_SIRENUUID0 99AA0011", "$RF_SIRENVOL0 2",
        "$RF_RFFLAG 000001FC", "$RF_DISARMMODE 1", "$RF_PIRARMMODE 1" });
    page.CheckDlgButton(P::kChkTimerArmSms, 1);
    page.ResetControls();
    for (int c = 1; c < P::kSensorColumns; ++c)
        EXPECT_EQ(cell(3, c), "") << c;
    EXPECT_EQ(cell(3, 0), "03");
    EXPECT_EQ(sensors().GetItemImage(3), P::kImageSensor);
    EXPECT_EQ(sensors().GetItemData(4), quintptr(P::kRowController));
    EXPECT_EQ(sirens().GetItemText(0, 1), "");
    EXPECT_EQ(sirens().GetItemText(0, 2), "2");
    EXPECT_FALSE(checked(P::kChkTimerArmSms));
    EXPECT_FALSE(checked(P::kChkDisarmTimer));
    EXPECT_EQ(page.ComboGetCurSel(P::kComboPirArmMode), -1);
    EXPECT_EQ(page.ComboGetCurSel(P::kComboDisarmMode), 1);
    EXPECT_TRUE(link.log.isEmpty());
}

// The sensor editor and its phone grids.
namespace
{

// A sensor editor built directly, without the page. cells() joins row 0 of the given phone grid
// over its phone columns.
struct ZoneDialog : ::testing::Test {
    QString cells(int id)
    {
        auto* grid = dlg.GetDlgItemAs<CXListCtrl>(id);
        QString out;
        for (int c = 1; c <= CRFZoneDlg::kPhoneCount; ++c)
            out += grid->GetItemText(0, c);
        return out;
    }
    QWidget host;
    CRFZoneDlg dlg { &host };
};

} // namespace

// Each case builds a fresh editor and sets both masks before CreateChild, which fills the grids.
// The shown text is stored upper-cased. OnOK turns the grid back into a number, keeping only the
// ten phone bits, 0x3FF at most.
TEST_F(ZoneDialog, TheMaskGridsRoundTrip)
{
    struct Case {
        const char* mask;
        const char* shown;
        quint32 after;
    };
    const Case cases[] = {
        { "", "OOOOOOOOOO", 0x3FF }, // empty: every phone
        { "0000ffff", "OOOOOOOOOO", 0x3FF }, // lower case, bits above 9 dropped
        { "00000005", "OXOXXXXXXX", 0x005 },
        { "FFFFFC00", "XXXXXXXXXX", 0x000 },
        { "0201", "XXXXXXXXXX", 0x000 }, // short: read as if padded with zeros, 02010000
        { "zz", "XXXXXXXXXX", 0x000 },
    };
    // The six cases: 00000005 marks phones 0 and 2; FFFFFC00 has none of the low ten bits set, so
    // it reads as 0; "zz" has no hex digit and also reads as 0.
    for (const Case& c : cases) {
        CRFZoneDlg zone(&host);
        zone.m_strSmsMask = QString::fromLatin1(c.mask);
        zone.m_strRingMask = QString::fromLatin1(c.mask);
        zone.CreateChild(&host);
        auto* grid = zone.GetDlgItemAs<CXListCtrl>(CRFZoneDlg::kListSms);
        QString shown;
        for (int col = 1; col <= CRFZoneDlg::kPhoneCount; ++col)
            shown += grid->GetItemText(0, col);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.mask;
        EXPECT_EQ(zone.m_strSmsMask, QString::fromLatin1(c.mask).toUpper());
        zone.OnOK();
        EXPECT_EQ(zone.m_dwSmsMask, c.after) << c.mask;
        EXPECT_EQ(zone.m_dwRingMask, c.after) << c.mask;
    }
}

// Mask 1 marks phone Cs0. Clicking column 3 turns on Cs2 and clicking column 1 turns off Cs0, so
// OnOK stores 0x004.
TEST_F(ZoneDialog, AClickedCellChangesTheMaskAndTheHeadingsNameThePhones)
{
    dlg.m_strRingMask = "00000001";
    dlg.CreateChild(&host);
    auto* grid = dlg.GetDlgItemAs<CXListCtrl>(CRFZoneDlg::kListRing);
    EXPECT_EQ(grid->GetColumnHeading(1), "Cs0");
    EXPECT_EQ(grid->GetColumnHeading(10), "Cs9");
    EXPECT_EQ(grid->GetColumnHeading(0), "Call");
    grid->OnClick(0, 3);
    grid->OnClick(0, 1);
    EXPECT_EQ(cells(CRFZoneDlg::kListRing), "XXOXXXXXXX");
    dlg.OnOK();
    EXPECT_EQ(dlg.m_dwRingMask, 0x004u);
}

// An alarm output of 7, like -1, has no combo item and opens on item 4, "None". Type 3 opens
// unselected. OnOK writes back what the combos show.
TEST_F(ZoneDialog, OutputsTypesAndTheExclusiveBoxes)
{
    struct Case {
        int output;
        int type;
        int shownOutput;
        int shownType;
    };
    const Case cases[] = { { 7, 3, 4, -1 }, { -1, -1, 4, -1 }, { 2, 1, 2, 1 }, { 4, 0, 4, 0 } };
    for (const Case& c : cases) {
        CRFZoneDlg zone(&host);
        zone.m_nAlarmOutput = c.output;
        zone.m_nOutputType = c.type;
        zone.CreateChild(&host);
        EXPECT_EQ(zone.ComboGetCurSel(CRFZoneDlg::kComboAlarmOutput), c.shownOutput) << c.output;
        EXPECT_EQ(zone.ComboGetCurSel(CRFZoneDlg::kComboOutputType), c.shownType) << c.type;
        zone.OnOK();
        EXPECT_EQ(zone.m_nAlarmOutput, c.shownOutput);
        EXPECT_EQ(zone.m_nOutputType, c.shownType);
    }
    dlg.CreateChild(&host);
    EXPECT_EQ(dlg.ComboGetLBText(CRFZoneDlg::kComboAlarmOutput, 0), "Output0");
    EXPECT_EQ(dlg.ComboGetLBText(CRFZoneDlg::kComboAlarmOutput, 4), "None");
    EXPECT_EQ(dlg.ComboGetLBText(CRFZoneDlg::kComboOutputType, 2), "Off");
    // The urgent and home boxes exclude each other. Checking one clears the other, and clicking a
    // checked box clears it, leaving both off.
    auto* urgent = dlg.GetDlgItemAs<QAbstractButton>(CRFZoneDlg::kChkUrgent);
    auto* home = dlg.GetDlgItemAs<QAbstractButton>(CRFZoneDlg::kChkHome);
    home->click();
    urgent->click();
    EXPECT_TRUE(urgent->isChecked());
    EXPECT_FALSE(home->isChecked());
    home->click();
    EXPECT_TRUE(home->isChecked());
    EXPECT_FALSE(urgent->isChecked());
    home->click();
    EXPECT_FALSE(home->isChecked());
    EXPECT_FALSE(urgent->isChecked());
}

namespace
{

// Runs the wireless zones page in the main window against the simulated device. SetUp waits only
// for the page to exist, so the test starts its own reload.
class RfZoneOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageRfZone>(PageId::RfZone);
        startOnSim([this] {
            m_page = static_cast<CPageRfZone*>(m_dlg->Pages().Dialog(PageId::RfZone));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageRfZone* m_page = nullptr;
};

} // namespace

TEST_F(RfZoneOnSim, AReloadFillsThePageAndAnOptionSaveRoundTrips)
{
    // The siren identifier is the condition waited for before the sensor rows, the option edits
    // and the boxes are checked.
    m_page->Reload();
    ASSERT_TRUE(pagetest::pumpUntil([&] { return m_page->m_listSirens->GetItemText(0, 1) == "99AA0011"; }));
    auto& list = *m_page->m_listSensors;
    EXPECT_EQ(list.GetItemText(0, P::kColName), "Hall door");
    EXPECT_EQ(list.GetItemText(0, P::kColAlarmOutput), "2");
    EXPECT_EQ(list.GetItemText(2, P::kColAlarmOutput), "None");
    EXPECT_EQ(list.GetItemText(0, P::kColLastRecv), "2026-12-01 08:00:00");
    EXPECT_EQ(list.GetItemData(1), quintptr(P::kRowController));
    EXPECT_EQ(list.GetItemImage(1), P::kImageController);
    EXPECT_EQ(m_page->GetDlgItemText(P::kEditBattSms), "24");
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDisarmTimer), 1);
    // the three boxes the receive path sets itself
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkRemoteArmSms), 1);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkPirArmSms), 1);

    heard();
    m_page->SetDlgItemText(P::kEditBattSms, "12");
    m_page->ComboSetCurSel(P::kComboPirArmMode, 0);
    // option flags are bits of one line: offline message (4) on, disarm timer (100) off
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkOfflineSms), 1);
    m_page->CheckDlgButton(P::kChkOfflineSms, 0);
    m_page->CheckDlgButton(P::kChkDisarmTimer, 0);
    // The save block is 20 lines from start to commit, ending with the sensor dump request. After
    // the reload the page shows the edited values, and the device stores the flag line with the
    // two cleared bits removed.
    m_page->OnSave();
    ASSERT_TRUE(hears("%WSENSOR_DUMP"));
    const QList<QByteArray> lines = heard();
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines.first(), "%STARTCMD");
    EXPECT_EQ(lines[18], "%COMMITCMD");
    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_page->GetDlgItemText(P::kEditBattSms) == "12"; }));
    EXPECT_EQ(m_page->ComboGetCurSel(P::kComboPirArmMode), 0);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkOfflineSms), 0);
    EXPECT_EQ(m_page->IsDlgButtonChecked(P::kChkDisarmTimer), 0);
    EXPECT_EQ(m_device->storedLine("$RF_RFFLAG"), "$RF_RFFLAG 000000A0");
}
