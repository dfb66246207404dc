/*
 * Builds the modal dialog that edits one master register row of the Modbus page. SetRowValues
 * turns the row's cell texts into members before the dialog runs. OnInitDialog then fills the
 * type, output and mask lists and selects the values from those members. DoDataExchange pairs the
 * controls with members. OnTypeChange and ShowTypeFields switch between bit fields and register
 * fields. OnOK reads the controls and the mask grid back into members, mapping "no output" to 255,
 * for the caller to send.
 */
#include "pages/links/ModmasterSetupDlg.h"

#include "link/IniFile.h"
#include "link/TextCoding.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"
#include "ui/XListCtrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using D = CModmasterSetupDlg;
using kit::Kind;

// Language-file section for the captions of kControls.
constexpr const char* kSection = "PageMbusParams";

constexpr const char* kStates[] = { "OFF", "ON" };
// Order matters: an item's index is the type number SetRowValues derives and ShowTypeFields tests,
// with 0 and 3 as the bit types.
constexpr const char* kTypes[] = { "Coil", "Keep(Holding)", "Input", "Discrete State" };
constexpr const char* kDrivers[]
    = { "0: Rs-485", "1: Eth0 Client0", "2: Eth0 Client1", "3: Eth0 Client2", "4: Eth0 Client3", "5: Lora" };

// Creation and caption table. The range label's buddy is the low end, and the mask check box names
// the mask edit as its buddy. The "Buttons" section supplies the OK and Cancel captions instead of
// kSection.
constexpr kit::Control kControls[] = {
    { .id = D::kLabelName, .kind = Kind::Label, .key = "LAB_NAME", .buddy = D::kEditName },
    { .id = D::kEditName, .kind = Kind::Edit },
    { .id = D::kLabelCopy, .kind = Kind::Label, .key = "LAB_COPY", .buddy = D::kEditCopy },
    { .id = D::kEditCopy, .kind = Kind::Edit },
    { .id = D::kLabelSlave, .kind = Kind::Label, .key = "LAB_SID", .buddy = D::kEditSlave },
    { .id = D::kEditSlave, .kind = Kind::Edit },
    { .id = D::kLabelRegAddr, .kind = Kind::Label, .key = "LAB_REGID", .buddy = D::kEditRegAddr },
    { .id = D::kEditRegAddr, .kind = Kind::Edit },
    { .id = D::kLabelRegType, .kind = Kind::Label, .key = "LAB_REGTYPE", .buddy = D::kCboRegType },
    { .id = D::kCboRegType, .kind = Kind::Combo },
    { .id = D::kChk32Bit, .kind = Kind::Check, .key = "LAB_32BIT" },
    { .id = D::kChkFloat, .kind = Kind::Check, .key = "LAB_FLOAT" },
    { .id = D::kChkSound, .kind = Kind::Check, .key = "LISTC21" },
    { .id = D::kChkRecoverySms, .kind = Kind::Check, .key = "LISTC22" },
    { .id = D::kChkUnsigned, .kind = Kind::Check, .key = "LAB_UNSIGNED" },
    { .id = D::kChkWordInverse, .kind = Kind::Check, .key = "LAB_LITEND" },
    { .id = D::kChkByteInverse, .kind = Kind::Check, .key = "LAB_BYTEINVERSE" },
    { .id = D::kChkDriverFlag, .kind = Kind::Check, .key = "LISTC27" },
    { .id = D::kLabelState, .kind = Kind::Label, .key = "LAB_REGNS", .buddy = D::kCboState },
    { .id = D::kCboState, .kind = Kind::Combo, .items = kStates, .fixedItems = true },
    { .id = D::kLabelRange, .kind = Kind::Label, .key = "LAB_REGNR", .buddy = D::kEditRangeLow },
    { .id = D::kEditRangeLow, .kind = Kind::Edit },
    { .id = D::kEditRangeHigh, .kind = Kind::Edit },
    { .id = D::kLabelLag, .kind = Kind::Label, .key = "LAB_LAG", .buddy = D::kEditLag },
    { .id = D::kEditLag, .kind = Kind::Edit },
    { .id = D::kLabelGain, .kind = Kind::Label, .key = "LAB_REGGAIN", .buddy = D::kEditGain },
    { .id = D::kEditGain, .kind = Kind::Edit },
    { .id = D::kLabelAdjust, .kind = Kind::Label, .key = "LAB_REGADJ", .buddy = D::kEditAdjust },
    { .id = D::kEditAdjust, .kind = Kind::Edit },
    { .id = D::kLabelUpload, .kind = Kind::Label, .key = "LAB_REGUP", .buddy = D::kEditUpload },
    { .id = D::kEditUpload, .kind = Kind::Edit },
    { .id = D::kChkMaskEnable, .kind = Kind::Check, .key = "LISTC20", .buddy = D::kEditMask },
    { .id = D::kEditMask, .kind = Kind::Edit },
    { .id = D::kLabelOutputs, .kind = Kind::Label, .key = "LAB_REGINTERLOCK", .buddy = D::kCboLinkOut },
    { .id = D::kCboLinkOut, .kind = Kind::Combo },
    { .id = D::kCboRecoverOut, .kind = Kind::Combo },
    { .id = D::kLabelSmsLag1, .kind = Kind::Label, .key = "LISTC23", .buddy = D::kEditSmsLag1 },
    { .id = D::kEditSmsLag1, .kind = Kind::Edit },
    { .id = D::kLabelSmsLag2, .kind = Kind::Label, .key = "LISTC24", .buddy = D::kEditSmsLag2 },
    { .id = D::kEditSmsLag2, .kind = Kind::Edit },
    { .id = D::kLabelDriver, .kind = Kind::Label, .key = "LISTC26", .buddy = D::kCboDriver },
    { .id = D::kCboDriver, .kind = Kind::Combo, .items = kDrivers, .fixedItems = true },
    { .id = D::kBtnHidden, .kind = Kind::Button, .hidden = true },
    { .id = IDCANCEL, .kind = Kind::Button, .key = "CANCEL", .section = "Buttons", .icon = kit::kIconCancel },
    { .id = IDOK, .kind = Kind::Button, .key = "OK", .section = "Buttons", .icon = kit::kIconSave },
};

