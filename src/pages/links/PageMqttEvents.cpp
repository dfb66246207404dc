/*
 * Runs the MQTT remote-command page: a six-row colour list of the device's entries, filled one row
 * at a time from the device's $M2MD_MQTTCMD lines. A double click opens the edit dialog, and the
 * row menu deletes. Each sends one %MQTT_REMOTECMD line for the chosen row and then calls Reload.
 * Reload blanks the value columns and asks for the M2M and system dumps. The script export writes
 * all six rows from the list's cells as they stand.
 */
#include "pages/links/PageMqttEvents.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/ListBody.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "pages/links/MqttInterLockDlg.h"
#include "ui/ColorListCtrl.h"

#include <QToolButton>

namespace
{

using P = CPageMqttEvents;

constexpr const char* kSection = "PageMQTT";
// The navigation item's picture.
constexpr int kNavImage = 10;

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "PAGE_MQTT_CMD", .section = "TABS" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

// There are seven columns: the row label and the six entry values, in the order of the Column
// enum.
constexpr kit::Column kColumns[] = {
    { "LIST0", 60 },
    { "LIST1", 80 },
    { "LIST2", 180 },
    { "LIST3", 280 },
    { "LIST4", 80 },
    { "LIST5", 80 },
    { "LIST6", 80 },
};
constexpr int kImages[] = { P::kIconCommand };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .columns = kColumns,
    .rows = P::kCommandCount,
    .rowLabel = "No.%d",
    .images = kImages,
    .rowImage = 0,
    .headingTips = true,
    .stripes = true,
    .singleSelection = false,
};

// The entry's six values behind its digit and one separator; the row is the digit.
constexpr const char* kKey = "$M2MD_MQTTCMD";
// The key is 13 bytes long, so byte 13 is the digit right after it. The values start at byte 15,
// past that digit and one separator byte.
constexpr int kRowByte = 13;
// Field i lands in column i + 1. The row comes from the digit and not from a field, which is why
// indexField is -1.
constexpr kit::FieldCell kCells[] = {
    { 0, P::kColField1 },
    { 1, P::kColField2 },
    { 2, P::kColField3 },
    { 3, P::kColEvent },
    { 4, P::kColFixed },
    { 5, P::kColServer },
};
constexpr kit::Record kRecord {
    .key = kKey, .at = 15, .fields = 6, .indexField = -1, .valueSize = 32, .cells = kCells
};

// The fixed field of every entry the page sends.
constexpr int kFixedField = 255;

} // namespace

CPageMqttEvents::CPageMqttEvents()
    : m_sender(*this, 2000)
{
    kit::PageFrame frame(*this, kGroup, kIconCommand, { kBtnReload });
    frame.setPicture(kit::navigationPicture(kNavImage, kIconCommand));
    kit::createControls(*this, frame.body(), kControls);
    frame.placeButtons();
    // The button is fetched after createControls, which is what creates it.
    m_btnReload = GetDlgItemAs<QToolButton>(kBtnReload);
    m_listCommands = RegisterControl(kList, new CColorListctrl(frame.body()));
    // Several rows may be selected; the handlers act on the first.
    m_listCommands->SetSingleSelection(false);

    kit::layOutListBody(frame.body(), m_listCommands);

    m_rows = new kit::RowCommands(*this, *m_listCommands, 0, false);
    connect(m_listCommands, &CListCtrl::listDoubleClicked, this, &CPageMqttEvents::OnListDblClk);
    connect(m_listCommands, &CListCtrl::listRightClicked, this, &CPageMqttEvents::OnListRClick);
    MapCommand(pagectl::kRowEdit, &CPageMqttEvents::OnEditCommand);
    MapCommand(pagectl::kRowDelete, &CPageMqttEvents::OnDeleteCommand);
    MapCommand(kBtnReload, &CPageMqttEvents::Reload);
}

bool CPageMqttEvents::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_listCommands, m_ini, kTable);
    // This is copied after buildTable, so it holds the images the table has just been given.
    m_imlCommands = m_listCommands->GetImageList();
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    // This must follow loadCaptions, because the list's accessible name is the group caption that
    // call has just loaded.
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });

    // Six rows that never change: the list is as tall and as wide as they are.
    kit::fitListToRows(*m_listCommands);
    return true;
}

