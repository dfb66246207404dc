/*
 * Both name pages come from this one class, which builds a titled group holding a two-column list
 * of four rows, with its captions read from the language file under the kind's section. Name lines
 * arrive through OnRoute and land in column 1. The row editor sends one name command, then blanks
 * the names and asks for the GPIO dump, so the list refills from what the device answers. The
 * script export writes the kind's comment and then one name command per row, taken from the cells
 * as they stand.
 */
#include "pages/io/PageIoNames.h"

#include "app/PageRegistry.h"
#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/InputSms.h"
#include "ui/ListCtrl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace
{

// Both kinds have static storage, so the reference each page keeps in m_kind stays valid for the
// page's whole life.
constexpr IoNamesKind kInputs { "PageDINName", 222, 'I', "\r\n//Page Digital inputs Names\r\n" };
constexpr IoNamesKind kOutputs { "PageDOName", 223, 'O', "\r\n//Page Digital outputs Names\r\n" };

constexpr kit::Control kControls[] = {
    { .id = CPageIoNames::kGroup, .kind = kit::Kind::Group, .key = "TITLE" },
};

constexpr kit::Column kColumns[] = { { "LISTC0", 60 }, { "LISTC1", 300 } };

} // namespace

CPageIoNames::CPageIoNames(const IoNamesKind& kind)
    : m_kind(kind)
    , m_sender(*this, 3000)
{
    kit::PageFrame frame(*this, kGroup, kind.rowIcon, {});
    kit::createControls(*this, frame.body(), kControls);
    m_list = RegisterControl(kList, new CListCtrl(frame.body()));
    // The row's stretch keeps the list at its own width on the left, and the body's stretch keeps
    // it at the top.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_list);
    row->addStretch(1);
    auto* body = new QVBoxLayout(frame.body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(row);
    body->addStretch(1);

    m_rows = new kit::RowCommands(*this, *m_list, 0, false);
    connect(m_list, &CListCtrl::listDoubleClicked, this, &CPageIoNames::OnDblclkList);
    MapCommand(kEditName, &CPageIoNames::OnEditName);
}

bool CPageIoNames::OnInitDialog()
{
    CDialog::OnInitDialog();
    kit::openLanguageFile(m_ini);
    const int images[] = { m_kind.rowIcon };
    const kit::TableSpec table {
        .section = m_kind.section, .columns = kColumns, .rows = kRowCount, .images = images, .rowImage = 0
    };
    kit::buildTable(*m_list, m_ini, table);
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    LoadCaptions();
    // This runs after LoadCaptions, so the list is named after the title that call has just set.
    SetDlgItemAccessibleName(kList, GetDlgItemText(kGroup));
    return true;
}

void CPageIoNames::LoadCaptions()
{
    SetControlText(kGroup, m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(m_kind.section)));
}

void CPageIoNames::SetControlText(int id, const QString& text)
{
    if (HasDlgItem(id))
        SetDlgItemText(id, text);
}

void CPageIoNames::SetName(QByteArrayView text)
{
    const LineView value(text);
    // With no leading index the text after its first character goes to row 0; with one, such as
    // "2" then a separator and "Hall", row 2 gets the rest after the separator.
    qint64 row = 0;
    QByteArrayView name = value.from(1);
    if (const auto indexed = kit::leadingIndex(value.text())) {
        row = indexed->index;
        name = indexed->rest;
    }
    kit::setCell(*m_list, row, 1, wire::decode(name, wire::Coding::Name));
}

void CPageIoNames::ResetControls()
{
    // Only column 1 of rows 0 to 3 is blanked; the row labels in column 0 stay.
    kit::blank(*m_list, 1, 1, 0, kRowCount - 1);
}

void CPageIoNames::Reload()
{
    ResetControls();
    // The dump's name lines come back through OnRoute and refill the cells.
    m_sender.Write(wire::format("%%DUMP_GPIO\r"));
}

void CPageIoNames::OnDblclkList()
{
    PostCommand(kEditName);
}

QByteArray CPageIoNames::nameCommand(int row, const QString& name) const
{
    // For example, row 2 on the inputs page gives "%I02" followed by the coded name and CR LF; the
    // row always takes two digits.
    const QByteArray coded = wire::name(name);
    return m_kind.commandLetter == 'I' ? wire::format("%%I%2.2d%s\r\n", row, coded)
                                       : wire::format("%%O%2.2d%s\r\n", row, coded);
}

void CPageIoNames::OnEditName()
{
    m_rows->withRow(m_sender, kRowCount, [this](int r) {
        CInputSms dlg(this);
        dlg.m_strText = m_list->GetItemText(r, 1);
        if (dlg.DoModal() != IDOK)
            return;
        // Neither write waits: the names the dump brings back show what the device took.
        m_sender.Write(nameCommand(r, dlg.m_strText));
        ResetControls();
        m_sender.Write(wire::format("%%DUMP_GPIO\r"));
    });
}

AckResult CPageIoNames::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CPageIoNames::WriteSettings(int toFile, CStdioFile* file)
{
    // The exchange runs even when nothing is written, and without a file this method sends nothing
    // to the device.
    UpdateData(true);
    if (!toFile || !file)
        return;
    // The command ends in CR LF already: it goes into the file as it stands.
    for (int r = 0; r < kRowCount; ++r)
        kit::PageSender::WriteScript(*file, nameCommand(r, m_list->GetItemText(r, 1)));
}

void CPageIoNames::ExportScript(CStdioFile& file)
{
    // The kind's comment heads the script section, and WriteSettings then adds the four name
    // commands.
    SendLine(1, QByteArrayView(m_kind.scriptComment), &file, 0);
    WriteSettings(1, &file);
}

CPageDinName::CPageDinName()
    : CPageIoNames(kInputs)
{
}

void CPageDinName::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    if (row == RouteRow::C9)
        SetInputName(text);
}

CPageDoutName::CPageDoutName()
    : CPageIoNames(kOutputs)
{
}

void CPageDoutName::OnRoute(RouteRow row, QByteArrayView text, int index)
{
    (void)index;
    if (row == RouteRow::C10)
        SetOutputName(text);
}

GWX_REGISTER_PAGE(CPageDinName, PageId::DinName)
GWX_REGISTER_PAGE(CPageDoutName, PageId::DoutName)