// The register's fields, shown for every type but the two bit types.
constexpr int kRegisterFields[] = { D::kLabelRange, D::kEditRangeLow, D::kEditRangeHigh, D::kLabelGain, D::kEditGain,
    D::kLabelUpload, D::kEditUpload, D::kLabelAdjust, D::kEditAdjust, D::kChkMaskEnable, D::kEditMask, D::kLabelLag,
    D::kEditLag, D::kChk32Bit, D::kChkWordInverse, D::kChkByteInverse, D::kChkFloat, D::kChkUnsigned };

// An output number from its cell: 20 (none) unless the cell is digits only below 20.
int outputFromCell(const QString& cell)
{
    // A cell that is not all digits, such as "abc" or "-1", maps to kNoOutput.
    const QByteArray bytes = cell.toLatin1();
    if (!IsAllDigits(bytes))
        return D::kNoOutput;
    const int n = kit::leadingInt(QByteArrayView(bytes));
    // Example: "5" gives 5, and "25" is at or above 20, so it gives kNoOutput.
    return n >= D::kNoOutput || n < 0 ? D::kNoOutput : n;
}

} // namespace

CModmasterSetupDlg::CModmasterSetupDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    // Cached list pointers are used by OnInitDialog and OnTypeChange. They are valid only because
    // createControls ran first.
    m_cboRecoverOut = GetDlgItemAs<QComboBox>(kCboRecoverOut);
    m_cboDriver = GetDlgItemAs<QComboBox>(kCboDriver);
    m_cboLinkOut = GetDlgItemAs<QComboBox>(kCboLinkOut);
    m_cboNormalState = GetDlgItemAs<QComboBox>(kCboState);
    m_cboRegType = GetDlgItemAs<QComboBox>(kCboRegType);
    m_btnOk = GetDlgItemAs<QPushButton>(IDOK);
    m_btnCancel = GetDlgItemAs<QPushButton>(IDCANCEL);
    m_btnOk->setDefault(true);
    // The mask grid is registered under kListMasks so it can be reached by id like the table's
    // controls.
    m_listMasks = RegisterControl(kListMasks, new CXListCtrl(this));
    // activated fires only on a user choice, so programmatic selections in OnInitDialog do not
    // re-run OnTypeChange.
    connect(m_cboRegType, &QComboBox::activated, this, [this] { OnTypeChange(); });

    // Two columns of label and field; the range's two ends and the two outputs side by
    // side; the check boxes in a block of their own; the mask grid and the buttons below.
    auto* form = new QGridLayout;
    int row = 0;
    // A field with no second control spans columns 1 and 2; with one, the field takes column 1 and
    // the second takes column 2. Example: the range row puts its low and high edits side by side.
    const auto pair = [&](int label, int field, int second = 0) {
        form->addWidget(GetDlgItem(label), row, 0);
        form->addWidget(GetDlgItem(field), row, 1, 1, second ? 1 : 2);
        if (second)
            form->addWidget(GetDlgItem(second), row, 2);
        ++row;
    };
    pair(kLabelName, kEditName);
    pair(kLabelCopy, kEditCopy);
    pair(kLabelSlave, kEditSlave);
    pair(kLabelRegAddr, kEditRegAddr);
    pair(kLabelRegType, kCboRegType);
    pair(kLabelState, kCboState);
    pair(kLabelRange, kEditRangeLow, kEditRangeHigh);
    pair(kLabelLag, kEditLag);
    pair(kLabelGain, kEditGain);
    pair(kLabelAdjust, kEditAdjust);
    pair(kLabelUpload, kEditUpload);
    pair(kChkMaskEnable, kEditMask);
    pair(kLabelOutputs, kCboLinkOut, kCboRecoverOut);
    pair(kLabelSmsLag1, kEditSmsLag1);
    pair(kLabelSmsLag2, kEditSmsLag2);
    pair(kLabelDriver, kCboDriver);
    auto* checks = new QGridLayout;
    const int boxes[] = { kChk32Bit, kChkFloat, kChkUnsigned, kChkWordInverse, kChkByteInverse, kChkSound,
        kChkRecoverySms, kChkDriverFlag };
    // Eight boxes, four per row: index 5 lands at row 1, column 1.
    for (int i = 0; i < int(std::size(boxes)); ++i)
        checks->addWidget(GetDlgItem(boxes[i]), i / 4, i % 4);

    auto* buttons = new QHBoxLayout;
    // The hidden button still takes a slot at the left of the button row.
    buttons->addWidget(GetDlgItem(kBtnHidden));
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(checks);
    column->addWidget(m_listMasks);
    column->addLayout(buttons);
}

