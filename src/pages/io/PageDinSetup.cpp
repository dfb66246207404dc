/*
 * Builds the digital IO page: an inputs list and an outputs list of four rows each, plus four
 * option controls, with values moved between the device and the screen. OnRoute dispatches device
 * lines to setters. Each setter parses a row index and a value and writes one cell. Type and state
 * cells show texts from the language file, which listTexts caches per file generation. Save and
 * the two row editors write through kit::SettingBlock and then post a reload. The reload blanks
 * the page and sends both dump requests. WriteSettings also serves the script export, where the
 * FileOnly lines (names and output timers) go only to the file.
 */
#include "pages/io/PageDinSetup.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "link/Numbers.h"
#include "link/TextCoding.h"
#include "pages/io/DinParamsDlg.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/ListCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

using P = CPageDinSetup;

// Captions default to section PageDIN (see OnInitDialog). Save takes its caption from Buttons and
// the power-loss box from PageADC. The siren label's buddy is the edit that follows it.
constexpr kit::Control kControls[] = {
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kChkKeepOutputs, .kind = kit::Kind::Check, .key = "SAVEOUT" },
    { .id = P::kChkInput1Button, .kind = kit::Kind::Check, .key = "INPUT1BTN" },
    { .id = P::kLabelSiren, .kind = kit::Kind::Label, .key = "SIREN", .buddy = P::kEditSirenTime },
    { .id = P::kEditSirenTime, .kind = kit::Kind::Edit },
    { .id = P::kChkPauseOnPowerLoss, .kind = kit::Kind::Check, .key = "POWERDISCONN", .section = "PageADC" },
};

// The type texts of the values 0 to 4 (sections "DINTYPES" and "DOUTTYPES").
constexpr const char* kTypeKeys[] = { "NC", "T0", "T1", "T2", "T3" };

// The headings of both lists come from several sections: the kit's table takes one, so
// the page names each column's section itself.
struct Heading {
    // Language-file section that the key is read from.
    const char* section;
    const char* key;
    // Initial pixel width given to InsertColumn; buildList later widens column 1 with fitColumn.
    int width;
};
// The order must match InputColumn: index, type (1), state (2), urgent (3), sound (4), counter (5,
// inserted with width 0) and name (6).
constexpr Heading kInputColumns[] = {
    { "PageDIN", "INDEX", 60 },
    { "PageDIN", "TITLE_INPUT", 100 },
    { "PageDIN", "STATUS", 100 },
    { "PageRFZone", "LIST0C6", 100 },
    { "PageRFZone", "LIST0C5", 100 },
    { "PageDIN", "TITLECNT", 0 },
    { "PageDINName", "LISTC1", 180 },
};
// The order must match OutputColumn: index, type (1), state (2), name (3), timer 1 (4) and timer 2
// (5).
constexpr Heading kOutputColumns[] = {
    { "PageDIN", "INDEX", 60 },
    { "PageDIN", "TITLE_OUTPUT", 120 },
    { "PageDIN", "STATUS", 120 },
    { "PageDOName", "LISTC1", 120 },
    { "PageDOName", "LISTC4", 120 },
    { "PageDOName", "LISTC5", 120 },
};

// Inserts the headings and four rows, then fixes the list's size. image picks the row icon: 0 for
// inputs, 1 for outputs. types are the five texts that column 1 must fit.
void buildList(CListCtrl& list, CIniFile& ini, std::span<const Heading> columns, int image, const QStringList& types)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // The image order sets the meaning of the image argument: 0 is the input icon, 1 the output
    // icon.
    list.SetImageList({ kit::icon(P::kIconInput), kit::icon(P::kIconOutput) });
    for (int c = 0; c < int(columns.size()); ++c)
        list.InsertColumn(c,
            ini.GetString(QString::fromLatin1(columns[c].key), QString::fromLatin1(columns[c].section)), LVCFMT_LEFT,
            columns[c].width);
    // Each row starts with its index as text, "0" to "3", in column 0.
    for (int r = 0; r < P::kRowCount; ++r)
        list.InsertItem(r, QString::number(r), image);
    // Widens the type column to its longest type text, so no type is cut off.
    kit::fitColumn(list, 1, types);
    // Four rows that never change: the list is as tall and as wide as they are.
    int width = 2 * list.frameWidth() + list.verticalHeader()->width();
    for (int c = 0; c < list.GetColumnCount(); ++c)
        width += list.GetColumnWidth(c);
    // The same sizing as the delays page: header hint, the length of all rows, the frames, and 2
    // pixels of slack.
    list.setFixedSize(width + 2,
        list.horizontalHeader()->sizeHint().height() + list.verticalHeader()->length() + 2 * list.frameWidth() + 2);
}

