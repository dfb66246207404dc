/*
 * Runs the user-command page: ParseLine fills the table from "$SYSCMD" and "$USERCMD" lines, and
 * Reload blanks both command columns and asks the device for a fresh dump. Edit and delete act on
 * the chosen row, send "%U" and "%Y" lines for that entry, then reload. ExportScript and
 * WriteSettings write the same lines into a script file instead of the link. All sending goes
 * through m_sender, so each line waits for its acknowledgement in the order it is sent.
 */
#include "tools/PageUserCmd.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "link/TextCoding.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/ListBody.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "platform/Prompts.h"
#include "tools/CmdInput.h"
#include "ui/ListCtrl.h"

#include <QToolButton>
#include <algorithm>

namespace
{

// Language-file section that both the captions and the table headings are read from.
constexpr const char* kSection = "PageCommands";

constexpr kit::Control kControls[] = {
    { .id = CPageUserCmd::kGroup, .kind = kit::Kind::Group, .key = "TITLE" },
    { .id = CPageUserCmd::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
};

constexpr int kImages[] = { CPageUserCmd::kIconCommand };
// One width for each of the three columns in Column: index, system command, user command.
constexpr int kWidths[] = { 60, 320, 120 };
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kWidths,
    .rows = CPageUserCmd::kEntryCount,
    .images = kImages,
    .rowImage = 0,
};

// An entry record from just past its key: the entry number (its leading digits,
// 0 when there are none) and the text after the one character that follows
// them.
struct Entry {
    qint64 n = 0;
    QByteArrayView text;
};
// With an index, the text starts right after the one separator. Without an index, n is 0 and the
// first character is dropped. For example, "03=dir" gives n 3 and "dir", and "=dir" gives n 0 and
// "dir".
Entry readEntry(QByteArrayView value)
{
    const LineView view(value);
    if (const auto indexed = kit::leadingIndex(view.text(), 11))
        return { indexed->index, indexed->rest };
    return { 0, view.from(1) };
}

bool isAscii(const QString& text)
{
    // An empty text counts as ASCII, because all_of holds on an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The user command as it goes out: UCS-2 hex when the language file selects it
// and the text is not plain ASCII.
QByteArray userCommandOut(const QString& text)
{
    // An empty or plain-ASCII text always goes out typed, even when UCS-2 is selected.
    return g_bUcsCharset && !isAscii(text) ? wire::ucs(text) : wire::typed(text);
}

} // namespace

// The wait count given to m_sender is the default for every SendLine that passes no count of its
// own.
CPageUserCmd::CPageUserCmd()
    : m_sender(*this, kDefaultWaitRounds)
{
    kit::PageFrame frame(*this, kGroup, kIconCommand, { kBtnReload });
    frame.setPicture(kit::navigationPicture(24, CPageUserCmd::kIconCommand));
    kit::createControls(*this, frame.body(), kControls);
    frame.placeButtons();
    m_btnReload = GetDlgItemAs<QToolButton>(kBtnReload);
    m_listCommands = RegisterControl(kList, new CListCtrl(frame.body()));
    m_listCommands->SetSingleSelection(true);

    kit::layOutListBody(frame.body(), m_listCommands);

    // Both clicks come to the page's own handlers; the kit holds the row menu.
    m_rows = new kit::RowCommands(*this, *m_listCommands, 0, false);
    connect(m_listCommands, &CListCtrl::listDoubleClicked, this, &CPageUserCmd::OnListDblClk);
    connect(m_listCommands, &CListCtrl::listRightClicked, this, &CPageUserCmd::OnListRClick);
    MapCommand(pagectl::kRowEdit, &CPageUserCmd::OnEditCommand);
    MapCommand(pagectl::kRowDelete, &CPageUserCmd::OnDeleteCommand);
    MapCommand(kBtnReload, &CPageUserCmd::Reload);
}

bool CPageUserCmd::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The language file must be open before captions and headings are read from m_ini.
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    kit::buildTable(*m_listCommands, m_ini, kTable);
    // Taken after buildTable, which is what sets the list's image list.
    m_imlCommands = m_listCommands->GetImageList();
    kit::fitListToRows(*m_listCommands);
    // Comes after loadCaptions, so the list is named after the group's translated title.
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // The menu holds only Delete; editing is reached by double-clicking a row.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });
    return true;
}

void CPageUserCmd::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // "$SYSCMD" is checked first. from(7) and from(8) skip exactly the length of "$SYSCMD" and
    // "$USERCMD".
    if (view.has("$SYSCMD")) {
        const Entry entry = readEntry(view.from(7));
        // The system command is decoded without a coding choice, unlike the user command in
        // SetUserCommand.
        kit::setCell(*m_listCommands, entry.n, kColSysCmd, wire::decode(entry.text));
    } else if (view.has("$USERCMD")) {
        SetUserCommand(view.from(8));
    }
}

