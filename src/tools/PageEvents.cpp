/*
 * Turns device event lines into rows of a list capped at kMaxRows. parseEventLine splits a line of
 * quoted fields into an EventRecord, EventWords turns the event name into words read from the
 * language file, and AppendRow writes the row with the arrival time. While the list is hidden,
 * AddEvent only queues events, keeping the newest kMaxRows; CatchUp, run on show or before the
 * next visible add, trims the list and appends the queue in arrival order.
 */
#include "tools/PageEvents.h"

#include "app/PageRegistry.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Table.h"
#include "pages/kit/Wire.h"
#include "ui/ListCtrl.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr kit::Control kControls[] = {
    { .id = CPageEvents::kBtnClear,
        .kind = kit::Kind::Button,
        .key = "Reset",
        .section = "Buttons",
        .icon = CPageEvents::kIconClear },
};

constexpr int kWidths[] = { 120, 60, 120, 120, 120, 120 };
constexpr kit::TableSpec kTable {
    .section = "PageLogs",
    .headingPattern = "LISTC%d",
    .widths = kWidths,
    .gridLines = false,
};

} // namespace

EventRecord parseEventLine(QByteArrayView line)
{
    EventRecord record;
    int quotes = 0;
    int field = 0;
    QByteArray buffer;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '"') {
            // A field longer than kFieldMax is cut there; the rest of its bytes are dropped.
            if (buffer.size() < EventRecord::kFieldMax)
                buffer.append(c);
            continue;
        }
        ++quotes;
        // An odd quote opens a field and an even one closes it. Bytes between fields are discarded
        // by the clear below, so `"A","B"` gives fields "A" and "B".
        if (quotes % 2 == 0) {
            // Fields beyond kFieldCount are still counted but not stored. timeClosed is set only
            // if the last field's closing quote arrives, so a cut-off line gets no time column.
            if (field < EventRecord::kFieldCount) {
                record.fields[static_cast<size_t>(field)] = buffer;
                if (field == EventRecord::kFieldCount - 1)
                    record.timeClosed = true;
            }
            ++field;
            ++i; // the separator between two fields
        }
        buffer.clear();
    }
    return record;
}

void EventWords::load(CIniFile& ini)
{
    const QString section = QStringLiteral("PageSysEvents");
    const auto word = [&](const char* key) { return ini.GetString(QLatin1String(key), section); };
    di = word("_T_DI");
    ain = word("_T_AIN");
    tmp100 = word("_T_TMP100");
    humidity = word("_T_HUMIDITY");
    power = word("_T_POWER");
    wsensor = word("_T_WSENSOR");
    panic = word("_T_PANIC");
    def = word("_T_DEF");
    undef = word("_T_UNDEF");
    alarm = word("_T_ALARM");
    recover = word("_T_RECOVER");
    sms = word("_T_SMS");
}

QString EventWords::describe(QByteArrayView name) const
{
    // The trailing blanks belong to the texts: "DIN " does not match "DINX".
    const std::pair<const char*, const QString*> types[] = {
        { "DIN ", &di },
        { "AIN ", &ain },
        { "TMP100 ", &tmp100 },
        { "HUMIDITY ", &humidity },
        { "POWER ", &power },
        { "WIRELESS SENSOR", &wsensor },
        { "PANIC ", &panic },
        { "DEFENCE ARRANGED", &def },
        { "DEFENCE REMOVED", &undef },
    };
    QString words;
    // Only the first matching type adds words. "ALARM" wins over "RECOVER", and "SMS" adds its
    // word after either: "DIN 2 ALARM SMS" gives di, alarm, sms.
    for (const auto& [text, word] : types) {
        if (name.contains(QByteArrayView(text))) {
            words += *word;
            break;
        }
    }
    if (name.contains(QByteArrayView("ALARM")))
        words += alarm;
    else if (name.contains(QByteArrayView("RECOVER")))
        words += recover;
    if (name.contains(QByteArrayView("SMS")))
        words += sms;
    return words;
}

CPageEvents::CPageEvents()
{
    kit::createControls(*this, this, kControls);
    m_btnClear = GetDlgItemAs<QPushButton>(kBtnClear);
    m_listEvents = RegisterControl(kList, new CListCtrl(this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnClear);
    auto* body = new QVBoxLayout(this);
    body->addWidget(m_listEvents, 1);
    body->addLayout(buttons);

    MapCommand(kBtnClear, &CPageEvents::OnClear);
}

bool CPageEvents::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The language file must be open before the words, headings and captions are read from m_ini.
    kit::openLanguageFile(m_ini);
    m_words.load(m_ini);
    kit::buildTable(*m_listEvents, m_ini, kTable);
    m_listEvents->SetExtendedStyle(m_listEvents->GetExtendedStyle() | LVS_EX_SUBITEMIMAGES);
    kit::loadCaptions(*this, m_ini, kControls, "PageLogs");
    return true;
}

void CPageEvents::AddEvent(QByteArrayView line)
{
    Pending event { parseEventLine(line), m_clock() };
    // The newest kMaxRows pending events are kept, since no more could stay in the list.
    if (!m_listEvents->isVisible()) {
        m_pending.push_back(std::move(event));
        if (m_pending.size() > size_t(kMaxRows))
            m_pending.pop_front();
        return;
    }
    // Queued events go in first, so older events keep their place above this one.
    CatchUp();
    while (m_listEvents->GetItemCount() >= kMaxRows)
        m_listEvents->DeleteItem(0);
    AppendRow(event);
}

void CPageEvents::AppendRow(const Pending& event)
{
    const EventRecord& record = event.record;
    const int row = m_listEvents->InsertItem(m_listEvents->GetItemCount(), m_words.describe(record.fields[1]));
    // List column n shows field n+1. The last column is filled below only when the time field was
    // closed.
    for (int column = 1; column < kColumnCount - 1; ++column)
        m_listEvents->SetItemText(row, column, wire::decode(record.fields[static_cast<size_t>(column + 1)]));
    if (record.timeClosed) {
        // The time shown is the arrival time from m_clock, not a time taken from the line.
        const QTime t = QDateTime::fromMSecsSinceEpoch(event.msecs).time();
        const QString time = QString::fromLatin1(wire::format("%2.2d:%2.2d:%2.2d", t.hour(), t.minute(), t.second()));
        m_listEvents->SetItemText(
            row, kColumnCount - 1, wire::decode(record.fields[6]) + QStringLiteral(" (%1)").arg(time));
    }
}

void CPageEvents::CatchUp()
{
    if (m_pending.empty())
        return;
    CListCtrl::ColumnBatch batch(*m_listEvents);
    // The rows the list would have dropped had each event come in while it was shown.
    const int drop = m_listEvents->GetItemCount() + int(m_pending.size()) - kMaxRows;
    if (drop > 0)
        m_listEvents->model()->removeRows(0, drop);
    for (const Pending& event : m_pending)
        AppendRow(event);
    m_pending.clear();
}

void CPageEvents::showEvent(QShowEvent* event)
{
    // The list is filled before the base show, so it never appears without the queued rows.
    CatchUp();
    CDialog::showEvent(event);
}

void CPageEvents::OnClear()
{
    // The queue is emptied too, so hidden events do not come back on the next show.
    m_pending.clear();
    m_listEvents->DeleteAllItems();
}

GWX_REGISTER_PAGE(CPageEvents, PageId::Events)