// The leading digits of a value (at most 11), and where the text after them and one
// separator starts; the value is 0 when there is no digit.
struct Lead {
    // True when at least one digit was read.
    bool found = false;
    // The value of the digits; 0 when there are none.
    qint64 index = 0;
    // The text after the digits and the one character that follows them.
    QByteArrayView rest;
};
// For "12,abc" it gives index 12, found true and rest "abc". For "abc" it gives index 0, found
// false and rest "bc", because one character is skipped even when there are no digits. The
// 11-digit cap keeps the value within qint64.
Lead leadingDigits(QByteArrayView value)
{
    const LineView v(value);
    Lead lead;
    int n = 0;
    while (n < 11 && v.isDigit(n)) {
        lead.index = lead.index * 10 + (v.at(n) - '0');
        ++n;
    }
    lead.found = n > 0;
    lead.rest = v.from(n + 1);
    return lead;
}

// A type cell's value: the digits it starts with (the type texts begin with theirs, a
// cell after a row edit holds the bare number); 0 when it does not start with a digit.
int typeValue(const QString& cell)
{
    // The cell's Latin-1 bytes feed LeadingDigitsValue. A cell "3" gives 3.
    return LeadingDigitsValue(cell.toLatin1());
}

} // namespace

// The sender's default wait is kDefaultWaitRounds.
CPageDinSetup::CPageDinSetup()
    : m_sender(*this, kDefaultWaitRounds)
{
    kit::createControls(*this, this, kControls);
    m_listInputs = RegisterControl(kListInputs, new CListCtrl(this));
    m_listOutputs = RegisterControl(kListOutputs, new CListCtrl(this));
    // One selected row per list, so a row edit always has a single row to work on.
    m_listInputs->SetSingleSelection(true);
    m_listOutputs->SetSingleSelection(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(kit::navigationPicture(4, P::kIconInput).pixmap(32, 32));
    // The page picture sits on the left; the reload and save buttons are pushed right and aligned
    // to the bottom.
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addStretch();
    top->addWidget(GetDlgItem(kBtnReload), 0, Qt::AlignBottom);
    top->addWidget(GetDlgItem(kBtnSave), 0, Qt::AlignBottom);

    auto* siren = new QHBoxLayout;
    siren->addWidget(GetDlgItem(kLabelSiren));
    siren->addWidget(GetDlgItem(kEditSirenTime));
    siren->addStretch();

    auto* column = new QVBoxLayout;
    column->addLayout(top);
    column->addWidget(m_listInputs);
    column->addWidget(m_listOutputs);
    column->addWidget(GetDlgItem(kChkKeepOutputs));
    column->addWidget(GetDlgItem(kChkInput1Button));
    column->addLayout(siren);
    column->addWidget(GetDlgItem(kChkPauseOnPowerLoss));
    column->addStretch(1);
    // The trailing stretch keeps the column at its natural width on the left.
    auto* across = new QHBoxLayout(this);
    across->addLayout(column);
    across->addStretch(1);

    // Double clicks come to the page's own handlers, which post the edit commands.
    m_inputRows = new kit::RowCommands(*this, *m_listInputs, 0, false);
    m_outputRows = new kit::RowCommands(*this, *m_listOutputs, 0, false);
    // Each double click posts its list's edit command; the MapCommand calls below route the
    // commands to the editors.
    connect(m_listInputs, &CListCtrl::listDoubleClicked, this, &CPageDinSetup::OnDblclkInputs);
    connect(m_listOutputs, &CListCtrl::listDoubleClicked, this, &CPageDinSetup::OnDblclkOutputs);
    MapCommand(kCmdEditInput, &CPageDinSetup::OnEditInput);
    MapCommand(kCmdEditOutput, &CPageDinSetup::OnEditOutput);
    // The reload button maps straight to Reload. OnSave and both editors post kBtnReload to reach
    // it.
    MapCommand(kBtnReload, &CPageDinSetup::Reload);
    MapCommand(kBtnSave, &CPageDinSetup::OnSave);
}

bool CPageDinSetup::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    // The widths were chosen for another font; a cut type is unreadable.
    QStringList inputTypes, outputTypes;
    // typeText reads through listTexts from m_ini, so this loop must run after the language file
    // is opened. It collects types 0 to 4 for each list.
    for (int t = 0; t < 5; ++t) {
        inputTypes << typeText("DINTYPES", t);
        outputTypes << typeText("DOUTTYPES", t);
    }
    // Outputs get image 1 and inputs image 0, to match the image list in buildList.
    buildList(*m_listOutputs, m_ini, kOutputColumns, 1, outputTypes);
    buildList(*m_listInputs, m_ini, kInputColumns, 0, inputTypes);
    kit::loadCaptions(*this, m_ini, kControls, "PageDIN");
    // Each list is named after its type column's heading.
    SetDlgItemAccessibleName(kListInputs, m_listInputs->GetColumnHeading(kInType));
    SetDlgItemAccessibleName(kListOutputs, m_listOutputs->GetColumnHeading(kOutType));
    return true;
}

