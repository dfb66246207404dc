/*
 * Shows and sets the settings of two input counters. Reload blanks the form and asks the device
 * for a dump, and the device's answers come back one line at a time through OnRoute.
 * ParseCounterKey writes each answer straight into the control named by its sub-key and counter
 * digit. Save copies the controls into the members, sends thirteen set lines through m_sender and
 * then posts Reload, so the form shows what the device kept. The page is registered as
 * PageId::Counter.
 */
#include "pages/io/PageCounter.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"
#include "ui/DigitsOnly.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

using P = CPageCounter;
constexpr const char* kSection = "PageCounter";

// The table creates and captions the controls, while their places come from the grid built in the
// constructor. The auto-upload box is hidden, yet it is still exchanged, parsed and sent.
constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .fixed = "Counters" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
    { .id = P::kLabelCountTime0, .kind = kit::Kind::Label, .key = "IOCT0", .buddy = P::kEditCountTime0 },
    { .id = P::kEditCountTime0, .kind = kit::Kind::Edit },
    { .id = P::kEditLive0, .kind = kit::Kind::ReadOnlyEdit, .tip = "Count" },
    { .id = P::kLabelUnit0, .kind = kit::Kind::Label, .key = "IOCU0", .buddy = P::kEditUnit0 },
    { .id = P::kEditUnit0, .kind = kit::Kind::Edit },
    { .id = P::kLabelUpload0, .kind = kit::Kind::Label, .key = "IOCUT0", .buddy = P::kEditUpload0 },
    { .id = P::kEditUpload0, .kind = kit::Kind::Edit },
    { .id = P::kLabelReport0, .kind = kit::Kind::Label, .key = "IOCRPT0", .buddy = P::kEditHour0 },
    { .id = P::kEditHour0, .kind = kit::Kind::Edit },
    { .id = P::kEditMinute0, .kind = kit::Kind::Edit, .tip = "Minute" },
    { .id = P::kLabelThreshold0, .kind = kit::Kind::Label, .key = "IOCHOLD0", .buddy = P::kEditThreshold0 },
    { .id = P::kEditThreshold0, .kind = kit::Kind::Edit },
    { .id = P::kLabelCountTime1, .kind = kit::Kind::Label, .key = "IOCT1", .buddy = P::kEditCountTime1 },
    { .id = P::kEditCountTime1, .kind = kit::Kind::Edit },
    { .id = P::kEditLive1, .kind = kit::Kind::ReadOnlyEdit, .tip = "Count" },
    { .id = P::kLabelUnit1, .kind = kit::Kind::Label, .key = "IOCU1", .buddy = P::kEditUnit1 },
    { .id = P::kEditUnit1, .kind = kit::Kind::Edit },
    { .id = P::kLabelUpload1, .kind = kit::Kind::Label, .key = "IOCUT1", .buddy = P::kEditUpload1 },
    { .id = P::kEditUpload1, .kind = kit::Kind::Edit },
    { .id = P::kLabelReport1, .kind = kit::Kind::Label, .key = "IOCRPT1", .buddy = P::kEditHour1 },
    { .id = P::kEditHour1, .kind = kit::Kind::Edit },
    { .id = P::kEditMinute1, .kind = kit::Kind::Edit, .tip = "Minute" },
    { .id = P::kLabelThreshold1, .kind = kit::Kind::Label, .key = "IOCHOLD1", .buddy = P::kEditThreshold1 },
    { .id = P::kEditThreshold1, .kind = kit::Kind::Edit },
    { .id = P::kChkAutoUpload, .kind = kit::Kind::Check, .key = "AUTMOMODE", .hidden = true },
};

// Where a sub-key's counter digit and value stand in the text after "$COUNTER_", as
// characters counted from 1 (the device's "CT1 42": the digit is character 3, the value
// starts at character 5), and the edits of counter 0 and counter 1.
struct SubKey {
    const char* key;
    int digitAt;
    int valueAt;
    int edit0;
    int edit1;
};
// The first key the text starts with wins and ends the search. None of these keys is a prefix of
// another, and AT is tried only after all of them fail.
constexpr SubKey kSubKeys[] = {
    { "CT", 3, 5, P::kEditCountTime0, P::kEditCountTime1 },
    { "UN", 3, 5, P::kEditUnit0, P::kEditUnit1 },
    { "UT", 3, 5, P::kEditUpload0, P::kEditUpload1 },
    { "RPH", 4, 6, P::kEditHour0, P::kEditHour1 },
    // No answer of the device's is named for the minutes; they come back in the form
    // of the hours, so a saved report time shows whole after a reload.
    { "RPM", 4, 6, P::kEditMinute0, P::kEditMinute1 },
    { "VA", 3, 5, P::kEditLive0, P::kEditLive1 },
    { "UST", 4, 6, P::kEditThreshold0, P::kEditThreshold1 },
};
// The automatic upload switch: "AT", one separator, then its digit as character 4.
constexpr int kAutoUploadDigitAt = 4;

