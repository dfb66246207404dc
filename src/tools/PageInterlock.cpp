/*
 * Shows the device's twelve interlock rules in a fixed table and sends single-rule changes back.
 * ParseLine passes the text of a "$ILOCK" line past its key to ParseInterlockRow. kit::applyRecord
 * then places the fields into cells by kCells, and a lookup turns event and action numbers into
 * names from the language file and the hidden action combo. Both the table and these lookups are
 * set up in OnInitDialog, so it must run first. Edit and delete act on the selected row through
 * RowCommands, send one "%ILOCK" line and call Reload, which blanks the rule cells before asking
 * the device again.
 */
#include "tools/PageInterlock.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "tools/InterLockDlg.h"
#include "ui/DataTipListCtrl.h"
#include "ui/NameLists.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// Language file section for this page's captions and table headings; both kTable and loadCaptions
// read it.
constexpr const char* kSection = "PageLink";

constexpr kit::Control kControls[] = {
    { .id = CPageInterlock::kGroup, .kind = kit::Kind::Group, .key = "TITLE_ILOCK" },
    { .id = CPageInterlock::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    // Only turns an action number into its name; never shown.
    { .id = CPageInterlock::kCboActions, .kind = kit::Kind::Combo, .hidden = true },
};

// One entry per Column value, in the same order. The event, action and reset event number columns
// are 1 or 0 wide and have no heading. Each number stays in the row for the editor and the script,
// while the name column beside it is what the user reads.
constexpr kit::Column kColumns[] = {
    { "INDEX", 60 },
    { nullptr, 1 },
    { "ON_EVENT", 120 },
    { nullptr, 1 },
    { "EXEC_CMD", 140 },
    { "EXEC_TO", 140 },
    { nullptr, 0 },
    { "RST_EVENT", 140 },
};
constexpr int kImages[] = { CPageInterlock::kIconRule };
// Each of the twelve rows gets image 0 of kImages, the rule picture.
constexpr kit::TableSpec kTable {
    .section = kSection,
    .columns = kColumns,
    .rows = CPageInterlock::kRuleCount,
    .images = kImages,
    .rowImage = 0,
    .headingTips = true,
};

// Tells the lookup in ParseInterlockRow which name a Lookup cell wants: kEventName reads the
// language file, kActionName the action combo.
enum Lookup { kEventName, kActionName };

// Maps each record field to a column. Field 0 is the rule number and picks the row, so the list
// starts at field 1; each number field fills its number column and, by lookup, the name column
// beside it. For rule 2 with event 5, action 1, reset event 0 and time-out 30, row 2 gets 5 and
// event 5's name, 1 and action 1's name, 0 and event 0's name, and the text 30.
constexpr kit::FieldCell kCells[] = {
    { 1, CPageInterlock::kColEvent, kit::CellFrom::Number },
    { 1, CPageInterlock::kColEventName, kit::CellFrom::Lookup, kEventName },
    { 2, CPageInterlock::kColAction, kit::CellFrom::Number },
    { 2, CPageInterlock::kColActionName, kit::CellFrom::Lookup, kActionName },
    { 4, CPageInterlock::kColTimeout, kit::CellFrom::Text },
    { 3, CPageInterlock::kColResetEvent, kit::CellFrom::Number },
    { 3, CPageInterlock::kColResetEventName, kit::CellFrom::Lookup, kEventName },
};
// The record as ParseInterlockRow is given it: the text past the key.
constexpr kit::Record kRecord { .key = "$ILOCK",
    .at = 6,
    .fields = 5,
    .indexSize = 64,
    .valueSize = 64,
    .index = kit::Index::Leading,
    .cells = kCells };

} // namespace

CPageInterlock::CPageInterlock()
    : m_sender(*this, kDefaultWaitRounds)
{
    kit::PageFrame frame(*this, kGroup, kIconRule, { kBtnReload });
    frame.setPicture(kit::navigationPicture(23, CPageInterlock::kIconRule));
    kit::createControls(*this, frame.body(), kControls);
    frame.placeButtons();
    m_btnReload = GetDlgItemAs<QToolButton>(kBtnReload);
    m_cboActions = GetDlgItemAs<QComboBox>(kCboActions);
    m_listRules = RegisterControl(kList, new CDataTipListCtrl(frame.body()));
    // Row commands act on one rule, so only one row can be selected.
    m_listRules->SetSingleSelection(true);

    // The columns have fixed widths: the table keeps to them rather than stretching
    // across a wide window.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_listRules);
    row->addStretch(1);
    auto* body = new QVBoxLayout(frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(row);
    body->addStretch(1);

    // Both clicks come to the page's own handlers; the kit holds the row menu.
    m_rows = new kit::RowCommands(*this, *m_listRules, 0, false);
    // A double click posts kRowEdit, so it reaches OnEditRule through the same command map as the
    // menu's kRowDelete.
    connect(m_listRules, &CListCtrl::listDoubleClicked, this, &CPageInterlock::OnListDblClk);
    connect(m_listRules, &CListCtrl::listRightClicked, this, &CPageInterlock::OnListRClick);
    MapCommand(pagectl::kRowEdit, &CPageInterlock::OnEditRule);
    MapCommand(pagectl::kRowDelete, &CPageInterlock::OnDeleteRule);
    MapCommand(kBtnReload, &CPageInterlock::Reload);
}

bool CPageInterlock::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::buildTable(*m_listRules, m_ini, kTable);
    m_imlRules = m_listRules->GetImageList();
    // The combo must be filled before the action column is fitted below and before any record is
    // parsed, since the action lookup reads its items by index.
    FillActionCombo(m_cboActions);
    QStringList events;
    // These are the same keys the event lookup uses, so the column is fitted to every event name
    // it can show.
    for (int e = 0; e < kEventCount; ++e)
        events << m_ini.GetString(QStringLiteral("SYS_EVENT%1").arg(e), QStringLiteral("PageEvents"));
    QStringList actions;
    for (int a = 0; a < m_cboActions->count(); ++a)
        actions << m_cboActions->itemText(a);
    // The widths were chosen for another font; a cut name is unreadable.
    kit::fitColumn(*m_listRules, kColEventName, events);
    kit::fitColumn(*m_listRules, kColActionName, actions);
    kit::fitColumn(*m_listRules, kColResetEventName, events);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    // Runs after loadCaptions so that the group box already has its translated caption.
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // Only Delete is on the menu; editing is reached by a double click.
    m_rows->setMenu({ { pagectl::kRowDelete, m_ini.GetString(QStringLiteral("DELETE"), QStringLiteral("Buttons")) } });

    // Twelve rows that never change: the list is as tall and as wide as they are.
    kit::fitListToRows(*m_listRules);
    return true;
}