void CPageDinSetup::DoDataExchange(DataExchange& dx)
{
    // Binds the four option controls; UpdateData(true) in WriteSettings copies them into the
    // members before they are sent.
    dx.check(kChkKeepOutputs, m_bKeepOutputs);
    dx.check(kChkInput1Button, m_bInput1Button);
    dx.text(kEditSirenTime, m_strSirenTime);
    dx.check(kChkPauseOnPowerLoss, m_bPauseOnPowerLoss);
}

// The index is ignored; rows not listed here leave the page unchanged.
void CPageDinSetup::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    switch (row) {
    case RouteRow::C9:
        SetInputName(text);
        break;
    case RouteRow::C10:
        SetOutputName(text);
        break;
    case RouteRow::C11:
        SetOutputTimer(text);
        break;
    case RouteRow::C37:
        SetInputType(text);
        break;
    case RouteRow::C38:
        SetOutputType(text);
        break;
    case RouteRow::C39:
        SetIoState(text);
        break;
    case RouteRow::C41:
        SetUrgentFlag(text);
        break;
    case RouteRow::C42:
        SetSoundFlag(text);
        break;
    case RouteRow::C43:
        SetCounterFlag(text);
        break;
    default:
        break;
    }
}

// Returns the texts for one list, rebuilding both lists' texts when nothing is cached yet or
// m_ini's generation has changed.
const CPageDinSetup::ListTexts& CPageDinSetup::listTexts(bool input)
{
    // A full read sets every row's type and state, and the device reports states as they
    // change: the texts are looked up once per reading of the language file.
    const quint64 generation = m_ini.Generation();
    if (!m_textsKnown || generation != m_textsGeneration) {
        // Both lists are rebuilt on one miss, so a single pass serves the input and the output
        // lookups.
        for (const bool in : { true, false }) {
            ListTexts& texts = m_listTexts[in ? 0 : 1];
            const QString section = QString::fromLatin1(in ? "DINTYPES" : "DOUTTYPES");
            // types has five entries, one per kTypeKeys key.
            for (std::size_t t = 0; t < texts.types.size(); ++t)
                texts.types[t] = m_ini.GetString(QString::fromLatin1(kTypeKeys[t]), section);
            for (int n = 0; n < kRowCount; ++n) {
                // With no INPUT2 text, row 2's name becomes "2 " followed by the section's
                // DIN_CHANNEL text.
                QString name = m_ini.GetString(
                    (in ? QStringLiteral("INPUT%1") : QStringLiteral("OUTPUT%1")).arg(n), QStringLiteral("PageDIN"));
                if (name.isEmpty())
                    name = QStringLiteral("%1 %2").arg(n).arg(
                        m_ini.GetString(in ? QStringLiteral("DIN_CHANNEL") : QStringLiteral("DOUT_CHANNEL"), section));
                texts.names[std::size_t(n)] = name;
            }
            texts.open = m_ini.GetString(in ? QStringLiteral("DIN_OPEN") : QStringLiteral("DOUT_OPEN"), section);
            texts.closed = m_ini.GetString(in ? QStringLiteral("DIN_CLOSE") : QStringLiteral("DOUT_CLOSE"), section);
        }
        // Stored after both lists are filled, so later calls with the same generation reuse the
        // cache.
        m_textsGeneration = generation;
        m_textsKnown = true;
    }
    return m_listTexts[input ? 0 : 1];
}