// The byte offset of a character counted from 1.
constexpr qsizetype offsetOf(int character)
{
    return character - 1;
}

} // namespace

CPageCounter::CPageCounter()
    : m_sender(*this, 3000, kit::PageSender::FileBranch::AppendLfWhenFile)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    // Only the count times and the live counts accept digits alone. The other edits take any text,
    // which leadingInt and leadingDouble read on save.
    for (int id : { kEditCountTime0, kEditCountTime1, kEditLive0, kEditLive1 })
        SetDigitsOnly(GetDlgItemAs<QLineEdit>(id));
    // Counter 0 on the left, counter 1 on the right; the report time is hour : minute.
    auto* grid = new QGridLayout;
    // The array is indexed by counter, then by form row, then by label or edit.
    const int ids[2][5][2] = {
        { { kLabelCountTime0, kEditCountTime0 }, { kLabelUnit0, kEditUnit0 }, { kLabelUpload0, kEditUpload0 },
            { kLabelReport0, kEditHour0 }, { kLabelThreshold0, kEditThreshold0 } },
        { { kLabelCountTime1, kEditCountTime1 }, { kLabelUnit1, kEditUnit1 }, { kLabelUpload1, kEditUpload1 },
            { kLabelReport1, kEditHour1 }, { kLabelThreshold1, kEditThreshold1 } },
    };
    for (int c = 0; c < kCounterCount; ++c) {
        // Counter 0 takes columns 0 to 3 and counter 1 columns 5 to 8, leaving column 4 empty
        // between them. The stretch on column 10 takes the spare width, so the grid keeps to the
        // left.
        const int at = c * 5;
        for (int v = 0; v < 5; ++v) {
            grid->addWidget(GetDlgItem(ids[c][v][0]), v, at);
            grid->addWidget(GetDlgItem(ids[c][v][1]), v, at + 1);
        }
        // The live count sits in row 0, to the right of the count time edit, and the minute edit
        // sits in row 3 after a colon, beside the hour.
        grid->addWidget(GetDlgItem(c == 0 ? kEditLive0 : kEditLive1), 0, at + 3);
        grid->addWidget(new QLabel(QStringLiteral(":"), m_frame.body()), 3, at + 2);
        grid->addWidget(GetDlgItem(c == 0 ? kEditMinute0 : kEditMinute1), 3, at + 3);
    }
    grid->addWidget(GetDlgItem(kChkAutoUpload), 5, 0, 1, 4);
    grid->setColumnStretch(10, 1);
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(grid);
    body->addStretch(1);

    MapCommand(kBtnSave, &CPageCounter::OnSave);
    MapCommand(kBtnReload, &CPageCounter::Reload);
}

bool CPageCounter::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    return true;
}

void CPageCounter::DoDataExchange(DataExchange& dx)
{
    // The live counts are not in the exchange, so UpdateData leaves them alone.
    dx.text(kEditCountTime0, m_strCountTime[0]);
    dx.text(kEditCountTime1, m_strCountTime[1]);
    dx.text(kEditUnit0, m_strUnitValue[0]);
    dx.text(kEditUnit1, m_strUnitValue[1]);
    dx.text(kEditUpload0, m_strUploadTime[0]);
    dx.text(kEditUpload1, m_strUploadTime[1]);
    dx.text(kEditHour0, m_strReportHour[0]);
    dx.text(kEditHour1, m_strReportHour[1]);
    dx.text(kEditMinute0, m_strReportMinute[0]);
    dx.text(kEditMinute1, m_strReportMinute[1]);
    dx.text(kEditThreshold0, m_strThreshold[0]);
    dx.text(kEditThreshold1, m_strThreshold[1]);
    dx.check(kChkAutoUpload, m_bAutoUploadMode);
}

