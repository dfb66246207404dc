/*
 * Builds the dialog that edits one server channel of the GPRS page and writes that channel to the
 * device. The constructor creates the controls from kControls and lays them out. OnInitDialog
 * fills the mode list and loads the captions. DoDataExchange moves values between the controls and
 * the public members, and OnOK checks the heartbeat before closing. After the dialog closes,
 * SendChannel formats the members as thirteen lines numbered by m_nChannel and commits them as one
 * block. The members are the only state shared by the caller, the controls and the sending code.
 */
#include "pages/links/GprsSvrSetup.h"

#include "link/IniFile.h"
#include "link/RegSetting.h"
#include "pages/kit/Controls.h"
#include "pages/kit/PageSender.h"
#include "pages/kit/Wire.h"
#include "pages/links/PageGPRS.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using D = CGprsSvrSetup;
using kit::Kind;

// Section of the language file where the captions of kControls and the window title are looked up;
// its text is also the title when no title is found.
constexpr const char* kSection = "PageGPRS";

constexpr const char* kProtocolItems[] = { "Tcp", "Udp" };
constexpr const char* kDtuPortItems[] = { "Rs232", "None", "Rs485", "Eth0 Tcp Bridge 0", "Eth0 DTU0", "Eth0 DTU1",
    "Eth0 Tcp Bridge 1", "Eth0 Tcp Bridge 2", "Eth0 Tcp Bridge 3", "Eth0 Tcp Bridges" };
constexpr const char* kDtuFormatItems[] = { "0: No Header", "1: With Header" };

// One table drives both control creation and captions. Each label names its field as buddy, so the
// label's mnemonic focuses that field. Lists marked fixedItems get their items here. The mode list
// gets none here because OnInitDialog fills it.
constexpr kit::Control kControls[] = {
    { .id = D::kLabelHost, .kind = Kind::Label, .key = "IP", .buddy = D::kEditHost },
    { .id = D::kEditHost, .kind = Kind::Edit },
    { .id = D::kBtnDefault, .kind = Kind::Button, .fixed = "...", .tip = "Default server" },
    { .id = D::kLabelPort, .kind = Kind::Label, .key = "PORT", .buddy = D::kEditPort },
    { .id = D::kEditPort, .kind = Kind::Edit },
    { .id = D::kLabelProtocol, .kind = Kind::Label, .key = "TCP", .buddy = D::kCboProtocol },
    { .id = D::kCboProtocol, .kind = Kind::Combo, .items = kProtocolItems, .fixedItems = true },
    { .id = D::kLabelMode, .kind = Kind::Label, .key = "SRVAPP", .buddy = D::kCboMode },
    { .id = D::kCboMode, .kind = Kind::Combo },
    { .id = D::kLabelIdleTo, .kind = Kind::Label, .key = "SIDLETO", .buddy = D::kEditIdleTo },
    { .id = D::kEditIdleTo, .kind = Kind::Edit },
    { .id = D::kLabelResponseTo, .kind = Kind::Label, .key = "REPTO", .buddy = D::kEditResponseTo },
    { .id = D::kEditResponseTo, .kind = Kind::Edit },
    { .id = D::kLabelHeartTo, .kind = Kind::Label, .key = "HTTO", .buddy = D::kEditHeartTo },
    { .id = D::kEditHeartTo, .kind = Kind::Edit },
    { .id = D::kLabelHeart, .kind = Kind::Label, .key = "LIST8", .buddy = D::kEditHeart },
    { .id = D::kEditHeart, .kind = Kind::Edit },
    { .id = D::kChkHex, .kind = Kind::Check, .key = "HEX" },
    { .id = D::kLabelRegister, .kind = Kind::Label, .key = "LIST12", .buddy = D::kEditRegister },
    { .id = D::kEditRegister, .kind = Kind::Edit },
    { .id = D::kLabelDtuPort, .kind = Kind::Label, .key = "LIST11", .buddy = D::kCboDtuPort },
    { .id = D::kCboDtuPort, .kind = Kind::Combo, .items = kDtuPortItems, .fixedItems = true },
    { .id = D::kLabelDtuFormat, .kind = Kind::Label, .key = "LIST10", .buddy = D::kCboDtuFormat },
    { .id = D::kCboDtuFormat, .kind = Kind::Combo, .items = kDtuFormatItems, .fixedItems = true },
    { .id = D::kLabelMqttUser, .kind = Kind::Label, .key = "LIST13", .buddy = D::kEditMqttUser },
    { .id = D::kEditMqttUser, .kind = Kind::Edit },
    { .id = D::kLabelMqttPwd, .kind = Kind::Label, .key = "LIST14", .buddy = D::kEditMqttPwd },
    { .id = D::kEditMqttPwd, .kind = Kind::SecretEdit },
    { .id = D::kLabelPeerId, .kind = Kind::Label, .key = "LIST15", .buddy = D::kEditPeerId },
    { .id = D::kEditPeerId, .kind = Kind::Edit },
    { .id = IDOK, .kind = Kind::Button, .key = "BTNOK", .icon = kit::kIconSave },
};

} // namespace

