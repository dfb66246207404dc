#include "pages/io/PagePriotab.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "link/Numbers.h"
#include "pages/io/ScrollRequest.h"
#include "pages/kit/Cells.h"
#include "pages/kit/PriorityGrid.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"
#include "ui/XListCtrl.h"

#include <QScrollBar>

namespace
{

using P = CPagePriotab;
constexpr const char* kSection = "PageDinPrio";

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "Title" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
};

constexpr int kContentWidth = 560;

constexpr kit::PriorityGrid kGrid { .phones = P::kPhoneCount, .inputs = P::kInputCount, .rounds = 4000 };

} // namespace

CPagePriotab::CPagePriotab()
    : m_sender(*this, kDefaultWaitRounds)
    , m_scroller(*this)
    , m_frame(*this, kGroup, kIconSms, { kBtnReload, kBtnSave }, m_scroller.content())
{
    m_frame.setPicture(kit::navigationPicture(3, P::kIconSms));
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_listSms = RegisterControl(kListSms, new CXListCtrl(m_frame.body()));
    m_listRing = RegisterControl(kListRing, new CXListCtrl(m_frame.body()));
    kit::layOutPriorityGrids(m_frame.body(), m_listSms, m_listRing, kIconSms, kIconRing, kit::GridPictures::Beside);
    // On a wide page the buttons stay beside the grids rather than at the far edge.
    m_frame.setMaximumContentWidth(kContentWidth);

    MapCommand(kBtnSave, &CPagePriotab::OnSave);
    MapCommand(kBtnReload, &CPagePriotab::Reload);
}

bool CPagePriotab::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    kit::loadCaptions(*this, m_ini, kControls, kSection);
    const QString corner = m_ini.GetString(QStringLiteral("LIST0C0"), QString::fromLatin1(kSection));
    kit::buildPriorityGrids(*m_listSms, *m_listRing, corner, kGrid);
    SetDlgItemAccessibleName(kListSms, QStringLiteral("Messages"));
    SetDlgItemAccessibleName(kListRing, QStringLiteral("Calls"));
    m_scroller.setup();
    return true;
}

void CPagePriotab::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    if (row == RouteRow::R5)
        SetPriorityMask(text, 0);
    else if (row == RouteRow::R6)
        SetPriorityMask(text, 1);
}

void CPagePriotab::SetPriorityMask(QByteArrayView text, int list)
{
    const LineView value(text);
    // Only digits count: a blank or a sign in front reads as no index at all.
    const int index = LeadingDigitsValue(value.text().first(qMin<qsizetype>(2, value.size())));
    if (index < kFirstIndex || index >= kFirstIndex + kPhoneCount)
        return;
    // A mask of up to four digits is a 16-bit one, of five to eight a 32-bit one; a
    // longer one is no mask.
    const QByteArrayView mask = value.from(3);
    if (mask.size() > 8)
        return;
    const quint32 bits = kit::paddedHexMask(mask, mask.size() <= 4 ? 4 : 8, '0');
    kit::showMask(list == 0 ? *m_listSms : *m_listRing, index - kFirstIndex, bits, 1, kInputCount);
}

void CPagePriotab::ResetControls()
{
    kit::blankPriorityGrids(*m_listSms, *m_listRing, kGrid);
}

void CPagePriotab::Reload()
{
    ResetControls();
    // The answers may fill the grids while this waits.
    SendLine(0, wire::format("%%DUMP_PRIOTB\r"), nullptr, 0);
}

void CPagePriotab::OnSave()
{
    // The block and the reload after it are one device operation: while another runs,
    // nothing is sent and the clicked cells stay.
    const DeviceTransaction transaction = m_sender.Transaction();
    if (!transaction)
        return;
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

AckResult CPagePriotab::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPagePriotab::WriteSettings(int toFile, CStdioFile* file)
{
    // The command numbers the phone from 0, not by the answers' index.
    kit::writePriorityRows(m_sender, toFile, file, *m_listSms, *m_listRing, kGrid,
        [](int r, quint32 sms, quint32 ring) { return wire::format("%%DINPRIO=%d,%4.4x,%4.4x\r", r, sms, ring); });
}

void CPagePriotab::ExportScript(CStdioFile& file)
{
    SendLine(1, wire::format("\r\n//Page digital alarm prio table\r\n"), &file, 0);
    UpdateData(true);
    WriteSettings(1, &file);
}

int CPagePriotab::ScrollPosition(int orientation, int code, int track) const
{
    return io::scrollRequestPosition(m_scroller.bar(orientation), code, track);
}

int CPagePriotab::HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

GWX_REGISTER_PAGE(CPagePriotab, PageId::Priotab)
