/*
 * Builds the external humidity page on CExtSensorPage, which holds the sensor list, frame, sender,
 * scroller and m_ini, and which takes the humidity row commands. Answers arrive only through
 * OnRoute. Its four rows fill the one table row, the flag cells, a single option edit or the
 * current reading. kSettings gives no answer keys, so SetOption fills the option edits from
 * sub-keys. WriteSettings sends the options, and when writeSettings reports success for a device
 * write it calls Reload to clear and re-request the dump.
 */
#include "pages/sensors/PageExtHumi.h"

#include "app/PageRegistry.h"
#include "pages/kit/Cells.h"
#include "pages/kit/FormPage.h"
#include "pages/kit/Table.h"
#include "ui/ListCtrl.h"

#include <QGridLayout>
#include <QHeaderView>

namespace
{

using P = CPageExtHumi;
using kit::Kind;

// Captions and most column headings come from this section. Only the title and the reading column
// use kOwnSection.
constexpr const char* kSection = "PageETemp";
constexpr const char* kOwnSection = "PageEHumi";

// Every value row has an empty read rule ({}), so no key rule fills these controls and SetOption
// does it instead. The SMS head check reads its caption from the "PageISNName" section.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelUartTimer, .kind = Kind::Label, .key = "UARTTIMER", .buddy = P::kEditUartTimer } },
    { { .id = P::kEditUartTimer, .kind = Kind::Edit }, &P::m_strUartTimer, {}, "%%EHUMIUT%s\r" },
    { { .id = P::kLabelGprsTimer, .kind = Kind::Label, .key = "GPRSTIMER", .buddy = P::kEditGprsTimer } },
    { { .id = P::kEditGprsTimer, .kind = Kind::Edit }, &P::m_strGprsTimer, {}, "%%EHUMIGT%s\r" },
    { { .id = P::kLabelStep, .kind = Kind::Label, .key = "EVENTST", .buddy = P::kEditStep } },
    { { .id = P::kEditStep, .kind = Kind::Edit }, &P::m_strStep, {}, "%%EHUMISTEP%s\r" },
    { { .id = P::kLabelLogTimer, .kind = Kind::Label, .key = "SAVETIMER", .buddy = P::kEditLogTimer } },
    { { .id = P::kEditLogTimer, .kind = Kind::Edit }, &P::m_strLogTimer, {}, "%%EHUMISS%s\r" },
    { { .id = P::kChkRange, .kind = Kind::Check, .key = "GPRSTIMESPAN", .buddy = P::kEditSpanStart }, &P::m_bRange, {},
        "%%EHUMIRANGEEN%d\r" },
    { { .id = P::kEditSpanStart, .kind = Kind::Edit }, &P::m_strSpanStart, {}, "%%EHUMIUPS%s\r" },
    { { .id = P::kLabelSpanTo, .kind = Kind::Label, .fixed = "<->", .buddy = P::kEditSpanEnd } },
    { { .id = P::kEditSpanEnd, .kind = Kind::Edit }, &P::m_strSpanEnd, {}, "%%EHUMIUPE%s\r" },
    { { .id = P::kLabelLogPos, .kind = Kind::Label, .key = "LOGPOS", .buddy = P::kEditLogPos } },
    { { .id = P::kEditLogPos, .kind = Kind::Edit }, &P::m_strLogPos, {}, "%%EHUMILOGPOS%s\r" },
    { { .id = P::kChkLog, .kind = Kind::Check, .key = "LOGEN" }, &P::m_bLog, {}, "%%EHUMILOGEN%d\r" },
    { { .id = P::kChkStepUpload, .kind = Kind::Check, .key = "STEPUP" }, &P::m_bStepUpload, {}, "%%EHUMISTEPUPEN%d\r" },
    { { .id = P::kChkStepSave, .kind = Kind::Check, .key = "STEPSAVE" }, &P::m_bStepSave, {}, "%%EHUMISTEPSAVEEN%d\r" },
    { { .id = P::kChkDisconnSms, .kind = Kind::Check, .key = "DISCONNSMS" }, &P::m_bDisconnSms, {},
        "%%EHUMIDISCONNSMS%d\r" },
    { { .id = P::kChkSmsHead, .kind = Kind::Check, .key = "SMSHEAD", .section = "PageISNName" }, &P::m_bSmsHead, {},
        "%%EHUMISMSHEADEN%d\r" },
    { { .id = P::kChkNetFailLog, .kind = Kind::Check, .key = "LOGONNETFAIL" }, &P::m_bNetFailLog, {},
        "%%EHUMINETFAILLOGEN%d\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// The save order, which differs from the table order and ends with the log position and the SMS
// head check.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kEditUartTimer, P::kEditGprsTimer, P::kEditStep, P::kEditLogTimer, P::kEditSpanStart, P::kEditSpanEnd,
        P::kChkLog, P::kChkRange, P::kChkNetFailLog, P::kChkStepUpload, P::kChkStepSave, P::kChkDisconnSms,
        P::kEditLogPos, P::kChkSmsHead });

