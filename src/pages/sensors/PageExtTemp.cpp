/*
 * Builds the external temperature page on CExtSensorPage. Answers arrive as whole lines through
 * ParseLine and kParse. The combos, most checks and the SMS number fill from their own answer
 * keys. The timer, step, span and log-position edits fill from "$EXTEMP" or "$EXTTMP" answers
 * through two sub-key tables, and "$EXTTMPFLAGS" lines go to ApplyFlags. OnInitDialog builds the
 * sensor table from kTable with no rows. WriteSettings sends kSave and reloads after a device
 * write that writeSettings reports as done.
 */
#include "pages/sensors/PageExtTemp.h"

#include "app/PageRegistry.h"
#include "pages/kit/FormPage.h"
#include "pages/kit/Table.h"
#include "ui/DataTipListCtrl.h"

#include <QGridLayout>
#include <QHeaderView>

namespace
{

using P = CPageExtTemp;
using kit::Kind;

constexpr const char* kSection = "PageETemp";

// The selected index becomes m_nSensorType and is sent with %d, so the item order is the device's
// numbering.
constexpr const char* kSensorTypes[] = { "0: am2305", "1: ds18b20" };
// The selected index, 0 or 1, is what "%ISENSORFAH" sends.
constexpr const char* kUnits[] = { "MODEC", "MODEF" };

// kit::byteAt reads a check's state from one byte of its answer, for example byte 11 after the
// ten-byte "$ISETRANGE". kit::select reads the type index from byte 14 after the thirteen-byte
// "$ISENSOR_TYPE". Rows with {} are filled through the option sub-keys.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelSensorType, .kind = Kind::Label, .key = "STYPE", .buddy = P::kComboSensorType } },
    { { .id = P::kComboSensorType, .kind = Kind::Combo, .items = kSensorTypes, .fixedItems = true }, &P::m_nSensorType,
        kit::select("$ISENSOR_TYPE", 14), "%%ISENSORTYPE%d\r" },
    { { .id = P::kLabelSmsTo, .kind = Kind::Label, .key = "SMSTO", .buddy = P::kEditSmsTo } },
    { { .id = P::kEditSmsTo, .kind = Kind::Edit }, &P::m_strSmsTo, kit::text("$ISDISCONNSMSTO", 16),
        "%%ISENSORDISCONNSMSTO%s\r" },
    { { .id = P::kLabelUnit, .kind = Kind::Label, .key = "TEMPMODE", .buddy = P::kComboUnit } },
    { { .id = P::kComboUnit, .kind = Kind::Combo, .items = kUnits }, &P::m_nUnit, kit::select("$ISTUNIT", 9),
        "%%ISENSORFAH%d\r" },
    { { .id = P::kLabelUartTimer, .kind = Kind::Label, .key = "UARTTIMER", .buddy = P::kEditUartTimer } },
    { { .id = P::kEditUartTimer, .kind = Kind::Edit }, &P::m_strUartTimer, {}, "%%ETEMPUT%s\r" },
    { { .id = P::kLabelGprsTimer, .kind = Kind::Label, .key = "GPRSTIMER", .buddy = P::kEditGprsTimer } },
    { { .id = P::kEditGprsTimer, .kind = Kind::Edit }, &P::m_strGprsTimer, {}, "%%ETEMPGT%s\r" },
    { { .id = P::kLabelStep, .kind = Kind::Label, .key = "EVENTST", .buddy = P::kEditStep } },
    { { .id = P::kEditStep, .kind = Kind::Edit }, &P::m_strStep, {}, "%%ETEMPSTEP%s\r" },
    { { .id = P::kLabelLogTimer, .kind = Kind::Label, .key = "SAVETIMER", .buddy = P::kEditLogTimer } },
    { { .id = P::kEditLogTimer, .kind = Kind::Edit }, &P::m_strLogTimer, {}, "%%ETEMPSS%s\r" },
    { { .id = P::kChkRange, .kind = Kind::Check, .key = "GPRSTIMESPAN", .buddy = P::kEditSpanStart }, &P::m_bRange,
        kit::byteAt("$ISETRANGE", 11), "%%ETEMPRANGEEN%d\r" },
    { { .id = P::kEditSpanStart, .kind = Kind::Edit }, &P::m_strSpanStart, {}, "%%ETEMPUPS%s\r" },
    { { .id = P::kLabelSpanTo, .kind = Kind::Label, .fixed = "<->", .buddy = P::kEditSpanEnd } },
    { { .id = P::kEditSpanEnd, .kind = Kind::Edit }, &P::m_strSpanEnd, {}, "%%ETEMPUPE%s\r" },
    { { .id = P::kLabelLogPos, .kind = Kind::Label, .key = "LOGPOS", .buddy = P::kEditLogPos } },
    { { .id = P::kEditLogPos, .kind = Kind::Edit }, &P::m_strLogPos, {}, "%%ETEMPLOGPOS%s\r" },
    { { .id = P::kChkLog, .kind = Kind::Check, .key = "LOGEN" }, &P::m_bLog, kit::byteAt("$ISTLOGG", 9),
        "%%ETEMPLOGEN%d\r" },
    { { .id = P::kChkStepUpload, .kind = Kind::Check, .key = "STEPUP" }, &P::m_bStepUpload, kit::byteAt("$ISSTUEN", 9),
        "%%ETEMPSTEPUPEN%d\r" },
    { { .id = P::kChkStepSave, .kind = Kind::Check, .key = "STEPSAVE" }, &P::m_bStepSave, kit::byteAt("$ISSTSEN", 9),
        "%%ETEMPSTEPSAVEEN%d\r" },
    { { .id = P::kChkDisconnSms, .kind = Kind::Check, .key = "DISCONNSMS" }, &P::m_bDisconnSms,
        kit::byteAt("$ISTDISCONNSMS", 15), "%%ETEMPDISCONNSMS%d\r" },
    { { .id = P::kChkSmsHead, .kind = Kind::Check, .key = "SMSHEAD", .section = "PageISNName" }, &P::m_bSmsHead, {},
        "%%ETEMPSMSHEADEN%d\r" },
    { { .id = P::kChkNetFailLog, .kind = Kind::Check, .key = "LOGONNETFAIL" }, &P::m_bNetFailLog, {},
        "%%ETEMPNETFAILLOGEN%d\r" },
    { { .id = P::kChkFilter, .kind = Kind::Check, .key = "FILTER" }, &P::m_bFilter, kit::byteAt("$ISFILTER", 10),
        "%%ISENSORFILTER%d\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Ids of the Act::Call rules, which ParseLine's lambda tells apart. Every flags line also contains
// "$EXTTMP", so the flags rule is placed ahead of the long option rule. kIgnored rules claim
// "*ETMPC" and "$ETEMP" lines so that no later rule acts on them.
enum Tag { kFlags = 1, kIgnored, kShortOption, kLongOption };

// The first key found in the line acts.
constexpr auto kParse = kit::keyRules(kSettings,
    { kit::KeyRule { "$EXTTMPFLAGS", kit::Act::Call, kFlags, 13 }, P::kComboSensorType,
        kit::KeyRule { "*ETMPC", kit::Act::Call, kIgnored }, kit::KeyRule { "$ETEMP", kit::Act::Call, kIgnored },
        kit::KeyRule { "$EXTEMP", kit::Act::Call, kShortOption, 7 }, P::kComboUnit, P::kChkFilter, P::kChkLog,
        P::kChkRange, P::kChkStepUpload, P::kChkStepSave, P::kChkDisconnSms, P::kEditSmsTo,
        kit::KeyRule { "$EXTTMP", kit::Act::Call, kLongOption, 7 } });

// Five options go out twice, under an upper-case and a lower-case word.
constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kComboSensorType, P::kEditSmsTo, P::kEditUartTimer, P::kEditGprsTimer, P::kEditStep, P::kEditLogTimer,
        P::kEditSpanStart, P::kEditSpanEnd, P::kComboUnit, P::kChkLog, P::kChkFilter, P::kChkRange,
        { P::kChkRange, "%%isensorRANGEEN%d\r" }, P::kChkNetFailLog, { P::kChkStepUpload, "%%isensorSTEPUPEN%d\r" },
        P::kChkStepUpload, { P::kChkStepSave, "%%isensorSTEPSAVEEN%d\r" }, P::kChkStepSave, P::kChkDisconnSms,
        { P::kChkDisconnSms, "%%isensorDISCONNSMS%d\r" }, P::kEditLogPos, P::kChkSmsHead,
        { P::kChkSmsHead, "%%isensorSMSHEADEN%d\r" } });

