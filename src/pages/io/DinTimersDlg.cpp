/*
 * Edits an input's three timing texts. The constructor builds the controls from kControls with a
 * lone OK button, OnInitDialog captions them from the PageDINTo section, and OnOK copies the three
 * edits into the public members.
 */
#include "pages/io/DinTimersDlg.h"

#include "link/IniFile.h"
#include "pages/kit/Controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using D = CDinTimersDlg;

// Each label comes with its buddy edit, followed by OK with the save icon; there is no Cancel
// entry.
constexpr kit::Control kControls[] = {
    { .id = D::kLabelAs, .kind = kit::Kind::Label, .key = "IOAS", .buddy = D::kEditAs },
    { .id = D::kEditAs, .kind = kit::Kind::Edit },
    { .id = D::kLabelLs, .kind = kit::Kind::Label, .key = "IOLS", .buddy = D::kEditLs },
    { .id = D::kEditLs, .kind = kit::Kind::Edit },
    { .id = D::kLabelDelay, .kind = kit::Kind::Label, .key = "TIMELAG", .buddy = D::kEditDelay },
    { .id = D::kEditDelay, .kind = kit::Kind::Edit },
    { .id = IDOK, .kind = kit::Kind::Button, .key = "OK", .section = "Buttons", .icon = kit::kIconSave },
};

} // namespace

CDinTimersDlg::CDinTimersDlg(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    auto* ok = GetDlgItemAs<QPushButton>(IDOK);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(this);
    column->addLayout(kit::formLayout(*this, kControls));
    column->addLayout(buttons);
    setWindowTitle(QStringLiteral("Digital inputs"));
}

void CDinTimersDlg::DoDataExchange(DataExchange& dx)
{
    // The texts are plain text in both directions, so whatever the user types reaches the members
    // on OK.
    dx.text(kEditAs, m_strAs);
    dx.text(kEditLs, m_strLs);
    dx.text(kEditDelay, m_strDelay);
}

bool CDinTimersDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, "PageDINTo");
    return true;
}

void CDinTimersDlg::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}
