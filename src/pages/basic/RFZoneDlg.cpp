/*
 * Three editors for one row of the wireless zones page share one pattern. The constructor builds
 * the controls from a constant table and lays them out as a form with OK and Cancel below.
 * OnInitDialog loads the captions from the language file and fills what the table cannot, and OnOK
 * copies the controls into the public members before ending with IDOK. The zone editor also
 * carries two one-row phone lists, drawn from hex mask texts when it opens and read back as
 * numeric masks on OK.
 */
#include "pages/basic/RFZoneDlg.h"

#include "link/IniFile.h"
#include "link/TextCoding.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "ui/XListCtrl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The language file section for the captions of all three editors, for the phone list headings and
// for the name's accessible name.
constexpr const char* kSection = "PageRFZone";

using Z = CRFZoneDlg;
using C = CRFControllerDlg;
using S = CRfSirenDlg;
using kit::Kind;

// The same table goes to createControls, formLayout and loadCaptions, so an entry here is created,
// placed in the form and captioned together. A buddy ties a check box or label to its combo. The
// two combos have no items here: OnInitDialog fills them.
constexpr kit::Control kZoneControls[] = {
    { .id = Z::kChkEnable, .kind = Kind::Check, .key = "LIST0C4" },
    { .id = Z::kChkSound, .kind = Kind::Check, .key = "LIST0C5" },
    { .id = Z::kChkUrgent, .kind = Kind::Check, .key = "LIST0C6" },
    { .id = Z::kChkSms, .kind = Kind::Check, .key = "LIST0C7" },
    { .id = Z::kChkCall, .kind = Kind::Check, .key = "LIST0C8" },
    { .id = Z::kChkHome, .kind = Kind::Check, .key = "LIST0C10" },
    { .id = Z::kChkInterlock, .kind = Kind::Check, .key = "LIST0C9", .buddy = Z::kComboAlarmOutput },
    { .id = Z::kComboAlarmOutput, .kind = Kind::Combo },
    { .id = Z::kChkAlwaysSound, .kind = Kind::Check, .key = "LIST0C16" },
    { .id = Z::kChkTamper, .kind = Kind::Check, .key = "LIST0C18" },
    { .id = Z::kChkBattery, .kind = Kind::Check, .key = "LIST0C19" },
    { .id = Z::kLabelOutputType, .kind = Kind::Label, .key = "LIST0C17", .buddy = Z::kComboOutputType },
    { .id = Z::kComboOutputType, .kind = Kind::Combo },
    { .id = Z::kEditName, .kind = Kind::MultiLineEdit },
    { .id = IDOK, .kind = Kind::Button, .key = "OK", .section = "Buttons" },
    { .id = IDCANCEL, .kind = Kind::Button, .key = "CANCEL", .section = "Buttons" },
};

// The controller's boxes take the same caption keys as the zone's enable and always sound boxes,
// though its always sound id has the number the zone uses for its sound box.
constexpr kit::Control kControllerControls[] = {
    { .id = C::kChkEnable, .kind = Kind::Check, .key = "LIST0C4" },
    { .id = C::kChkAlwaysSound, .kind = Kind::Check, .key = "LIST0C16" },
    { .id = C::kEditName, .kind = Kind::MultiLineEdit },
    { .id = IDOK, .kind = Kind::Button, .key = "OK", .section = "Buttons" },
    { .id = IDCANCEL, .kind = Kind::Button, .key = "CANCEL", .section = "Buttons" },
};

// The volume items, in the order of m_nVolume's index: 0 to 2 select one of them.
constexpr const char* kVolumes[] = { "VOL_0", "VOL_1", "VOL_2" };
constexpr kit::Control kSirenControls[] = {
    { .id = S::kLabelVolume, .kind = Kind::Label, .key = "SIRENVOL", .buddy = S::kComboVolume },
    { .id = S::kComboVolume, .kind = Kind::Combo, .items = kVolumes },
    { .id = IDOK, .kind = Kind::Button, .key = "OK", .section = "Buttons" },
    { .id = IDCANCEL, .kind = Kind::Button, .key = "CANCEL", .section = "Buttons" },
};

constexpr int kMaskWidths[] = { 60, 30 };