// One format per sensor-row setting, with the "%ETEMP" prefix.
constexpr SensorRowCommands kRowCommands {
    .high = "%%ETEMPH%d=%d\r",
    .low = "%%ETEMPL%d=%d\r",
    .calibration = "%%ETEMPB%d=%d\r",
    .calibrationDecimal = "%%ETEMPB%d=%.2f\r",
    .hysteresis = "%%ETEMPOS%d=%d\r",
    .messageGap = "%%ETEMPAS%d=%s\r",
    .repeat = "%%ETEMPRS%d=%s\r",
    .delay = "%%ETEMPDLY%d=%s\r",
    .urgent = "%%ETEMPURG%d=%d\r",
    .sound = "%%ETEMPSND%d=%d\r",
    .enable = "%%ETEMPEN%d=%d\r",
    .smsOn = "%%ETEMPSMS%d=1\r",
    .smsOff = "%%ETEMPSMS%d=0\r",
    .interlock = "%%ETEMPLOCKEN%d=%d\r",
    .alarmOutput = "%%ETEMPOC%d=%s\r",
    .highOutput = "%%ETEMPIH%d=%s\r",
    .lowOutput = "%%ETEMPIL%d=%s\r",
    .smsLag = "%%ETEMPSMSLAG%d=%s\r",
    .alarmSmsStep = "%%ETEMPALARMSMSSTEP%d=%s\r",
};

