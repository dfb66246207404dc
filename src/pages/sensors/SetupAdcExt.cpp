/*
 * Implements the modal editor for one extended analog channel. It lays out two ranges as label,
 * low edit, sign and high edit, then seven label and control rows in one grid. OnInitDialog copies
 * the six value cells into their edits and fills the output and type lists from the language file.
 * OnOK writes the edits and list positions back into m_strValues and m_nType. The opener must fill
 * m_strValues, m_nRow and m_nType before DoModal and read them back after IDOK.
 */
#include "pages/sensors/SetupAdcExt.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Editor.h"
#include "pages/kit/Readers.h"

#include <QGridLayout>
#include <algorithm>

namespace
{

using D = CSetupAdcExt;
using kit::Kind;

// Each label takes its caption from its key in PageADC, except the two ">>>>" signs, which stay as
// written.
constexpr kit::Control kFields[] = {
    { .id = D::kLabelRange1, .kind = Kind::Label, .key = "DLG_TITLE0", .buddy = D::kEditLow1 },
    { .id = D::kEditLow1, .kind = Kind::Edit },
    { .id = D::kLabelTo1, .kind = Kind::Label, .fixed = ">>>>" },
    { .id = D::kEditHigh1, .kind = Kind::Edit },
    { .id = D::kLabelRange2, .kind = Kind::Label, .key = "DLG_TITLE1", .buddy = D::kEditLow2 },
    { .id = D::kEditLow2, .kind = Kind::Edit },
    { .id = D::kLabelTo2, .kind = Kind::Label, .fixed = ">>>>" },
    { .id = D::kEditHigh2, .kind = Kind::Edit },
    { .id = D::kLabelLag1, .kind = Kind::Label, .key = "DLG_TITLE2", .buddy = D::kEditLag1 },
    { .id = D::kEditLag1, .kind = Kind::Edit },
    { .id = D::kLabelLag2, .kind = Kind::Label, .key = "DLG_TITLE3", .buddy = D::kEditLag2 },
    { .id = D::kEditLag2, .kind = Kind::Edit },
    { .id = D::kLabelHoc1, .kind = Kind::Label, .key = "DLG_TITLE4", .buddy = D::kComboHoc1 },
    { .id = D::kComboHoc1, .kind = Kind::Combo },
    { .id = D::kLabelLoc1, .kind = Kind::Label, .key = "DLG_TITLE5", .buddy = D::kComboLoc1 },
    { .id = D::kComboLoc1, .kind = Kind::Combo },
    { .id = D::kLabelHoc2, .kind = Kind::Label, .key = "DLG_TITLE6", .buddy = D::kComboHoc2 },
    { .id = D::kComboHoc2, .kind = Kind::Combo },
    { .id = D::kLabelLoc2, .kind = Kind::Label, .key = "DLG_TITLE7", .buddy = D::kComboLoc2 },
    { .id = D::kComboLoc2, .kind = Kind::Combo },
    { .id = D::kLabelType, .kind = Kind::Label, .key = "ELISTC11", .buddy = D::kComboType },
    { .id = D::kComboType, .kind = Kind::Combo },
};

// The order matches cells 7 to 10 of the row (m_strValues[6] to [9]), both when loading and when
// saving.
constexpr int kOutputCombos[] = { D::kComboHoc1, D::kComboLoc1, D::kComboHoc2, D::kComboLoc2 };
// Edits of values 0 to 5: H, L, lag 1, HS, LS, lag 2.
constexpr int kValueEdits[] = { D::kEditHigh1, D::kEditLow1, D::kEditLag1, D::kEditHigh2, D::kEditLow2, D::kEditLag2 };

} // namespace