// One format per sensor-row setting, all with the "%EHUMI" prefix. Calibration has both an integer
// form and a two-decimal form.
constexpr SensorRowCommands kRowCommands {
    .high = "%%EHUMIH%d=%d\r",
    .low = "%%EHUMIL%d=%d\r",
    .calibration = "%%EHUMIB%d=%d\r",
    .calibrationDecimal = "%%EHUMIB%d=%.2f\r",
    .hysteresis = "%%EHUMIOS%d=%d\r",
    .messageGap = "%%EHUMIAS%d=%s\r",
    .repeat = "%%EHUMIRS%d=%s\r",
    .delay = "%%EHUMIDLY%d=%s\r",
    .urgent = "%%EHUMIURG%d=%d\r",
    .sound = "%%EHUMISND%d=%d\r",
    .enable = "%%EHUMIEN%d=%d\r",
    .smsOn = "%%EHUMISMS%d=1\r",
    .smsOff = "%%EHUMISMS%d=0\r",
    .interlock = "%%EHUMILOCKEN%d=%d\r",
    .alarmOutput = "%%EHUMIOC%d=%s\r",
    .highOutput = "%%EHUMIIH%d=%s\r",
    .lowOutput = "%%EHUMIIL%d=%s\r",
    .smsLag = "%%EHUMISMSLAG%d=%s\r",
    .alarmSmsStep = "%%EHUMIALARMSMSSTEP%d=%s\r",
};

// The option sub-keys in the order they are tested, and where their values start in the
// text the route hands over (the line from byte 8).
struct SubKey {
    // Sub-key searched for in the option text.
    const char* key;
    // One past the sub-key's length: "UTT" gives 4 and "UPSTEP" gives 7.
    int at;
    // Control that receives the decoded value.
    int id;
};
// "UPTS" and "UPTE" both contain "UPT", so they are tested before it. With "UPT" first, a span
// value would land in the GPRS timer edit.
constexpr SubKey kOptionKeys[] = {
    { "UTT", 4, P::kEditUartTimer },
    { "UPSTEP", 7, P::kEditStep },
    { "UPTS", 5, P::kEditSpanStart },
    { "UPTE", 5, P::kEditSpanEnd },
    { "LOGPOS", 7, P::kEditLogPos },
    { "LOGT", 5, P::kEditLogTimer },
    { "UPT", 4, P::kEditGprsTimer },
};

// The flag cells: "O" for exactly "1" from the device, else "X".
constexpr int kFlagColumns[] = { CExtSensorPage::kColUrgent, CExtSensorPage::kColSound, CExtSensorPage::kColEnable,
    CExtSensorPage::kColSms, CExtSensorPage::kColInterlock };

} // namespace

// The base receives the icon, the row commands and kOwnSection. The list is created here and
// handed to LayOut together with the form layout.
CPageExtHumi::CPageExtHumi()
    : CExtSensorPage(kIconPage, kRowCommands, kOwnSection)
{
    // Creates the option controls in the frame body. Their captions are loaded later, in
    // OnInitDialog.
    kit::createControls(*this, m_frame.body(), kSettings);
    auto* list = new CListCtrl(m_frame.body());
    list->SetSingleSelection(true);
    LayOut(list, kit::formLayout(*this, kSettings));
}

