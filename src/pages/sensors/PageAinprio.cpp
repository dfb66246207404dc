/*
 * Shows, for each of the ten control phones, which analog channels report to it by message and
 * which by a call, as two grids, and writes them back. ParseLine hands "$PRIOAINSMS" and
 * "$PRIOAINRING" answers to SetMask, which turns the phone index and a hex mask into one grid row.
 * Save marks the page busy, sends one "%AINPRIO" line per phone through writePriorityRows, then
 * Reload blanks both grids and asks for a dump so they show what the device holds.
 */
#include "pages/sensors/PageAinprio.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/PriorityGrid.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"
#include "ui/XListCtrl.h"

namespace
{

using P = CPageAinprio;
constexpr const char* kSection = "PageADPrio";

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "PAGE_AINPRIO", .section = "TABS" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
};

constexpr kit::PriorityGrid kGrid { .phones = P::kPhoneCount, .inputs = P::kChannelCount, .rounds = P::kMaskRounds };

} // namespace

CPageAinprio::CPageAinprio()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kIconSms, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_listSms = RegisterControl(kListSms, new CXListCtrl(m_frame.body()));
    m_listRing = RegisterControl(kListRing, new CXListCtrl(m_frame.body()));
    kit::layOutPriorityGrids(m_frame.body(), m_listSms, m_listRing, kIconSms, kIconRing, kit::GridPictures::Above);

    MapCommand(kBtnSave, &CPageAinprio::OnSave);
    MapCommand(kBtnReload, &CPageAinprio::Reload);
}

bool CPageAinprio::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    // The corner cell of both grids takes its text from the "LISTC0" key of this page's section.
    const QString corner = m_ini.GetString(QStringLiteral("LISTC0"), QString::fromLatin1(kSection));
    kit::buildPriorityGrids(*m_listSms, *m_listRing, corner, kGrid);
    SetDlgItemAccessibleName(kListSms, QStringLiteral("Messages"));
    SetDlgItemAccessibleName(kListRing, QStringLiteral("Calls"));
    LoadCaptions();
    return true;
}

void CPageAinprio::LoadCaptions()
{
    kit::loadCaptions(*this, m_ini, kControls, kSection);
}

void CPageAinprio::ParseLine(QByteArrayView line)
{
    const LineView view(line);
    // The tag lengths set the offsets. "$PRIOAINSMS" is eleven bytes, which puts the index at
    // bytes 11 and 12, a separator at 13 and the mask from byte 14; "$PRIOAINRING" moves each of
    // these by one.
    if (view.has("$PRIOAINSMS"))
        SetMask(line, *m_listSms, 11, 14);
    else if (view.has("$PRIOAINRING"))
        SetMask(line, *m_listRing, 12, 15);
}

void CPageAinprio::SetMask(QByteArrayView line, CXListCtrl& grid, qsizetype indexByte, qsizetype maskByte)
{
    const LineView view(line);
    const QByteArrayView digits = view.from(indexByte);
    const int index = kit::leadingInt(digits.first(qMin<qsizetype>(2, digits.size())));
    // Indexes 8 to 17 stand for phones 0 to 9, so "10" fills row 2; any other index is ignored.
    if (index < kFirstIndex || index >= kFirstIndex + kPhoneCount)
        return;
    // Only a 16-bit mask is one; a longer text is ignored whole.
    const QByteArrayView mask = view.from(maskByte);
    if (mask.size() > 4)
        return;
    // A short mask is padded to four characters with '0' before its channel bits fill columns 1 to
    // 4.
    kit::showMask(grid, index - kFirstIndex, kit::paddedHexMask(mask, 4, '0'), 1, kChannelCount);
}

void CPageAinprio::ResetControls()
{
    kit::blankPriorityGrids(*m_listSms, *m_listRing, kGrid);
}

void CPageAinprio::Reload()
{
    ResetControls();
    // The answers may fill the grids while this waits.
    SendLine(0, wire::format("%%DUMP_PRIOTB\r"), nullptr, 0);
}

void CPageAinprio::OnSave()
{
    // Writing comes before Reload, so the grids show the device's copy only after every row has
    // been sent.
    m_sender.PostPageBusy();
    WriteSettings(0, nullptr);
    Reload();
}

AckResult CPageAinprio::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageAinprio::WriteSettings(int toFile, CStdioFile* file)
{
    // The command numbers the phone from 0, not by the answers' index.
    kit::writePriorityRows(m_sender, toFile, file, *m_listSms, *m_listRing, kGrid,
        [](int r, quint32 sms, quint32 ring) { return wire::format("%%AINPRIO=%d,%4.4x,%4.4x\r", r, sms, ring); });
}

GWX_REGISTER_PAGE(CPageAinprio, PageId::Ainprio)
