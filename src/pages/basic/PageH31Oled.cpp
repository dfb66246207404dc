/*
 * Builds the H31 OLED page from one settings table, which creates the controls and the form
 * layout, supplies the captions, drives the data exchange and gives both the parse keys and the
 * Save lines. A reload blanks the seven value controls and asks the device for its H31 dump. Save
 * writes the six flags and the time-out as one block, then reloads. An answer line reaches
 * ParseLine: the time-out key fills the edit, and the flag key hands its comma list to ParseFlags,
 * which sets the boxes in kFlagBoxes order.
 */
#include "pages/basic/PageH31Oled.h"

#include "app/PageRegistry.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>
#include <cstdlib>
#include <string>

namespace
{

using P = CPageH31Oled;
using kit::Kind;

// Language file section the captions of the table's rows are read from in OnInitDialog.
constexpr const char* kSection = "PageH31";
constexpr int kContentWidth = 520;
// A flag field longer than this is cut; the device never sends more than a digit.
constexpr int kFieldSize = 31;

// Each check row ties a control id and caption key to the member the data exchange fills and to
// the format of its Save line; the label row carries only a caption, and the buttons only a
// caption or icon.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kChkAlarmPage, .kind = Kind::Check, .key = "CHECK0" }, &P::m_bAlarmPage, {}, "%%H31ALARMPAGE%d\r" },
    { { .id = P::kChkPage0, .kind = Kind::Check, .key = "CHECK1" }, &P::m_bPage0, {}, "%%H31PAGE0=%d\r" },
    { { .id = P::kChkPage1, .kind = Kind::Check, .key = "CHECK2" }, &P::m_bPage1, {}, "%%H31PAGE1=%d\r" },
    { { .id = P::kChkViewLogAll, .kind = Kind::Check, .key = "CHECK3" }, &P::m_bViewLogAll, {},
        "%%H31VIEWLOGALL=%d\r" },
    { { .id = P::kChkPageLog, .kind = Kind::Check, .key = "CHECK4" }, &P::m_bPageLog, {}, "%%H31PAGELOG=%d\r" },
    { { .id = P::kChkPageDisconn, .kind = Kind::Check, .key = "CHECK5" }, &P::m_bPageDisconn, {},
        "%%H31PAGEDISCONN=%d\r" },
    { { .id = P::kLabelLedTo, .kind = Kind::Label, .key = "LEDTO", .buddy = P::kEditLedTo } },
    { { .id = P::kEditLedTo, .kind = Kind::Edit }, &P::m_strLedTo, kit::text("$H31OLEDTO", 11), "%%H31LEDTO=%s\r" },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Id of the only Call rule, so the ParseLine callback needs no switch on it.
enum Tag { kFlags = 1 };
// The time-out is tested first: a line holding both keys only sets the edit.
constexpr auto kParse
    = kit::keyRules(kSettings, { P::kEditLedTo, kit::KeyRule { "$H31FLAG", kit::Act::Call, kFlags } });

constexpr auto kSave = kit::lines<P>(kSettings,
    { P::kChkAlarmPage, P::kChkPage0, P::kChkPage1, P::kChkViewLogAll, P::kChkPageLog, P::kChkPageDisconn,
        P::kEditLedTo });

} // namespace

CPageH31Oled::CPageH31Oled()
    : m_sender(*this, kSendRounds)
    , m_frame(*this, kGroup, kIconPage, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.body()->setLayout(kit::formLayout(*this, kSettings));
    m_frame.placeButtons();
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageH31Oled::OnSave);
    MapCommand(kBtnReload, &CPageH31Oled::OnReload);
}

bool CPageH31Oled::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    SetDlgItemText(kGroup, QStringLiteral("OLED"));
    return true;
}

void CPageH31Oled::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageH31Oled::ParseLine(QByteArrayView line)
{
    // "$H31FLAG" has eight characters, so from(9) skips the key and one separator: "$H31FLAG
    // 1,0,25" hands "1,0,25" to ParseFlags.
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First,
        [this](const kit::KeyRule&, const LineView& view) { ParseFlags(view.from(9)); });
}

// Worked through "1,0,25": the commas close "1" and "0", the end of the text closes "25", so the
// first three boxes become 1, 0 and 1, and the loop stops; the last three boxes keep their state.
void CPageH31Oled::ParseFlags(QByteArrayView list)
{
    std::string field;
    int k = 0;
    // A comma, a CR or the end of the text closes a field; fields after the sixth go.
    for (qsizetype i = 0; i <= list.size() && k < int(std::size(kFlagBoxes)); ++i) {
        const char c = i < list.size() ? list[i] : '\0';
        if (c == ',' || c == '\r' || c == '\0') {
            // atoi gives 0 for an empty or non-numeric field, which clears the box; any non-zero
            // number, "25" included, checks it.
            CheckDlgButton(kFlagBoxes[k++], std::atoi(field.c_str()) != 0 ? 1 : 0);
            field.clear();
            if (c == '\0')
                break;
        } else if (int(field.size()) < kFieldSize) {
            field += c;
        }
    }
}

// Only the controls that answers fill are cleared; the label and the buttons keep their text.
void CPageH31Oled::ResetControls()
{
    kit::clear(
        *this, { kChkAlarmPage, kChkPage0, kChkPage1, kChkViewLogAll, kChkPageLog, kChkPageDisconn, kEditLedTo });
}

// The controls are blanked before the dump is requested, so a value the device does not send back
// shows empty rather than stale.
void CPageH31Oled::OnReload()
{
    ResetControls();
    m_sender.Write(wire::format("%%DUMP_H31\r"));
}

// toFile 0 with no file sends the block to the device; the reload then reads back what the device
// took.
void CPageH31Oled::OnSave()
{
    WriteSettings(0, nullptr);
    OnReload();
}

// UpdateData(true) copies the controls into the members before kSave formats them; when the block
// tests false nothing is written and Commit is not reached.
void CPageH31Oled::WriteSettings(int toFile, CStdioFile* file)
{
    UpdateData(true);
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    kit::writeLines(*this, block, kSave);
    block.Commit();
}

AckResult CPageH31Oled::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

GWX_REGISTER_PAGE(CPageH31Oled, PageId::H31Oled)