void CModmasterSetupDlg::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kCboRecoverOut, m_nRecoverOut);
    dx.comboIndex(kCboDriver, m_nDriver);
    dx.comboIndex(kCboLinkOut, m_nLinkOut);
    dx.comboIndex(kCboState, m_nNormalState);
    dx.comboIndex(kCboRegType, m_nRegType);
    dx.text(kEditRegAddr, m_strRegAddr);
    dx.text(kEditSlave, m_strSlaveId);
    dx.text(kEditRangeLow, m_strRangeLow);
    dx.text(kEditRangeHigh, m_strRangeHigh);
    dx.text(kEditGain, m_strGain);
    dx.text(kEditName, m_strName);
    dx.text(kEditUpload, m_strUploadStep);
    dx.text(kEditAdjust, m_strAdjust);
    dx.text(kEditMask, m_strMask);
    dx.check(kChk32Bit, m_b32Bit);
    dx.check(kChkWordInverse, m_bWordInverse);
    dx.check(kChkFloat, m_bFloat);
    dx.check(kChkUnsigned, m_bUnsigned);
    dx.check(kChkByteInverse, m_bByteInverse);
    dx.text(kEditLag, m_strAlarmLag);
    dx.check(kChkMaskEnable, m_bMaskEnable);
    dx.text(kEditCopy, m_strCopyCount);
    dx.check(kChkSound, m_bSound);
    dx.check(kChkRecoverySms, m_bRecoverySms);
    dx.text(kEditSmsLag1, m_strSmsLag1);
    dx.text(kEditSmsLag2, m_strSmsLag2);
    dx.check(kChkDriverFlag, m_bDriverFlag);
}