CSetupAdcExt::CSetupAdcExt(QWidget* parent)
    : CDialog(parent)
{
    setWindowTitle(QStringLiteral("Extend AD"));
    auto* form = new QWidget(this);
    kit::createControls(*this, form, kFields);
    auto* grid = new QGridLayout(form);
    // Rows 0 and 1 hold the ranges in four columns; rows 2 to 8 hold the pairs, each control
    // spanning columns 1 to 3 under the range edits.
    grid->setContentsMargins(0, 0, 0, 0);
    // The two ranges: a label, the low edit, the sign and the high edit.
    const int ranges[2][4]
        = { { kLabelRange1, kEditLow1, kLabelTo1, kEditHigh1 }, { kLabelRange2, kEditLow2, kLabelTo2, kEditHigh2 } };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            grid->addWidget(GetDlgItem(ranges[r][c]), r, c);
    const int pairs[7][2] = { { kLabelLag1, kEditLag1 }, { kLabelLag2, kEditLag2 }, { kLabelHoc1, kComboHoc1 },
        { kLabelLoc1, kComboLoc1 }, { kLabelHoc2, kComboHoc2 }, { kLabelLoc2, kComboLoc2 },
        { kLabelType, kComboType } };
    for (int r = 0; r < 7; ++r) {
        grid->addWidget(GetDlgItem(pairs[r][0]), r + 2, 0);
        grid->addWidget(GetDlgItem(pairs[r][1]), r + 2, 1, 1, 3);
    }
    kit::createControls(*this, this, kit::kCancelSaveButtons);
    kit::layOutEditor(*this, form, { IDCANCEL, IDOK });
}

void CSetupAdcExt::DoDataExchange(DataExchange& dx)
{
    dx.comboIndex(kComboType, m_nTypeSel);
}

bool CSetupAdcExt::OnInitDialog()
{
    // The base pushes m_nTypeSel into the type list while it is still empty, which only clears it;
    // FillCombos sets the real selection afterwards.
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::loadEditorCaptions(*this, ini, kFields, "PageADC");
    // Example: row 3 gives the PageADC "Title" text followed by " 3".
    setWindowTitle(
        QStringLiteral("%1 %2").arg(ini.GetString(QStringLiteral("Title"), QStringLiteral("PageADC"))).arg(m_nRow));
    for (int i = 0; i < 6; ++i)
        SetDlgItemText(kValueEdits[i], m_strValues[i]);
    FillCombos();
    return true;
}

void CSetupAdcExt::FillCombos()
{
    CIniFile ini;
    // Unlike the captions, the list texts come from the language file, section SYSCHAR for the
    // output names and PageADC for the types.
    kit::openLanguageFile(ini);
    const QString output = ini.GetString(QStringLiteral("LINKDO"), QStringLiteral("SYSCHAR"));
    const QString none = ini.GetString(QStringLiteral("NC"), QStringLiteral("SYSCHAR"));
    // Items 0 to 3 of each output list read "<LINKDO> 0" to "<LINKDO> 3"; the NC text added next
    // becomes item 4.
    for (int i = 0; i < 4; ++i) {
        for (int id : kOutputCombos)
            ComboAddString(id, QStringLiteral("%1 %2").arg(output).arg(i));
    }
    for (int id : kOutputCombos)
        ComboAddString(id, none);
    for (int i = 0; i < 4; ++i) {
        const int value = kit::leadingInt(m_strValues[6 + i]);
        // Example: "2" selects output 2, "255" (kNoOutput) is clamped to item 4, the NC text, and
        // a negative cell clears the selection.
        ComboSetCurSel(kOutputCombos[i], value < 0 ? -1 : std::min(value, 4));
    }
    // Six type items, OC0 to OC5, so valid type indexes are 0 to 5.
    for (int i = 0; i <= 5; ++i)
        ComboAddString(kComboType, ini.GetString(QStringLiteral("OC%1").arg(i), QStringLiteral("PageADC")));
    // A stored type outside 0 to 5 leaves the list with no selection.
    ComboSetCurSel(kComboType, m_nType);
}

void CSetupAdcExt::OnOK()
{
    // Reads the type list's position into m_nTypeSel through DoDataExchange.
    UpdateData(true);
    for (int i = 0; i < 6; ++i)
        m_strValues[i] = GetDlgItemText(kValueEdits[i]);
    // The output number is the item's position, whatever its caption says; the last item
    // (and no choice) names no output.
    for (int i = 0; i < 4; ++i) {
        const int item = ComboGetCurSel(kOutputCombos[i]);
        // Example: item 2 stores "2", while NC (item 4) or no selection stores "255", which
        // FillCombos maps back to NC.
        m_strValues[6 + i] = QString::number(item >= 0 && item < 4 ? item : kNoOutput);
    }
    // With no type selected the channel keeps its previous type instead of becoming -1.
    if (m_nTypeSel >= 0 && m_nTypeSel <= 5)
        m_nType = m_nTypeSel;
    EndDialog(IDOK);
}