CGprsSvrSetup::CGprsSvrSetup(QWidget* parent)
    : CDialog(parent)
{
    kit::createControls(*this, this, kControls);
    auto* ok = GetDlgItemAs<QPushButton>(IDOK);
    ok->setDefault(true);

    // Labels on the left, fields on the right; the "..." button beside the host, the
    // hex box beside the heartbeat packet.
    auto* form = new QGridLayout;
    int row = 0;
    // Puts the label in column 0, the field in column 1 and an optional third control in column 2,
    // then moves to the next row; an id of 0 means no third control.
    const auto add = [&](int label, int field, int extra = 0) {
        form->addWidget(GetDlgItem(label), row, 0);
        form->addWidget(GetDlgItem(field), row, 1);
        if (extra)
            form->addWidget(GetDlgItem(extra), row, 2);
        ++row;
    };
    add(kLabelHost, kEditHost, kBtnDefault);
    add(kLabelPort, kEditPort);
    add(kLabelProtocol, kCboProtocol);
    add(kLabelMode, kCboMode);
    add(kLabelIdleTo, kEditIdleTo);
    add(kLabelResponseTo, kEditResponseTo);
    add(kLabelHeartTo, kEditHeartTo);
    add(kLabelHeart, kEditHeart, kChkHex);
    add(kLabelRegister, kEditRegister);
    add(kLabelDtuPort, kCboDtuPort);
    add(kLabelDtuFormat, kCboDtuFormat);
    add(kLabelMqttUser, kEditMqttUser);
    add(kLabelMqttPwd, kEditMqttPwd);
    add(kLabelPeerId, kEditPeerId);
    // The minimum width keeps the field column usable, and stretch 1 makes it the only column that
    // grows when the dialog is resized.
    form->setColumnMinimumWidth(1, 260);
    form->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
    // Ties a click on the "..." button to OnDefaultServer.
    MapCommand(kBtnDefault, &CGprsSvrSetup::OnDefaultServer);
}

void CGprsSvrSetup::DoDataExchange(DataExchange& dx)
{
    // Pairs each control with its member. UpdateData(true) in OnOK relies on this list to fill the
    // members before they are checked and sent; a control left out here would never reach
    // SendChannel.
    dx.text(kEditHost, m_strHost);
    dx.text(kEditPort, m_strPort);
    dx.comboIndex(kCboMode, m_nMode);
    dx.text(kEditIdleTo, m_strIdleTimeout);
    dx.text(kEditResponseTo, m_strResponseTimeout);
    dx.text(kEditHeartTo, m_strHeartTimeout);
    dx.comboIndex(kCboProtocol, m_nProtocol);
    dx.text(kEditHeart, m_strHeartPacket);
    dx.check(kChkHex, m_bHexHeart);
    dx.comboIndex(kCboDtuPort, m_nDtuPort);
    dx.comboIndex(kCboDtuFormat, m_nDtuFormat);
    dx.text(kEditRegister, m_strRegisterPacket);
    dx.text(kEditMqttUser, m_strMqttUser);
    dx.text(kEditMqttPwd, m_strMqttPassword);
    dx.text(kEditPeerId, m_strPeerId);
}

bool CGprsSvrSetup::OnInitDialog()
{
    // The mode list is the server mode list in the order of the numbers, so an index is
    // a mode number.
    auto* modes = GetDlgItemAs<QComboBox>(kCboMode);
    modes->clear();
    for (int mode = 0; mode < CPageGPRS::kModeCount; ++mode)
        modes->addItem(CPageGPRS::ModeText(mode));
    // Captions for every table entry come from the kSection section of the language file. The
    // title comes from its DLGTITLE key, and falls back to the section name itself.
    CIniFile ini;
    kit::openLanguageFile(ini);
    kit::loadCaptions(*this, ini, kControls, kSection);
    setWindowTitle(ini.GetString(QStringLiteral("DLGTITLE"), QString::fromLatin1(kSection)));
    // The base dialog's initialisation runs only after the mode list has items, so the mode
    // member's index can be selected in it.
    CDialog::OnInitDialog();
    return true;
}