void CModmasterSetupDlg::SetRowValues(const QString& slave, const QString& regAddr, const QString& type,
    const QString& state, const QString& name, const QString& gain, const QString& rangeLow, const QString& rangeHigh,
    const QString& uploadStep, const QString& adjust, const QString& mask, const QString& linkOut,
    const QString& alarmLag, const QString& driver, const QString& driverFlag, const QString& recoverOut)
{
    // Only cell texts are stored here, and nothing is validated; the lists are selected from these
    // members in OnInitDialog.
    m_strSlaveId = slave;
    m_strRegAddr = regAddr;
    m_strRangeLow = rangeLow;
    m_strRangeHigh = rangeHigh;
    m_strGain = gain;
    m_strName = name;
    m_strUploadStep = uploadStep;
    m_strAlarmLag = alarmLag;
    m_strAdjust = adjust;
    m_strMask = mask;
    m_nLinkOut = outputFromCell(linkOut);
    m_nRecoverOut = outputFromCell(recoverOut);
    // The driver and its flag are taken through kit::cellNumber rather than the stricter
    // digits-only rule of the outputs.
    m_nDriver = kit::cellNumber(driver);
    m_bDriverFlag = kit::cellNumber(driverFlag);
    // "Input" is tested first and a match ends the chain. Text matching none of the four leaves
    // m_nRegType unchanged, -1 on a fresh dialog.
    if (type.contains(QLatin1String("Input")))
        m_nRegType = 2;
    else if (type.contains(QLatin1String("Keep")))
        m_nRegType = 1;
    else if (type.contains(QLatin1String("Coil")))
        m_nRegType = 0;
    else if (type.contains(QLatin1String("Discrete")))
        m_nRegType = 3;
    // Any state text without "OFF", the empty text included, selects 1 (ON).
    m_nNormalState = state.contains(QLatin1String("OFF")) ? 0 : 1;
}

quint32 CModmasterSetupDlg::MaskFromText(const QString& text)
{
    // The text is upper-cased first so lower-case hex digits match the table below.
    const QByteArray hex = text.toUpper().toLatin1();
    // Empty means all mask bits: (1 << 10) - 1 = 1023.
    if (hex.isEmpty())
        return (1u << kMaskBits) - 1;
    // Eight characters or more go through HexToDword.
    if (hex.size() >= 8)
        return HexToDword(hex);
    // A shorter text is the number its digits give; a character that is no hex digit
    // counts 0, as in the eight-digit form.
    quint32 value = 0;
    // At most seven digits reach this loop, so the value stays below 2^28 and cannot overflow.
    // Example: "3F" gives 3 * 16 + 15 = 63.
    for (const char c : hex) {
        // indexOf gives -1 for a non-hex character, which max() turns into 0.
        const int digit = QByteArrayView("0123456789ABCDEF").indexOf(c);
        value = value * 16 + quint32(std::max(digit, 0));
    }
    return value;
}