void CPageMqttEvents::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    if (!view.has(kKey))
        return;
    // The digit after the key picks the row. Any byte outside '0' to '5' drops the whole line, so
    // the table only ever changes at the row the device reports.
    const int row = view.at(kRowByte) - '0';
    if (row < 0 || row >= kCommandCount)
        return;
    // A field missing from a short record reads as an empty array through value() instead of going
    // out of range.
    const QList<QByteArray> fields = kit::splitRecord(view.from(kRecord.at), kRecord);
    for (const kit::FieldCell& cell : kRecord.cells)
        kit::setCell(*m_listCommands, row, cell.column, wire::decode(fields.value(cell.field)));
}

void CPageMqttEvents::Reload()
{
    // The six value columns are blanked and the label column is kept before the dumps are
    // requested.
    kit::blank(*m_listCommands, kColField1, kColServer);
    SendLine(0, wire::format("%%DUMP_M2M\r%%DUMP_SYS\r"), nullptr, 2000);
}

AckResult CPageMqttEvents::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    return m_sender.SendLine(toFile, line, file, waitRounds);
}

QByteArray CPageMqttEvents::CommandLine(
    int row, const QString& f1, const QString& f2, const QString& f3, int event, int server)
{
    // The fixed column is never read back; every line carries 255. For example, row 2 with a, b,
    // c, event 1 and server 0 gives %MQTT_REMOTECMD2=a,b,c,1,255,0\r.
    return wire::format("%%MQTT_REMOTECMD%d=%s,%s,%s,%d,%d,%d\r", row, f1, f2, f3, event, kFixedField, server);
}

void CPageMqttEvents::OnListDblClk()
{
    PostCommand(pagectl::kRowEdit);
}

void CPageMqttEvents::OnListRClick(const QPoint& globalPos)
{
    // Shown with or without a selected row; the delete then decides.
    m_rows->openMenu(globalPos);
}

void CPageMqttEvents::OnEditCommand()
{
    // A cancelled dialog sends nothing and does not reload.
    m_rows->withRow(m_sender, kCommandCount, [this](int r) {
        CMqttInterLockDlg dlg(this);
        dlg.m_strField1 = m_listCommands->GetItemText(r, kColField1);
        dlg.m_strField2 = m_listCommands->GetItemText(r, kColField2);
        dlg.m_strField3 = m_listCommands->GetItemText(r, kColField3);
        // Event and server are numbers in the dialog, so their cells are converted; the three
        // texts go in as shown.
        dlg.m_nEvent = kit::cellNumber(m_listCommands->GetItemText(r, kColEvent));
        dlg.m_nServer = kit::cellNumber(m_listCommands->GetItemText(r, kColServer));
        if (dlg.DoModal() != IDOK)
            return;
        // The edit waits 1000 rounds, where the page's other device sends wait 2000.
        SendLine(0, CommandLine(r, dlg.m_strField1, dlg.m_strField2, dlg.m_strField3, dlg.m_nEvent, dlg.m_nServer),
            nullptr, 1000);
        Reload();
    });
}

void CPageMqttEvents::OnDeleteCommand()
{
    m_rows->withRow(m_sender, kCommandCount, [this](int r) {
        // The delete sends the command with the row number only and no values.
        SendLine(0, wire::format("%%MQTT_REMOTECMD%d\r", r), nullptr, 2000);
        Reload();
    });
}

void CPageMqttEvents::ExportScript(CStdioFile& file)
{
    // With toFile 1 and the file, this heading line goes to the script.
    SendLine(1, wire::format("\r\n//Page Mqtt config\r\n"), &file, 0);
    UpdateData(true);
    WriteSettings(&file);
}

void CPageMqttEvents::WriteSettings(CStdioFile* file)
{
    // Every row is written in row order, blank ones included, from the cells as they stand; the
    // list is not read from the device first.
    for (int r = 0; r < kCommandCount; ++r) {
        SendLine(1,
            CommandLine(r, m_listCommands->GetItemText(r, kColField1), m_listCommands->GetItemText(r, kColField2),
                m_listCommands->GetItemText(r, kColField3), kit::cellNumber(m_listCommands->GetItemText(r, kColEvent)),
                kit::cellNumber(m_listCommands->GetItemText(r, kColServer))),
            file, 0);
    }
}

GWX_REGISTER_PAGE(CPageMqttEvents, PageId::MqttEvents)