void CPageCounter::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // Only C51 rows carry counter answers; other rows are ignored, and so is the index.
    if (row == RouteRow::C51)
        ParseCounterKey(text);
}

void CPageCounter::ParseCounterKey(QByteArrayView text)
{
    // A trace: "CT1 42" starts with CT and its character 3 is '1', so the text decoded from
    // character 5 on, "42", goes to counter 1's count time edit. A digit other than 0 or 1 drops
    // the line, and AT is not tried for it.
    const LineView value(text);
    const QByteArrayView all = value.text();
    for (const SubKey& sub : kSubKeys) {
        if (!all.startsWith(sub.key))
            continue;
        const char digit = value.at(offsetOf(sub.digitAt));
        if (digit == '0' || digit == '1')
            SetDlgItemText(digit == '0' ? sub.edit0 : sub.edit1, wire::decode(value.from(offsetOf(sub.valueAt))));
        return;
    }
    if (all.startsWith("AT"))
        CheckDlgButton(kChkAutoUpload, value.at(offsetOf(kAutoUploadDigitAt)) == '1' ? 1 : 0);
}

void CPageCounter::blank()
{
    // Reading first and writing back after clearing leaves every exchanged control empty and the
    // box unticked. The live counts are outside the exchange and keep their last text.
    UpdateData(true);
    for (int c = 0; c < kCounterCount; ++c) {
        for (QString* member : { &m_strCountTime[c], &m_strUnitValue[c], &m_strUploadTime[c], &m_strReportHour[c],
                 &m_strReportMinute[c], &m_strThreshold[c] })
            member->clear();
    }
    m_bAutoUploadMode = 0;
    UpdateData(false);
}

void CPageCounter::ResetControls()
{
    blank();
}

void CPageCounter::Reload()
{
    blank();
    // The form stays blank until the dump's answers arrive through OnRoute.
    m_sender.Write(wire::format("%%DUMP_COUNTER\r"));
}

void CPageCounter::OnSave()
{
    // A 0 and no file send to the device. The reload is posted rather than called, so it runs
    // after this handler returns.
    WriteSettings(0, nullptr);
    PostCommand(kBtnReload);
}

AckResult CPageCounter::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageCounter::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    // One operation of the page: a second Save meanwhile is refused, not interleaved.
    const DeviceTransaction transaction = m_sender.Transaction();
    // A file write goes ahead without a transaction, while a device write is dropped whole when
    // none is granted.
    if (!toFile && !transaction)
        return;
    const auto number = [](const QString& text) { return kit::leadingInt(text); };
    const auto fraction = [](const QString& text) { return kit::leadingDouble(text.toLatin1()); };
    // The AckResult of each line is dropped, so every line is sent whatever the ones before it
    // returned.
    const auto send = [&](const QByteArray& line) { SendLine(toFile, line, file, 0); };
    // The transaction lives until the function returns, so all thirteen lines go out under it.
    send(wire::format("%%IOCCT0,%d\r", number(m_strCountTime[0])));
    send(wire::format("%%IOCCT1,%d\r", number(m_strCountTime[1])));
    send(wire::format("%%IOCNAT=%d\r", m_bAutoUploadMode ? 1 : 0));
    // Unit values go out with two decimals, so 1.5 is sent as "%IOCU0,1.50\r".
    send(wire::format("%%IOCU0,%.2f\r", fraction(m_strUnitValue[0])));
    send(wire::format("%%IOCU1,%.2f\r", fraction(m_strUnitValue[1])));
    send(wire::format("%%IOCUT0,%d\r", number(m_strUploadTime[0])));
    send(wire::format("%%IOCUT1,%d\r", number(m_strUploadTime[1])));
    send(wire::format("%%IOCRPH0,%d\r", number(m_strReportHour[0])));
    send(wire::format("%%IOCRPH1,%d\r", number(m_strReportHour[1])));
    send(wire::format("%%IOCRPM0,%d\r", number(m_strReportMinute[0])));
    send(wire::format("%%IOCRPM1,%d\r", number(m_strReportMinute[1])));
    send(wire::format("%%IOCST0,%d\r", number(m_strThreshold[0])));
    send(wire::format("%%IOCST1,%d\r", number(m_strThreshold[1])));
}

GWX_REGISTER_PAGE(CPageCounter, PageId::Counter)
