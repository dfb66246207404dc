/*
 * Shows and sets the device's second serial port: speed, parity, data bits and stop bits, plus a
 * free text that the device sends out of that port. The kSettings table drives the making of the
 * controls, their captions and the exchange with the members, and through kParse it also drives
 * the reading of the device's answers. ParseLine is fed each received line and updates the
 * matching field. Save writes all four values in one command and then asks for the system dump, so
 * the fields show what the device took; Reload empties the fields before asking for the same dump.
 */
#include "pages/links/PageComm2.h"

#include "app/PageRegistry.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using P = CPageComm2;
using kit::Kind;

constexpr const char* kSection = "Page485";
constexpr int kContentWidth = 520;

// m_nParity holds the position in this list, and the save command sends that position as a number
// through %d.
constexpr const char* kParityItems[] = { "NONE", "ODD_PARITY", "EVEN_PARITY", "MASK_PARITY_0", "MASK_PARITY_1" };

// In each rule, the number after the answer key is the key's length plus one. For example,
// "$UART2BPS" has 9 characters and carries 10, and "$UART2PARITY" has 12 characters and carries
// 13.
constexpr kit::Setting<P> kSettings[] = {
    { { .id = P::kLabelBps, .kind = Kind::Label, .key = "BPS", .buddy = P::kEditBps } },
    { { .id = P::kEditBps, .kind = Kind::Edit }, &P::m_strBps, kit::text("$UART2BPS", 10) },
    { { .id = P::kLabelParity, .kind = Kind::Label, .key = "Parity", .buddy = P::kCboParity } },
    { { .id = P::kCboParity, .kind = Kind::Combo, .items = kParityItems, .fixedItems = true }, &P::m_nParity,
        kit::select("$UART2PARITY", 13) },
    { { .id = P::kLabelDataBits, .kind = Kind::Label, .key = "Databits", .buddy = P::kEditDataBits } },
    { { .id = P::kEditDataBits, .kind = Kind::Edit }, &P::m_strDataBits, kit::text("$UART2DATABITS", 15) },
    { { .id = P::kLabelStopBits, .kind = Kind::Label, .key = "Stopbits", .buddy = P::kEditStopBits } },
    { { .id = P::kEditStopBits, .kind = Kind::Edit }, &P::m_strStopBits, kit::text("$UART2STOPBITS", 15) },
    { { .id = P::kEditSendText, .kind = Kind::MultiLineEdit }, &P::m_strSendText },
    { { .id = P::kBtnSend, .kind = Kind::Button, .key = "CommBtnSend", .section = "Buttons" } },
    { { .id = P::kBtnSave, .kind = Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave } },
    { { .id = P::kBtnReload, .kind = Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" } },
};

// Answers are read into these four controls only, so the device's answers never fill the send
// text.
constexpr auto kParse = kit::keyRules(kSettings, { P::kEditBps, P::kCboParity, P::kEditDataBits, P::kEditStopBits });

} // namespace

CPageComm2::CPageComm2()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, 0, { kBtnReload, kBtnSave })
{
    // The controls are made under the frame's body before any layout, so the GetDlgItem calls
    // below find them.
    kit::createControls(*this, m_frame.body(), kSettings);
    m_frame.placeButtons();
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    // The first eight settings are the four label and field pairs. The send text and the Send
    // button are placed by hand below the form.
    QGridLayout* form = kit::formLayout(*this,
        std::vector<kit::Control> { kSettings[0].control, kSettings[1].control, kSettings[2].control,
            kSettings[3].control, kSettings[4].control, kSettings[5].control, kSettings[6].control,
            kSettings[7].control });
    // The last row of the form gets no stretch, so the spare height goes to the send text, which
    // is added with stretch 1.
    form->setRowStretch(form->rowCount() - 1, 0);
    body->addLayout(form);
    body->addWidget(GetDlgItem(kEditSendText), 1);
    auto* send = new QHBoxLayout;
    send->addStretch(1);
    send->addWidget(GetDlgItem(kBtnSend));
    body->addLayout(send);
    // Enter does nothing on a page (it ends a line of the text to send): no default button.
    GetDlgItemAs<QPushButton>(kBtnSend)->setAutoDefault(false);
    m_frame.setMaximumContentWidth(kContentWidth);
    MapCommand(kBtnSave, &CPageComm2::OnSave);
    MapCommand(kBtnReload, &CPageComm2::OnReload);
    MapCommand(kBtnSend, &CPageComm2::OnSendText);
}

bool CPageComm2::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadCaptions();
    return true;
}

void CPageComm2::LoadCaptions()
{
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kSettings, kSection);
    // Filled lists start without a selection, as their members do.
    kit::clearSelection(*this, { kCboParity });
    // The send text has no label of its own, so the Send button's caption names it for screen
    // readers. That is why this line runs after the captions are loaded.
    SetDlgItemAccessibleName(kEditSendText, GetDlgItemText(kBtnSend));
}

void CPageComm2::DoDataExchange(DataExchange& dx)
{
    kit::exchange(dx, *this, kSettings);
}

void CPageComm2::ParseLine(QByteArrayView line)
{
    kit::applyKeyRules(*this, LineView(line), kParse, kit::Match::First);
}

AckResult CPageComm2::SendLine(QByteArrayView line)
{
    return m_sender.SendLine(0, line, nullptr, 0);
}

void CPageComm2::WriteSettings()
{
    UpdateData(true);
    // This is a single unframed line that carries all four values. For example, 9600, parity index
    // 0 (NONE), "8" and "1" give "%UART2CP9600,0,8,1\r".
    SendLine(wire::format("%%UART2CP%s,%d,%s,%s\r", m_strBps, m_nParity, m_strDataBits, m_strStopBits));
}

void CPageComm2::OnSave()
{
    // If the transaction cannot be had, nothing is written. Otherwise it is held until OnSave
    // returns.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    WriteSettings();
    // The dump makes the device answer with its settings again, and ParseLine refills the fields
    // from those answers.
    m_sender.Write(wire::format("%%DUMP_SYS\r"));
}

void CPageComm2::OnReload()
{
    // The fields are emptied first, so a setting that the dump does not answer shows blank instead
    // of its old value.
    kit::clear(*this, { kEditBps, kEditDataBits, kEditStopBits, kCboParity });
    m_sender.Write(wire::format("%%DUMP_SYS\r"));
}

void CPageComm2::OnSendText()
{
    // UpdateData copies the typed text into m_strSendText before that text is encoded into the
    // command.
    UpdateData(true);
    // The device sends the text out of the port as it is, line breaks included.
    m_sender.Write(wire::format("%%UE2ASC%s\r", wire::Raw { wire::encode(m_strSendText, wire::Coding::Plain) }));
}

GWX_REGISTER_PAGE(CPageComm2, PageId::Comm2)
