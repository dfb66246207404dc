#include "pages/sensors/PageAinprio.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"
#include "ui/XListCtrl.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

using P = CPageAinprio;
constexpr const char* kSection = "PageADPrio";

constexpr kit::Control kControls[] = {
    { .id = P::kGroup, .kind = kit::Kind::Group, .key = "PAGE_AINPRIO", .section = "TABS" },
    { .id = P::kBtnReload, .kind = kit::Kind::IconButton, .icon = kit::kIconReload, .tip = "Reload" },
    { .id = P::kBtnSave, .kind = kit::Kind::Button, .key = "Save", .section = "Buttons", .icon = kit::kIconSave },
};

void buildGrid(CXListCtrl& grid, const QString& corner)
{
    grid.SetSingleSelection(true);
    grid.SetExtendedStyle(grid.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    grid.InsertColumn(0, corner + QStringLiteral("->"), LVCFMT_LEFT, 60);
    for (int k = 1; k <= P::kChannelCount; ++k)
        grid.InsertColumn(k, QString::number(k - 1), LVCFMT_LEFT, 30);
    for (int r = 0; r < P::kPhoneCount; ++r)
        grid.InsertItem(r, QStringLiteral("CS%1").arg(r));
    // Ten rows that never change: the grid is as tall and as wide as they are.
    int width = 2 * grid.frameWidth() + grid.verticalHeader()->width();
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        width += grid.GetColumnWidth(c);
    grid.setFixedSize(width + 2,
        grid.horizontalHeader()->sizeHint().height() + grid.verticalHeader()->length() + 2 * grid.frameWidth() + 2);
}

} // namespace

CPageAinprio::CPageAinprio()
    : m_sender(*this, kDefaultWaitRounds)
    , m_frame(*this, kGroup, kIconSms, { kBtnReload, kBtnSave })
{
    kit::createControls(*this, m_frame.body(), kControls);
    m_frame.placeButtons();
    m_listSms = RegisterControl(kListSms, new CXListCtrl(m_frame.body()));
    m_listRing = RegisterControl(kListRing, new CXListCtrl(m_frame.body()));

    auto* grids = new QGridLayout;
    grids->setContentsMargins(0, 0, 0, 0);
    const auto picture = [this](int icon) {
        auto* label = new QLabel(m_frame.body());
        label->setPixmap(kit::icon(icon).pixmap(32, 32));
        return label;
    };
    grids->addWidget(picture(kIconSms), 0, 0, Qt::AlignLeft);
    grids->addWidget(m_listSms, 1, 0);
    grids->addWidget(picture(kIconRing), 0, 1, Qt::AlignLeft);
    grids->addWidget(m_listRing, 1, 1);
    grids->setColumnStretch(2, 1);
    auto* body = new QVBoxLayout(m_frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(grids);
    body->addStretch(1);

    MapCommand(kBtnSave, &CPageAinprio::OnSave);
    MapCommand(kBtnReload, &CPageAinprio::Reload);
}

bool CPageAinprio::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    const QString corner = m_ini.GetString(QStringLiteral("LISTC0"), QString::fromLatin1(kSection));
    buildGrid(*m_listSms, corner);
    buildGrid(*m_listRing, corner);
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
    if (index < kFirstIndex || index >= kFirstIndex + kPhoneCount)
        return;
    // Only a 16-bit mask is one; a longer text is ignored whole.
    const QByteArrayView mask = view.from(maskByte);
    if (mask.size() > 4)
        return;
    kit::showMask(grid, index - kFirstIndex, kit::paddedHexMask(mask, 4, '0'), 1, kChannelCount);
}

void CPageAinprio::ResetControls()
{
    kit::blank(*m_listSms, 1, kChannelCount, 0, kPhoneCount - 1);
    kit::blank(*m_listRing, 1, kChannelCount, 0, kPhoneCount - 1);
}

void CPageAinprio::Reload()
{
    ResetControls();
    // The answers may fill the grids while this waits.
    SendLine(0, wire::format("%%DUMP_PRIOTB\r"), nullptr, 0);
}

void CPageAinprio::OnSave()
{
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
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    // The command numbers the phone from 0, not by the answers' index.
    for (int r = 0; r < kPhoneCount; ++r) {
        const quint32 sms = kit::readMask(*m_listSms, r, 1, kChannelCount);
        const quint32 ring = kit::readMask(*m_listRing, r, 1, kChannelCount);
        block.Line(wire::format("%%AINPRIO=%d,%4.4x,%4.4x\r", r, sms, ring), kMaskRounds);
    }
    block.Commit();
}

GWX_REGISTER_PAGE(CPageAinprio, PageId::Ainprio)