bool CModmasterSetupDlg::OnInitDialog()
{
    // The base initialisation runs before the lists are filled, so every list selection below is
    // set by hand from the members.
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, kSection);
    setWindowTitle(QStringLiteral("Mod Master"));

    m_cboRegType->clear();
    for (const char* type : kTypes)
        m_cboRegType->addItem(QString::fromLatin1(type));
    // An unmatched type (-1) leaves the list unselected, and ShowTypeFields then shows the
    // register fields.
    ComboSetCurSel(kCboRegType, m_nRegType);
    ComboSetCurSel(kCboState, m_nNormalState);
    ShowTypeFields(m_nRegType);

    // LINKDO, RLINKDO and NC are read from the language file's SYSCHAR section; each falls back to
    // the section name when missing.
    const QString linkDo = ini.GetString(QStringLiteral("LINKDO"), QStringLiteral("SYSCHAR"));
    const QString relayDo = ini.GetString(QStringLiteral("RLINKDO"), QStringLiteral("SYSCHAR"));
    QStringList outputs;
    // The list is built as 4 linked outputs (indexes 0-3), 8 relay outputs (4-11), 8 MQTT commands
    // (12-19) and the "none" item at index 20. That makes 21 items, matching kOutputItems, and
    // puts "none" at kNoOutput.
    for (int n = 0; n < 4; ++n)
        outputs << linkDo + QString::number(n);
    for (int n = 0; n < 8; ++n)
        outputs << relayDo + QString::number(n);
    for (int n = 0; n < 8; ++n)
        outputs << QStringLiteral("Mqtt%1 Command").arg(n);
    outputs << ini.GetString(QStringLiteral("NC"), QStringLiteral("SYSCHAR"));
    for (QComboBox* combo : { m_cboLinkOut, m_cboRecoverOut }) {
        combo->clear();
        combo->addItems(outputs);
    }
    // Any number outside 0..20 selects "none".
    const auto output = [](int n) { return n < 0 || n > kNoOutput ? kNoOutput : n; };
    ComboSetCurSel(kCboLinkOut, output(m_nLinkOut));
    ComboSetCurSel(kCboRecoverOut, output(m_nRecoverOut));
    ComboSetCurSel(kCboDriver, m_nDriver);

    // Rows and columns are cleared before rebuilding, so running OnInitDialog again does not
    // duplicate columns.
    m_listMasks->DeleteAllItems();
    while (m_listMasks->GetColumnCount() > 0)
        m_listMasks->DeleteColumn(0);
    // Column 0 holds the row name; bit b sits in column b + 1, which is why showMask and readMask
    // start at column 1.
    m_listMasks->InsertColumn(0, QStringLiteral("Register"), LVCFMT_LEFT, 60);
    for (int bit = 0; bit < kMaskBits; ++bit)
        m_listMasks->InsertColumn(bit + 1, QStringLiteral("Cs%1").arg(bit), LVCFMT_LEFT, 30);
    m_listMasks->InsertItem(0, QStringLiteral("SMS"));
    m_listMasks->InsertItem(1, QStringLiteral("Ring"));
    // Row 0 shows the SMS mask and row 1 the ring mask, both from the cell texts through
    // MaskFromText.
    kit::showMask(*m_listMasks, 0, MaskFromText(m_strSmsMask), 1, kMaskBits);
    kit::showMask(*m_listMasks, 1, MaskFromText(m_strRingMask), 1, kMaskBits);
    // The size covers both frames, the row header, the 60-pixel name column and ten 30-pixel bit
    // columns, plus 2 pixels of slack. The grid is fixed at that size so it shows without
    // scrolling.
    int width = 2 * m_listMasks->frameWidth() + m_listMasks->verticalHeader()->width() + 60 + kMaskBits * 30;
    m_listMasks->setFixedSize(width + 2,
        m_listMasks->horizontalHeader()->sizeHint().height() + m_listMasks->verticalHeader()->length()
            + 2 * m_listMasks->frameWidth() + 2);
    return true;
}

void CModmasterSetupDlg::OnTypeChange()
{
    // The controls are read back first so m_nRegType holds the newly chosen type.
    UpdateData(true);
    ShowTypeFields(m_nRegType);
}

void CModmasterSetupDlg::ShowTypeFields(int type)
{
    // Types 0 and 3 count as bits and show the normal-state list; every other type, -1 included,
    // shows the register fields.
    const bool bits = type == 0 || type == 3;
    for (int id : kRegisterFields)
        kit::show(*this, { id }, !bits);
    kit::show(*this, { kLabelState, kCboState }, bits);
}

void CModmasterSetupDlg::OnOK()
{
    m_nSmsMask = 0;
    m_nRingMask = 0;
    UpdateData(true);
    // Index 20, the "none" item, leaves the dialog as 255.
    if (m_nLinkOut >= kNoOutput)
        m_nLinkOut = 255;
    if (m_nRecoverOut >= kNoOutput)
        m_nRecoverOut = 255;
    // The masks are read from grid rows 0 and 1, bits 0 to 9, and replace the zeroes set at the
    // start of this method.
    m_nSmsMask = int(kit::readMask(*m_listMasks, 0, 1, kMaskBits));
    m_nRingMask = int(kit::readMask(*m_listMasks, 1, 1, kMaskBits));
    // The dialog closes without checking any field; the caller gets the members as read.
    EndDialog(IDOK);
}