// OK and Cancel at the bottom right, under the dialog's own layout.
void addButtons(CDialog& dialog, QVBoxLayout* column)
{
    auto* ok = dialog.GetDlgItemAs<QPushButton>(IDOK);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(dialog.GetDlgItem(IDCANCEL));
    column->addLayout(buttons);
}

void buildMaskList(CXListCtrl& list, const QString& heading)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, heading, LVCFMT_LEFT, kMaskWidths[0]);
    // Column 0 holds the heading, so the phone columns run from 1 to kPhoneCount and are captioned
    // one lower: column 1 is Cs0, column 10 is Cs9.
    for (int k = 1; k <= Z::kPhoneCount; ++k)
        list.InsertColumn(k, QStringLiteral("Cs%1").arg(k - 1), LVCFMT_LEFT, kMaskWidths[1]);
    list.InsertItem(0, QString());
    // The height is fixed to the header, the rows, both frame edges and 20 more, so the list takes
    // no more room than its one row needs.
    list.setFixedHeight(
        list.horizontalHeader()->sizeHint().height() + list.verticalHeader()->length() + 2 * list.frameWidth() + 20);
}

QLabel* picture(int icon)
{
    auto* label = new QLabel;
    label->setPixmap(kit::icon(icon).pixmap(32, 32));
    return label;
}

} // namespace

CRFZoneDlg::CRFZoneDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kZoneControls);
    // Registering the lists under kListSms and kListRing lets the id-based calls in OnInitDialog
    // reach them.
    m_listSms = RegisterControl(kListSms, new CXListCtrl(this));
    m_listRing = RegisterControl(kListRing, new CXListCtrl(this));
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kZoneControls));
    // Each list gets a row of its own with its icon on the left, and the stretch factor gives the
    // list the row's spare width.
    for (auto [list, icon] : { std::pair { m_listSms, kIconSmsList }, std::pair { m_listRing, kIconRingList } }) {
        auto* row = new QHBoxLayout;
        row->addWidget(picture(icon));
        row->addWidget(list, 1);
        column->addLayout(row);
    }
    addButtons(*this, column);
    // A zone is a 24-hour zone or a home zone, never both.
    MapCommand(kChkUrgent, [this] { CheckDlgButton(kChkHome, 0); });
    // Neither handler looks at the new state of its own box, so unticking one box clears the other
    // too.
    MapCommand(kChkHome, [this] { CheckDlgButton(kChkUrgent, 0); });
}

bool CRFZoneDlg::OnInitDialog()
{
    // The base call comes before the combos are filled, so each combo's selection is set again
    // with ComboSetCurSel once its items are in.
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kZoneControls, kSection);

    const auto syschar
        = [&ini](const char* key) { return ini.GetString(QString::fromLatin1(key), QStringLiteral("SYSCHAR")); };
    ComboResetContent(kComboOutputType);
    // The item order is the index kept in m_nOutputType: 0, 1 and 2 stand for these keys in turn.
    for (const char* key : { "OC_PULSE", "OC_ON", "OC_OFF" })
        ComboAddString(kComboOutputType, syschar(key));
    ComboSetCurSel(kComboOutputType, m_nOutputType);

    setWindowIcon(kit::icon(kIconEdit));
    ComboResetContent(kComboAlarmOutput);
    // With kOutputNone at 4 this adds four items, numbered 0 to 3 after the LINKDO text, so the NC
    // item lands at index 4, the value of kOutputNone.
    for (int k = 0; k < kOutputNone; ++k)
        ComboAddString(kComboAlarmOutput, QStringLiteral("%1%2").arg(syschar("LINKDO")).arg(k));
    ComboAddString(kComboAlarmOutput, syschar("NC"));
    // Any index outside 0 to kOutputNone, the default -1 among them, opens on the NC item. A value
    // of 7 becomes 4, and unless the user picks another item, OnOK hands back 4.
    if (m_nAlarmOutput < 0 || m_nAlarmOutput > kOutputNone)
        m_nAlarmOutput = kOutputNone;
    ComboSetCurSel(kComboAlarmOutput, m_nAlarmOutput);

    buildMaskList(*m_listSms, ini.GetString(QStringLiteral("LIST0C7"), QString::fromLatin1(kSection)));
    buildMaskList(*m_listRing, ini.GetString(QStringLiteral("LIST0C8"), QString::fromLatin1(kSection)));
    // This reads the check boxes' text, so it must follow loadCaptions for the lists to get the
    // translated names.
    SetDlgItemAccessibleName(kListSms, GetDlgItemText(kChkSms));
    SetDlgItemAccessibleName(kListRing, GetDlgItemText(kChkCall));
    SetDlgItemAccessibleName(kEditName, ini.GetString(QStringLiteral("LIST0C12"), QString::fromLatin1(kSection)));
    FillSmsList();
    FillRingList();

    setWindowTitle(m_strName);
    // The row type picks the icon: 1 gives a sensor and 2 a controller. Any other value keeps the
    // edit icon set above.
    if (m_nRowType == 1)
        setWindowIcon(kit::icon(kIconSensor));
    else if (m_nRowType == 2)
        setWindowIcon(kit::icon(kIconController));
    return true;
}