void CPageInterlock::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // Lines without the key are ignored; from(6) starts just past the six characters of "$ILOCK".
    if (view.has(kRecord.key))
        ParseInterlockRow(view.from(kRecord.at));
}

void CPageInterlock::ParseInterlockRow(QByteArrayView text)
{
    const auto lookup = [this](int which, int value) -> QString {
        if (which == kActionName) {
            // An action the list has no item for shows no name.
            return value >= 0 && value < m_cboActions->count() ? m_cboActions->itemText(value) : QString();
        }
        return m_ini.GetString(QStringLiteral("SYS_EVENT%1").arg(value), QStringLiteral("PageEvents"));
    };
    kit::applyRecord(*m_listRules, text, kRecord, kRuleCount, {}, lookup);
}

void CPageInterlock::BlankRules()
{
    // Blanks columns 1 to 7 of rows 0 to 11; the rule number column keeps its text.
    kit::blank(*m_listRules, kColEvent, kColResetEventName, 0, kRuleCount - 1);
}

void CPageInterlock::ResetControls()
{
    BlankRules();
}

void CPageInterlock::Reload()
{
    // Blanking first means a rule the device does not report again stays empty.
    BlankRules();
    SendLine(0, wire::format("%%DUMP_TIMER\r"), nullptr, 2000);
}

AckResult CPageInterlock::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int waitRounds)
{
    return m_sender.SendLine(toFile, line, file, waitRounds);
}

void CPageInterlock::OnListDblClk()
{
    PostCommand(pagectl::kRowEdit);
}

void CPageInterlock::OnListRClick(const QPoint& globalPos)
{
    m_rows->openMenu(globalPos);
}

void CPageInterlock::OnEditRule()
{
    m_rows->withRow(m_sender, kRuleCount, [this](int n) {
        CInterLockDlg dlg(this);
        dlg.m_nEvent = kit::cellNumber(m_listRules->GetItemText(n, kColEvent));
        dlg.m_nAction = kit::cellNumber(m_listRules->GetItemText(n, kColAction));
        dlg.m_nResetEvent = kit::cellNumber(m_listRules->GetItemText(n, kColResetEvent));
        dlg.m_strTimeout = m_listRules->GetItemText(n, kColTimeout);
        if (dlg.DoModal() != IDOK)
            return;
        // The rule goes out at once with its event, action, reset event and time-out, in that
        // order. For rule 2 with 5, 1, 0 and "30" the line is "%ILOCK2,5,1,0,30" and a carriage
        // return. The reload then shows what the device holds.
        SendLine(0,
            wire::format(
                "%%ILOCK%d,%d,%d,%d,%s\r", n, dlg.m_nEvent, dlg.m_nAction, dlg.m_nResetEvent, dlg.m_strTimeout),
            nullptr, 1000);
        Reload();
    });
}

void CPageInterlock::OnDeleteRule()
{
    m_rows->withRow(m_sender, kRuleCount, [this](int n) {
        // A delete is the rule number alone, for example "%ILOCK2" for rule 2.
        SendLine(0, wire::format("%%ILOCK%d\r", n), nullptr, 2000);
        Reload();
    });
}

void CPageInterlock::ExportScript(CStdioFile& file)
{
    SendLine(1, wire::format("\r\n//Page Programable Interlock\r\n"), &file, 0);
    WriteSettings(1, &file);
}

void CPageInterlock::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    for (int n = 0; n < m_listRules->GetItemCount(); ++n) {
        const QString event = m_listRules->GetItemText(n, kColEvent);
        const QString action = m_listRules->GetItemText(n, kColAction);
        // A blanked or unreported rule has an empty event or action and is left out of the script.
        if (event.isEmpty() || action.isEmpty())
            continue;
        SendLine(toFile,
            wire::format("%%ILOCK%d,%s,%s,%s,%s\r", n, event, action, m_listRules->GetItemText(n, kColResetEvent),
                m_listRules->GetItemText(n, kColTimeout)),
            file, 2000);
    }
}

GWX_REGISTER_PAGE(CPageInterlock, PageId::Interlock)