// Unlike the text after a sub-key, at counts from the start of the whole answer line.
struct SubKey {
    const char* key;
    int at; // the value's byte in the line
    int id;
};
// Sub-keys of "$EXTEMP" answers. The value sits one byte past prefix and key: 7 + 2 + 1 = 10 for
// the two-letter keys, and 7 + 6 + 1 = 14 for "LOGPOS".
constexpr SubKey kShortKeys[] = {
    { "UT", 10, P::kEditUartTimer },
    { "GT", 10, P::kEditGprsTimer },
    { "ST", 10, P::kEditStep },
    { "SS", 10, P::kEditLogTimer },
    { "US", 10, P::kEditSpanStart },
    { "UE", 10, P::kEditSpanEnd },
    { "LOGPOS", 14, P::kEditLogPos },
};
// Sub-keys of "$EXTTMP" answers, with at = 7 + key length + 1, so "UTT" gives 11. "UPTS" and
// "UPTE" come before "UPT", which both of them contain.
constexpr SubKey kLongKeys[] = {
    { "UTT", 11, P::kEditUartTimer },
    { "UPSTEP", 14, P::kEditStep },
    { "UPTS", 12, P::kEditSpanStart },
    { "UPTE", 12, P::kEditSpanEnd },
    { "LOGPOS", 14, P::kEditLogPos },
    { "LOGT", 12, P::kEditLogTimer },
    { "UPT", 11, P::kEditGprsTimer },
};

// One width per column, each 60.
constexpr int kColumnWidths[CExtSensorPage::kColumnCount]
    = { 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60 };