// Upper-cases the caller's member itself. Empty text means every bit set; otherwise the text is
// read as hex, so "3f" becomes "3F" and the mask 0x3F. showMask then draws the mask in row 0 from
// column 1, over kPhoneCount columns.
void CRFZoneDlg::fillList(CXListCtrl& list, QString& maskText)
{
    maskText = maskText.toUpper();
    const quint32 mask = maskText.isEmpty() ? 0xFFFFFFFFu : HexToDword(maskText.toLatin1());
    kit::showMask(list, 0, mask, 1, kPhoneCount);
}

void CRFZoneDlg::FillSmsList()
{
    fillList(*m_listSms, m_strSmsMask);
}

void CRFZoneDlg::FillRingList()
{
    fillList(*m_listRing, m_strRingMask);
}

void CRFZoneDlg::DoDataExchange(DataExchange& dx)
{
    // UpdateData(true) copies each control into its member through these pairs, and the other
    // direction uses the same pairs. The phone lists are not part of the exchange: OnInitDialog
    // and OnOK handle them.
    dx.check(kChkEnable, m_bEnable);
    dx.check(kChkSound, m_bSound);
    dx.check(kChkUrgent, m_bUrgent);
    dx.check(kChkSms, m_bSms);
    dx.check(kChkCall, m_bCall);
    dx.check(kChkHome, m_bHome);
    dx.check(kChkInterlock, m_bInterlock);
    dx.check(kChkAlwaysSound, m_bAlwaysSound);
    dx.check(kChkTamper, m_bTamper);
    dx.check(kChkBattery, m_bBattery);
    dx.comboIndex(kComboAlarmOutput, m_nAlarmOutput);
    dx.comboIndex(kComboOutputType, m_nOutputType);
    dx.multiLineText(kEditName, m_strName);
}

void CRFZoneDlg::OnOK()
{
    UpdateData(true);
    // Only phones 0 to 9 exist: the bits above them are never set.
    m_dwSmsMask = kit::readMask(*m_listSms, 0, 1, kPhoneCount);
    // Only the numeric masks are written back, while m_strSmsMask and m_strRingMask keep the
    // upper-cased text from opening. An empty text that opened as 0xFFFFFFFF comes back with the
    // bits above the last phone cleared.
    m_dwRingMask = kit::readMask(*m_listRing, 0, 1, kPhoneCount);
    EndDialog(IDOK);
}

CRFControllerDlg::CRFControllerDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControllerControls);
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kControllerControls));
    addButtons(*this, column);
}

bool CRFControllerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControllerControls, kSection);
    SetDlgItemAccessibleName(kEditName, ini.GetString(QStringLiteral("LIST0C12"), QString::fromLatin1(kSection)));
    // The title is the controller's name as given. Unlike the zone editor, this editor sets no
    // icon.
    setWindowTitle(m_strName);
    return true;
}

void CRFControllerDlg::DoDataExchange(DataExchange& dx)
{
    dx.check(kChkEnable, m_bEnable);
    dx.check(kChkAlwaysSound, m_bAlwaysSound);
    dx.multiLineText(kEditName, m_strName);
}

void CRFControllerDlg::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}

CRfSirenDlg::CRfSirenDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kSirenControls);
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kSirenControls));
    addButtons(*this, column);
}

bool CRfSirenDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kSirenControls, kSection);
    // loadCaptions fills the volume list from kVolumes, so the selection can be set right after
    // it.
    ComboSetCurSel(kComboVolume, m_nVolume);
    return true;
}

void CRfSirenDlg::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kComboVolume, m_nVolume);
}

void CRfSirenDlg::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}