QString CPageDinSetup::typeText(const char* section, qint64 type)
{
    // Any section other than "DINTYPES" selects the output texts. type indexes a five-entry array,
    // so callers check it against 5 first.
    return listTexts(qstrcmp(section, "DINTYPES") == 0).types[std::size_t(type)];
}

// For "2,3" the row is 2 and the type is 3, so input row 2 shows the text of type 3. A line with
// no leading digit, or a row or type that fails isRow, changes nothing.
void CPageDinSetup::SetInputType(QByteArrayView text)
{
    const Lead lead = leadingDigits(LineView(text).text());
    if (!lead.found)
        return;
    const int type = kit::leadingInt(lead.rest);
    if (kit::isRow(type, 5) && kit::isRow(lead.index, kRowCount))
        kit::setCell(*m_listInputs, lead.index, kInType, typeText("DINTYPES", type));
}

void CPageDinSetup::SetOutputType(QByteArrayView text)
{
    // The row is one character: a second digit is not part of it.
    const LineView value(text);
    // For "1,4" the row is 1 and from(2) gives type 4. The cell is written only when both pass
    // isRow.
    const int row = value.at(0) - '0';
    const int type = kit::leadingInt(value.from(2));
    if (kit::isRow(type, 5) && kit::isRow(row, kRowCount))
        kit::setCell(*m_listOutputs, row, kOutType, typeText("DOUTTYPES", type));
}

// For "I,2,1" input row 2 shows its name and the closed text. For "O,0,0" output row 0 shows its
// name and the open text. A '0' state character means open; anything else means closed.
void CPageDinSetup::SetIoState(QByteArrayView text)
{
    // "I" or "O", a separator, the index, a separator and the state character.
    const LineView value(text);
    const char kind = value.at(0);
    if ((kind != 'I' && kind != 'O') || !value.isDigit(2))
        return;
    const Lead lead = leadingDigits(value.from(2));
    const bool input = kind == 'I';
    // kInState is 2, the same as kOutState, so one column constant serves both lists.
    CListCtrl& list = input ? *m_listInputs : *m_listOutputs;
    if (!kit::isRow(lead.index, kRowCount))
        return;
    const int n = int(lead.index);
    const ListTexts& texts = listTexts(input);
    const bool open = LineView(lead.rest).at(0) == '0';
    kit::setCell(
        list, n, kInState, QStringLiteral("%1: %2").arg(texts.names[std::size_t(n)], open ? texts.open : texts.closed));
}

// Always writes to the inputs list. For "2 1" the flag is at(2), '1'. For "12,0" it is at(3), '0'.
void CPageDinSetup::setFlag(int column, QByteArrayView text)
{
    // A one-digit row and a blank, or a two-digit row and any separator: the flag comes
    // right after the separator. A line that ends before it counts as off.
    const LineView value(text);
    // The row is the digits the value starts with: a blank or a sign before them is
    // row 0's.
    const int row = LeadingDigitsValue(value.text());
    const char flag = value.at(1) == ' ' ? value.at(2) : value.at(3);
    // kit::flag gives the cell text that kit::isOn reads back in WriteSettings and OnEditInput.
    kit::setCell(*m_listInputs, row, column, kit::flag(flag == '1'));
}

void CPageDinSetup::SetUrgentFlag(QByteArrayView text)
{
    setFlag(kInUrgent, text);
}

void CPageDinSetup::SetSoundFlag(QByteArrayView text)
{
    setFlag(kInSound, text);
}

void CPageDinSetup::SetCounterFlag(QByteArrayView text)
{
    setFlag(kInCounter, text);
}

// The row is the leading digits. The text after one separator is decoded with the Name coding and
// becomes the cell.
void CPageDinSetup::setName(CListCtrl& list, int column, QByteArrayView text)
{
    const Lead lead = leadingDigits(LineView(text).text());
    kit::setCell(list, lead.index, column, wire::decode(lead.rest, wire::Coding::Name));
}

void CPageDinSetup::SetInputName(QByteArrayView text)
{
    setName(*m_listInputs, kInName, text);
}

void CPageDinSetup::SetOutputName(QByteArrayView text)
{
    setName(*m_listOutputs, kOutName, text);
}