constexpr int kImages[] = { CExtSensorPage::kIconSensor };
// Headings come from kSection with "LISTC%d" keys. rows 0 leaves the table empty until data
// arrives.
constexpr kit::TableSpec kTable {
    .section = kSection,
    .headingPattern = "LISTC%d",
    .widths = kColumnWidths,
    .rows = 0,
    .images = kImages,
    .headingTips = true,
};

// The two forms of an option answer, "$EXTEMP" with a short sub-key and "$EXTTMP" with a
// long one, fill the same controls: the first sub-key found after byte 7 names the
// control, and the value starts at a fixed byte of the line.
template<std::size_t N> void setOption(CDialog& page, const LineView& line, const SubKey (&keys)[N])
{
    // The search skips the seven-byte prefix, but the value is read from the whole line at key.at.
    const LineView rest(line.from(7));
    for (const SubKey& key : keys) {
        if (rest.has(key.key)) {
            // For "$EXTTMPUPTS" followed by one byte and a value, "UPTS" is found, byte 11 is
            // skipped, and the span start edit gets the value from byte 12.
            page.SetDlgItemText(key.id, wire::decode(line.from(key.at)));
            return;
        }
    }
}

} // namespace

// The base receives the icon, the row commands and kSection. The data-tip list is handed to LayOut
// with the form layout.
CPageExtTemp::CPageExtTemp()
    : CExtSensorPage(kIconPage, kRowCommands, kSection)
{
    kit::createControls(*this, m_frame.body(), kSettings);
    auto* list = new CDataTipListCtrl(m_frame.body());
    list->SetSingleSelection(true);
    LayOut(list, kit::formLayout(*this, kSettings));
}

bool CPageExtTemp::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // Filled lists start with no selection, as the page's values do.
    kit::clear(*this, { kComboSensorType, kComboUnit });
    SetDlgItemText(kGroup, m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(kSection)));
    // Adds the columns, their headings and widths, and the sensor image, with no rows.
    kit::buildTable(*m_listSensors, m_ini, kTable);
    m_listSensors->SetExtendedStyle(m_listSensors->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    // No row yet: the list shows its headings and one row's room.
    m_listSensors->setFixedHeight(m_listSensors->horizontalHeader()->sizeHint().height() * 3);
    m_scroller.setup();
    return true;
}

void CPageExtTemp::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

// Plain rules fill their controls from fixed bytes, and the lambda handles only the Act::Call
// rules.
void CPageExtTemp::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(
        *this, LineView(line), kParse, kit::Match::First, [this](const kit::KeyRule& rule, const LineView& view) {
            switch (rule.id) {
            case kFlags:
                // rule.at is 13, one past the twelve-byte "$EXTTMPFLAGS".
                ApplyFlags(view.from(rule.at));
                break;
            case kShortOption:
                // The short and long forms share setOption, and only the sub-key table differs.
                setOption(*this, view, kShortKeys);
                break;
            case kLongOption:
                setOption(*this, view, kLongKeys);
                break;
            default:
                break; // readings and sensor lines the page does not show
            }
        });
}

void CPageExtTemp::Reload()
{
    // The table keeps its cells.
    ClearSharedOptions();
    // Clears the four controls that have answer keys of their own. The combos return to no
    // selection, as in OnInitDialog.
    kit::clear(*this, { kComboSensorType, kComboUnit, kEditSmsTo, kChkFilter });
    // The page is marked busy before the dump request, whose answers come back through ParseLine.
    m_sender.PostPageBusy();
    SendLine(0, wire::format("%%DUMP_DS1\r"), nullptr, 0);
}

void CPageExtTemp::WriteSettings(int toFile, CStdioFile* file)
{
    // Reload follows only when writeSettings returns true and the lines went to the device. A
    // write to a file never reloads.
    if (kit::writeSettings(*this, m_sender, toFile, file, kSave) && !toFile)
        Reload();
}

// Registers the page under PageId::ExtTemp.
GWX_REGISTER_PAGE(CPageExtTemp, PageId::ExtTemp)