void CPageUserCmd::SetUserCommand(QByteArrayView text)
{
    const Entry entry = readEntry(text);
    // Only a text that can be UCS-2 hex is taken for it; anything else is shown
    // as sent.
    const bool hex = g_bUcsCharset && entry.text.size() % 4 == 0
        && IsHexString(entry.text, static_cast<unsigned>(entry.text.size()));
    kit::setCell(
        *m_listCommands, entry.n, kColUserCmd, wire::decode(entry.text, hex ? wire::Coding::Ucs : wire::Coding::Plain));
}

void CPageUserCmd::BlankCommands()
{
    // Only the two command columns are blanked; the index column keeps its row numbers.
    kit::blank(*m_listCommands, kColSysCmd, kColUserCmd);
}

void CPageUserCmd::ResetControls()
{
    BlankCommands();
}

void CPageUserCmd::Reload()
{
    BlankCommands();
    // Blanking first means an entry the dump does not report stays empty; the replies come back
    // through ParseLine.
    SendLine(0, wire::format("%%DUMP_UCMD\r"), nullptr, 2000);
}

AckResult CPageUserCmd::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    return m_sender.SendLine(toFile, line, file, waitRounds);
}

void CPageUserCmd::OnListDblClk()
{
    // The edit is posted, not called, and reaches OnEditCommand through the kRowEdit mapping.
    PostCommand(pagectl::kRowEdit);
}

void CPageUserCmd::OnListRClick(const QPoint& globalPos)
{
    m_rows->openMenu(globalPos);
}

void CPageUserCmd::OnEditCommand()
{
    // n is used both as the list row and as the entry number sent to the device.
    m_rows->withRow(m_sender, kEntryCount, [this](int n) {
        CCmdInput dlg(this);
        dlg.m_strSysCmd = m_listCommands->GetItemText(n, kColSysCmd);
        dlg.m_strUserCmd = m_listCommands->GetItemText(n, kColUserCmd);
        if (dlg.DoModal() != IDOK)
            return;
        // The device takes a system command in plain ASCII only.
        if (!isAscii(dlg.m_strSysCmd)) {
            Prompts::instance().message(
                this, m_ini.GetString(QStringLiteral("INVALID_CMD"), QStringLiteral("SYSMSG")), Prompts::Icon::Error);
            return;
        }
        // A percent sign would start a command of its own.
        dlg.m_strUserCmd.remove(QLatin1Char('%'));
        dlg.m_strSysCmd.remove(QLatin1Char('%'));
        // For row 3 this sends "%U03" plus the encoded user command, then "%Y03" plus the system
        // command. Reload then reads back what the device kept.
        SendLine(0, wire::format("%%U%2.2d%s\r", n, userCommandOut(dlg.m_strUserCmd)), nullptr, 2000);
        SendLine(0, wire::format("%%Y%2.2d%s\r", n, dlg.m_strSysCmd), nullptr, 2000);
        Reload();
    });
}

void CPageUserCmd::OnDeleteCommand()
{
    m_rows->withRow(m_sender, kEntryCount, [this](int n) {
        // The same two prefixes with no text after the entry number empty that entry on the
        // device.
        SendLine(0, wire::format("%%U%2.2d\r", n), nullptr, 2000);
        SendLine(0, wire::format("%%Y%2.2d\r", n), nullptr, 2000);
        Reload();
    });
}

void CPageUserCmd::ExportScript(CStdioFile& file)
{
    // Written to the file (toFile 1) with no wait, as a heading line before the settings.
    SendLine(1, wire::format("\r\n//Page User defined commands\r\n"), &file, 0);
    WriteSettings(1, &file);
}

void CPageUserCmd::WriteSettings(int toFile, CStdioFile* file)
{
    // Pulls the controls' current state before the list cells are read.
    UpdateData(true);
    for (int n = 0; n < m_listCommands->GetItemCount(); ++n) {
        // The emptiness test applies to the encoded bytes, not to the cell text.
        const QByteArray user = userCommandOut(m_listCommands->GetItemText(n, kColUserCmd));
        if (!user.isEmpty())
            SendLine(toFile, wire::format("%%U%02d%s\r", n, user), file, 2000);
        const QString sys = m_listCommands->GetItemText(n, kColSysCmd);
        if (!sys.isEmpty())
            SendLine(toFile, wire::format("%%Y%02d%s\r", n, sys), file, 2000);
    }
}

// Registers this page under PageId::UserCmd.
GWX_REGISTER_PAGE(CPageUserCmd, PageId::UserCmd)