// The row is the leading digits. Only the first two of up to four fields are shown, decoded, as
// timer 1 and timer 2. A line without a row, or with an out-of-range row, is ignored.
void CPageDinSetup::SetOutputTimer(QByteArrayView text)
{
    const Lead lead = leadingDigits(LineView(text).text());
    if (!lead.found || !kit::isRow(lead.index, kRowCount))
        return;
    QByteArray f1, f2, f3, f4;
    SplitFields4(lead.rest, f1, 32, f2, 32, f3, 32, f4, 32);
    kit::setCell(*m_listOutputs, lead.index, kOutTimer1, wire::decode(f1));
    kit::setCell(*m_listOutputs, lead.index, kOutTimer2, wire::decode(f2));
}

void CPageDinSetup::ResetControls()
{
    // Blanks columns 1 to 6 of the input rows and columns 1 to 5 of the output rows. The index
    // column keeps its text.
    kit::blank(*m_listInputs, kInType, kInName, 0, kRowCount - 1);
    kit::blank(*m_listOutputs, kOutType, kOutTimer2, 0, kRowCount - 1);
    kit::clearText(*this, { kEditSirenTime });
    kit::uncheck(*this, { kChkInput1Button, kChkKeepOutputs, kChkPauseOnPowerLoss });
}

void CPageDinSetup::Reload()
{
    // Blanking first means a row the device does not answer stays empty instead of showing old
    // values.
    ResetControls();
    // Both dump requests go in one write.
    m_sender.Write(wire::format("%%DUMP_GPIO\r%%DUMP_DOUTTIMER\r"));
}

AckResult CPageDinSetup::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

// The transaction object lives until the function returns, so WriteSettings runs inside it.
void CPageDinSetup::OnSave()
{
    // Refused while another operation runs: then nothing is sent and no reload posted.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    // Marks the page busy before the lines go out.
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    // Posted after the write, so the lists are re-read from the device's answers.
    PostCommand(kBtnReload);
}

void CPageDinSetup::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    // A block that cannot start returns before any line is written.
    if (!block)
        return;
    // Each option is sent as 0 or 1. The siren time is sent as its edit's text.
    block.Line(wire::format("%%IOOR%d\r", m_bKeepOutputs ? 1 : 0));
    block.Line(wire::format("%%L1DEF%d\r", m_bInput1Button ? 1 : 0));
    block.Line(wire::format("%%IOHT%s\r", GetDlgItemText(kEditSirenTime)));
    block.Line(wire::format("%%DINPAUSEBYPOWER%d\r", m_bPauseOnPowerLoss));
    // Each line reads its cells just before it goes: answers that arrive while an earlier
    // line waits show in the later ones.
    const auto flags = [this](QByteArray line, int column) {
        for (int r = 0; r < kRowCount; ++r)
            line += kit::isOn(m_listInputs->GetItemText(r, column)) ? '1' : '0';
        return line + '\r';
    };
    block.Line(flags(wire::format("%%DINURG"), kInUrgent));
    block.Line(flags(wire::format("%%DINSND"), kInSound));
    // Four input types, then four output types, one digit each when the type is 0 to 4. For
    // example "%IOTP01230000". A cell with no leading digit counts as 0.
    QByteArray types = wire::format("%%IOTP");
    for (int r = 0; r < kRowCount; ++r)
        types += wire::format("%d", typeValue(m_listInputs->GetItemText(r, kInType)));
    for (int r = 0; r < kRowCount; ++r)
        types += wire::format("%d", typeValue(m_listOutputs->GetItemText(r, kOutType)));
    block.Line(types + '\r');
    // Names carry a two-digit row, as in "%I00" followed by the name.
    for (int r = 0; r < kRowCount; ++r)
        block.FileOnly(wire::format("%%I%2.2d%s\r", r, wire::name(m_listInputs->GetItemText(r, kInName))));
    for (int r = 0; r < kRowCount; ++r) {
        block.FileOnly(wire::format("%%O%2.2d%s\r", r, wire::name(m_listOutputs->GetItemText(r, kOutName))));
        // Each timer line ends with the fixed fields 0 and 1.
        block.FileOnly(wire::format("%%DOUTTIMER%d,%s,%s,0,1\r\n", r, m_listOutputs->GetItemText(r, kOutTimer1),
            m_listOutputs->GetItemText(r, kOutTimer2)));
    }
    // Commit ends the block started above.
    block.Commit();
}

void CPageDinSetup::ExportScript(CStdioFile& file)
{
    // The heading line goes first, then the settings, both to the script file.
    SendLine(1, wire::format("\r\n//Page digital IO\r"), &file, 0);
    WriteSettings(1, &file);
}