bool CPageExtHumi::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The language file must be open in m_ini before any caption or heading is read.
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kOwnSection)));
    m_listSensors->SetExtendedStyle(m_listSensors->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_listSensors->SetImageList({ kit::icon(kIconSensor) });
    {
        const CListCtrl::ColumnBatch batch(*m_listSensors);
        // Headings use the keys "LISTC0", "LISTC1" and so on, read from kSection except for the
        // reading column. Each column starts 60 wide.
        for (int c = 0; c < kColumnCount; ++c) {
            const QString key = QStringLiteral("LISTC%1").arg(c);
            const QString section = QString::fromLatin1(c == kColReading ? kOwnSection : kSection);
            m_listSensors->InsertColumn(c, m_ini.GetString(key, section), LVCFMT_LEFT, 60);
        }
        // The page's only row, index 0. Every route handler writes to this row.
        m_listSensors->InsertItem(0, QStringLiteral("0"), 0);
    }
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // Height is the heading, plus the rows' total length, plus both frame edges, plus 24, fixed
    // once the single row exists.
    m_listSensors->setFixedHeight(m_listSensors->horizontalHeader()->sizeHint().height()
        + m_listSensors->verticalHeader()->length() + 2 * m_listSensors->frameWidth() + 24);
    // Set up after the list height is fixed.
    m_scroller.setup();
    return true;
}

void CPageExtHumi::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageExtHumi::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    // index is ignored, and rows other than C58 to C61 do nothing.
    switch (row) {
    case RouteRow::C58:
        SetSensorRow(text);
        break;
    case RouteRow::C59:
        SetFlags(text);
        break;
    case RouteRow::C60:
        SetOption(text);
        break;
    case RouteRow::C61:
        SetCurrentValue(text);
        break;
    default:
        break;
    }
}

void CPageExtHumi::SetSensorRow(QByteArrayView text)
{
    const LineView t(text);
    // Only sensor 0 is shown. Text for any other index returns before the flag cells are touched.
    if (t.at(0) != '0')
        return;
    // Text of two bytes or less carries no fields, but the flag cells below are still redrawn.
    if (t.size() > 2) {
        // Fields at commas only, each at most 31 characters, into columns 1 on; a last
        // field with no comma after it counts only when it holds something.
        const QByteArrayView fields = t.from(2);
        // Columns stop at kColumnCount, so fields beyond the last column are dropped.
        int column = kColReading;
        qsizetype start = 0;
        while (start <= fields.size() && column < kColumnCount) {
            const qsizetype comma = fields.indexOf(',', start);
            const qsizetype end = comma < 0 ? fields.size() : comma;
            // For "0,21,,5" the fields are "21,,5": "21" fills the reading column, the empty field
            // clears the next column, and "5" fills the one after. "0,21," yields only "21", since
            // an empty trailing field ends the loop.
            const QByteArrayView field = fields.sliced(start, std::min<qsizetype>(end - start, 31));
            if (comma < 0 && field.isEmpty())
                break;
            kit::setCell(*m_listSensors, 0, column++, wire::decode(field));
            if (comma < 0)
                break;
            start = comma + 1;
        }
    }
    // Runs after each row update, so the flag columns show marks rather than the raw device text.
    for (int c : kFlagColumns)
        kit::setCell(*m_listSensors, 0, c, kit::flag(m_listSensors->GetItemText(0, c) == QLatin1String("1")));
}

void CPageExtHumi::SetFlags(QByteArrayView text)
{
    // Flag parsing is left to ApplyFlags, which the temperature page also calls.
    ApplyFlags(text);
}

void CPageExtHumi::SetOption(QByteArrayView text)
{
    const LineView t(text);
    for (const SubKey& key : kOptionKeys) {
        // Stops at the first sub-key found. Text that holds none of them changes nothing.
        if (t.has(key.key)) {
            SetDlgItemText(key.id, wire::decode(t.from(key.at)));
            return;
        }
    }
}

void CPageExtHumi::SetCurrentValue(QByteArrayView text)
{
    const LineView t(text);
    // Only sensor 0's reading is shown, taken from byte 2 to the end.
    if (t.at(0) == '0')
        kit::setCell(*m_listSensors, 0, kColReading, wire::decode(t.from(2)));
}

void CPageExtHumi::Reload()
{
    // The alarm SMS step keeps its text.
    kit::blank(*m_listSensors, kColReading, kColSmsLag, 0, 0);
    // Runs after the table cells are blanked and before the dump request.
    ClearSharedOptions();
    // The page is marked busy before the request whose answers come back through OnRoute.
    m_sender.PostPageBusy();
    SendLine(0, wire::format("%%DUMP_EHUMI\r"), nullptr, 0);
}

void CPageExtHumi::WriteSettings(int toFile, CStdioFile* file)
{
    // Reload follows only when writeSettings returns true and the lines went to the device. A
    // write to a file never reloads.
    if (kit::writeSettings(*this, m_sender, toFile, file, kSave) && !toFile)
        Reload();
}

// Registers the page under PageId::ExtHumi.
GWX_REGISTER_PAGE(CPageExtHumi, PageId::ExtHumi)