QString CGprsSvrSetup::DefaultHost()
{
    CRegSetting reg;
    // Reads the value named by kDefaultHostValue under the program's settings key path.
    return reg.GetStringValue(QString::fromLatin1(CRegSetting::kKeyPath), QString::fromLatin1(kDefaultHostValue));
}

void CGprsSvrSetup::OnDefaultServer()
{
    // Overwrites only the host and port controls, not the members. The suggested values reach the
    // members on the next UpdateData(true), which OnOK performs.
    SetDlgItemText(kEditHost, DefaultHost());
    SetDlgItemText(kEditPort, QString::fromLatin1(kDefaultPort));
}

bool CGprsSvrSetup::IsHexPacket(const QString& packet)
{
    // Only plain spaces are dropped; any other character, a tab included, fails the digit test
    // below. Example: "0A 1b" becomes "0A1b", four digits, so the result is true. "ABC" has three
    // digits, which is odd, so the result is false.
    QString digits = packet;
    digits.remove(QLatin1Char(' '));
    if (digits.size() % 2 != 0)
        return false;
    // Upper- and lower-case letters are both accepted; the check looks at each UTF-16 unit against
    // ASCII ranges only.
    for (QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

QString CGprsSvrSetup::CleanHost(QString host)
{
    host.remove(QStringLiteral("http://"));
    if (host.endsWith(QLatin1Char('/')) || host.endsWith(QLatin1Char(' ')))
        host.chop(1);
    return host;
}

void CGprsSvrSetup::OnOK()
{
    // The members are refreshed from the controls first, so the hex check sees what is on screen.
    // On a bad packet the dialog stays open with its input kept.
    UpdateData(true);
    if (m_bHexHeart && !IsHexPacket(m_strHeartPacket)) {
        Prompts::instance().message(this, QStringLiteral("Invalid hex string"), Prompts::Icon::Error);
        return;
    }
    EndDialog(IDOK);
}

void CGprsSvrSetup::SendChannel(const kit::PageSender& sender) const
{
    const int n = m_nChannel;
    // When the block cannot be opened, nothing is sent at all rather than a partial channel.
    kit::SettingBlock block(sender, 0, nullptr);
    if (!block)
        return;
    block.Line(wire::format("%%M2MDTSIP%d=%s\r", n, CleanHost(m_strHost)));
    block.Line(wire::format("%%M2MDTSPT%d=%s\r", n, m_strPort));
    // Protocol, mode, DTU port and DTU format are sent as the selected list indexes. An unselected
    // list would therefore send its -1 default.
    block.Line(wire::format("%%M2MDTSPO%d=%d\r", n, m_nProtocol));
    block.Line(wire::format("%%M2MDTSTP%d=%d\r", n, m_nMode));
    // The three time-outs share one setting, comma-separated in the order idle, response,
    // heartbeat. Example: "30", "10" and "60" send "%M2MDTSTO<n>=30,10,60\r".
    block.Line(wire::format("%%M2MDTSTO%d=%s,%s,%s\r", n, m_strIdleTimeout, m_strResponseTimeout, m_strHeartTimeout));
    block.Line(wire::format("%%M2MHEART%d=%s\r", n, m_strHeartPacket));
    block.Line(wire::format("%%M2MREGIST%d=%s\r", n, m_strRegisterPacket));
    block.Line(wire::format("%%GMQTT_USR%d=%s\r", n, m_strMqttUser));
    block.Line(wire::format("%%GMQTT_PWD%d=%s\r", n, m_strMqttPassword));
    // The hex box maps to 0 when checked and 1 when not.
    block.Line(wire::format("%%M2MHEARTFORMAT%d=%d\r", n, m_bHexHeart ? 0 : 1));
    block.Line(wire::format("%%M2MDTSCOM%d=%d\r", n, m_nDtuPort));
    block.Line(wire::format("%%M2MDTSDTUFORMAT%d=%d\r", n, m_nDtuFormat));
    block.Line(wire::format("%%M2MPEERID%d=%s\r", n, m_strPeerId));
    // The thirteen lines are committed together at the end, so a failed send of one line cannot
    // leave the block half-committed by this method.
    block.Commit();
}