void CPageDinSetup::OnDblclkInputs()
{
    PostCommand(kCmdEditInput);
}

void CPageDinSetup::OnDblclkOutputs()
{
    PostCommand(kCmdEditOutput);
}

// The dialog starts from the row's cells, and a cancel leaves the row and the device unchanged.
// After OK, the list shows the dialog's values at once. The type shows as a bare number until the
// reload's answer replaces it with text.
void CPageDinSetup::OnEditInput()
{
    m_inputRows->withRow(m_sender, kRowCount, [this](int r) {
        m_sender.PostPageBusy();
        CDinParamsDlg dlg;
        dlg.m_nType = typeValue(m_listInputs->GetItemText(r, kInType));
        dlg.m_bUrgent = kit::isOn(m_listInputs->GetItemText(r, kInUrgent)) ? 1 : 0;
        dlg.m_bSound = kit::isOn(m_listInputs->GetItemText(r, kInSound)) ? 1 : 0;
        dlg.m_bCounter = kit::isOn(m_listInputs->GetItemText(r, kInCounter)) ? 1 : 0;
        dlg.m_strName = m_listInputs->GetItemText(r, kInName);
        if (dlg.DoModal() != IDOK)
            return;
        m_listInputs->SetItemText(r, kInType, QString::number(dlg.m_nType));
        m_listInputs->SetItemText(r, kInUrgent, kit::flag(dlg.m_bUrgent != 0));
        m_listInputs->SetItemText(r, kInSound, kit::flag(dlg.m_bSound != 0));
        m_listInputs->SetItemText(r, kInName, dlg.m_strName);
        m_sender.PostPageBusy();
        kit::SettingBlock block(m_sender, 0, nullptr);
        // Five per-row lines: name, type, urgent, sound and counter, all sent to the device in one
        // block.
        block.Line(wire::format("%%I%2.2d%s\r\n", r, wire::name(dlg.m_strName)));
        block.Line(wire::format("%%IOTPI%d,%d\r", r, dlg.m_nType));
        block.Line(wire::format("%%DINURG%d,%d\r", r, dlg.m_bUrgent ? 1 : 0));
        block.Line(wire::format("%%DINSND%d,%d\r", r, dlg.m_bSound ? 1 : 0));
        block.Line(wire::format("%%DINCNT%d,%d\r", r, dlg.m_bCounter ? 1 : 0));
        block.Commit();
        // The reload then refills the lists from what the device reports.
        PostCommand(kBtnReload);
    });
}

void CPageDinSetup::OnEditOutput()
{
    m_outputRows->withRow(m_sender, kRowCount, [this](int r) {
        m_sender.PostPageBusy();
        CDoutParamsDlg dlg;
        dlg.m_nType = typeValue(m_listOutputs->GetItemText(r, kOutType));
        dlg.m_strName = m_listOutputs->GetItemText(r, kOutName);
        // The timer box starts checked when timer 1's number is above 0.
        dlg.m_bTimer = kit::cellNumber(m_listOutputs->GetItemText(r, kOutTimer1)) > 0 ? 1 : 0;
        dlg.m_strTimer1 = m_listOutputs->GetItemText(r, kOutTimer1);
        dlg.m_strTimer2 = m_listOutputs->GetItemText(r, kOutTimer2);
        if (dlg.DoModal() != IDOK)
            return;
        m_listOutputs->SetItemText(r, kOutType, QString::number(dlg.m_nType));
        m_listOutputs->SetItemText(r, kOutName, dlg.m_strName);
        m_listOutputs->SetItemText(r, kOutTimer1, dlg.m_strTimer1);
        m_listOutputs->SetItemText(r, kOutTimer2, dlg.m_strTimer2);
        // Name, timer and type lines for this row go in one block, followed by a reload.
        kit::SettingBlock block(m_sender, 0, nullptr);
        block.Line(wire::format("%%O%2.2d%s\r\n", r, wire::name(dlg.m_strName)));
        block.Line(wire::format("%%DOUTTIMER%d,%s,%s,0,1\r\n", r, dlg.m_strTimer1, dlg.m_strTimer2));
        block.Line(wire::format("%%IOTPO%d,%d\r", r, dlg.m_nType));
        block.Commit();
        PostCommand(kBtnReload);
    });
}

// Registers the page under PageId::DinSetup.
GWX_REGISTER_PAGE(CPageDinSetup, PageId::DinSetup)
