// The event log page: the quote-counting parser over the "$RTU:" fields (quotes inside
// fields, short lines, long fields), the event words, the PC time stamp, the clear
// button and the cap on the number of rows; one round trip with the simulated device's
// live events through the main window's receive path.
#include "tools/PageEvents.h"

#include "pages/PageTest.h"
#include "pages/SimWindow.h"
#include "ui/ListCtrl.h"

#include <QPushButton>
#include <gmock/gmock.h>

namespace
{

using P = CPageEvents;

class EventsPage : public pagetest::OnLink<CPageEvents>
{
protected:
    EventsPage()
    {
        page.m_clock = [] { return QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7)).toMSecsSinceEpoch(); };
    }
    // The list as it shows once the page is shown.
    CListCtrl& list()
    {
        page.CatchUp();
        return *page.m_listEvents;
    }
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = 0; c < P::kColumnCount; ++c)
            cells << list().GetItemText(r, c);
        return cells;
    }
};

QByteArray fieldsOf(QByteArrayView line)
{
    const EventRecord record = parseEventLine(line);
    QByteArray out;
    for (const QByteArray& field : record.fields)
        out += field + '|';
    return out + (record.timeClosed ? "closed" : "open");
}

} // namespace

TEST_F(EventsPage, SixColumnsAClearButtonAndNoPort)
{
    ASSERT_EQ(list().GetColumnCount(), P::kColumnCount);
    const char* headings[] = { "Event", "Sensor", "Value", "Phone", "Message", "Time" };
    const int widths[] = { 120, 60, 120, 120, 120, 120 };
    for (int c = 0; c < P::kColumnCount; ++c) {
        EXPECT_EQ(list().GetColumnHeading(c), headings[c]);
        EXPECT_EQ(list().GetColumnWidth(c), widths[c]);
    }
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_EQ(page.m_btnClear->text(), "Reset");
    EXPECT_FALSE(page.m_btnClear->icon().isNull());
    EXPECT_TRUE(list().GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(list().GetExtendedStyle() & LVS_EX_SUBITEMIMAGES);
}

TEST_F(EventsPage, AnEventBecomesARowWithItsWordsAndThePcTime)
{
    page.AddEvent(R"($RTU:"7","DIN 2 ALARM SMS","2","1","+8613800000000","Door open","2026-01-02 03:04:05")");
    ASSERT_EQ(list().GetItemCount(), 1);
    EXPECT_EQ(row(0),
        (QStringList {
            "Digital input alarm SMS", "2", "1", "+8613800000000", "Door open", "2026-01-02 03:04:05 (09:05:07)" }));
    EXPECT_TRUE(link.sent.isEmpty());

    page.AddEvent(R"($RTU:"0","TMP100 1 RECOVER","1","25.0","","ok","t")");
    ASSERT_EQ(list().GetItemCount(), 2);
    EXPECT_EQ(row(1).first(), "Temperature recovered ");
}

TEST(EventWords, TypeStateAndReportWordsInTheirOrder)
{
    EventWords words;
    words.di = "di ";
    words.ain = "ain ";
    words.tmp100 = "tmp ";
    words.humidity = "hum ";
    words.power = "pow ";
    words.wsensor = "ws ";
    words.panic = "panic ";
    words.def = "def ";
    words.undef = "undef ";
    words.alarm = "alarm ";
    words.recover = "recover ";
    words.sms = "sms";
    const struct {
        const char* name;
        const char* words;
    } cases[] = {
        { "DIN 2 ALARM SMS", "di alarm sms" },
        { "DEFENCE ARRANGED PANIC ", "panic " }, // panic is looked for first
        { "DEFENCE REMOVED", "undef " },
        { "WIRELESS SENSOR3 RECOVER", "ws recover " },
        { "AIN ALARM RECOVER", "ain alarm " }, // alarm before recover
        { "HUMIDITY LOW", "hum " },
        { "POWER OFF SMS", "pow sms" },
        { "DIN2 ALARM", "alarm " }, // the type texts need their blank
        { "din 2 alarm sms", "" }, // case counts
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(words.describe(c.name), c.words) << c.name;
}

TEST(EventParser, FieldsByQuoteCounting)
{
    const QByteArray f127(127, 'x');
    const QByteArray f200(200, 'y');
    const struct {
        QByteArray line;
        QByteArray fields;
    } cases[] = {
        { R"($RTU:"0","1","2","3","4","5","6")", "0|1|2|3|4|5|6|closed" },
        // Fields past the seventh are read and dropped.
        { R"($RTU:"0","1","2","3","4","5","6","7","8")", "0|1|2|3|4|5|6|closed" },
        // A short line leaves the missing fields empty and the time open.
        { R"($RTU:"0","DIN ALARM")", "0|DIN ALARM||||||open" },
        { R"($RTU:"0","1","2)", "0|1||||||open" },
        { "$RTU:", "|||||||open" },
        { "$RTU: no quotes at all", "|||||||open" },
        // A quote inside a field ends it and its next character is skipped; the quote
        // that follows opens a field again, so the text between is lost.
        { R"($RTU:"0","say "hi" now","2")", "0|say | now|2||||open" },
        // Two quoted fields with nothing between: the skip eats the second opening quote.
        { R"($RTU:"a""b","c","d")", "a|,|,|||||open" },
        // Text outside the quotes is dropped by the next opening quote.
        { R"($RTU:"0" , "1")", "0|1||||||open" },
        // A field keeps its first 127 bytes.
        { "$RTU:\"" + f200 + "\",\"" + f127 + "\"", f200.left(127) + "|" + f127 + "||||||open" },
        // The skipped character may be the line's last.
        { R"($RTU:"0")", "0|||||||open" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsOf(c.line), c.fields) << c.line.constData();
}

TEST_F(EventsPage, ShortLinesStillAppendARow)
{
    page.AddEvent(R"($RTU:"0","DIN ALARM","3")");
    page.AddEvent("$RTU:");
    const QByteArray f200(200, 'z');
    page.AddEvent(R"($RTU:"0","PANIC ","1","2","3",")" + f200 + R"(","6")");
    ASSERT_EQ(list().GetItemCount(), 3);
    EXPECT_EQ(row(0), (QStringList { "Digital input alarm ", "3", "", "", "", "" }));
    EXPECT_EQ(row(1), QStringList(P::kColumnCount));
    EXPECT_EQ(row(2)[4], QString(127, 'z'));
    EXPECT_EQ(row(2)[5], "6 (09:05:07)");
}

TEST_F(EventsPage, ClearEmptiesTheLog)
{
    page.AddEvent(R"($RTU:"0","DIN ALARM","3")");
    page.AddEvent(R"($RTU:"0","DIN RECOVER","3")");
    page.m_btnClear->click();
    EXPECT_EQ(list().GetItemCount(), 0);
    page.m_btnClear->click();
    EXPECT_EQ(list().GetItemCount(), 0);
}

TEST_F(EventsPage, TheLogKeepsTheNewestTenThousandRows)
{
    for (int n = 0; n <= P::kMaxRows; ++n)
        page.AddEvent(QByteArray(R"($RTU:"0","DIN ALARM",")") + QByteArray::number(n) + '"');
    ASSERT_EQ(list().GetItemCount(), P::kMaxRows);
    EXPECT_EQ(list().GetItemText(0, 1), "1");
    EXPECT_EQ(list().GetItemText(P::kMaxRows - 1, 1), QString::number(P::kMaxRows));
}

namespace
{

// An event log page in a window of its own, its clock giving each event its own second.
struct EventsWindow {
    explicit EventsWindow(bool shown)
    {
        page.m_clock
            = [this] { return QDateTime(QDate(2026, 1, 2), QTime(0, 0)).addSecs(m_nEvents++).toMSecsSinceEpoch(); };
        page.CreateChild(&host);
        page.show();
        if (shown)
            host.show();
    }
    QStringList rows() const
    {
        QStringList rows;
        const CListCtrl& list = *page.m_listEvents;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < P::kColumnCount; ++c)
                cells << list.GetItemText(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    int m_nEvents = 0;
    QWidget host;
    CPageEvents page;
};

QByteArray eventLine(int n)
{
    const char* names[] = { "DIN 1 ALARM SMS", "AIN 2 RECOVER", "PANIC ", "POWER OFF" };
    const QByteArray number = QByteArray::number(n);
    if (n % 5 == 4)
        return "$RTU:\"" + number + "\",\"" + names[n % 4] + "\",\"" + number + "\""; // no time field
    return "$RTU:\"0\",\"" + QByteArray(names[n % 4]) + "\",\"" + number + "\",\"1\",\"+86\",\"m" + number + "\",\"t"
        + number + "\"";
}

} // namespace

// Rows are made only for a log that is seen; once shown, a log that was hidden shows
// what a log shown all along shows: the same rows with their times, the same cut at
// the cap.
TEST(EventsHiddenLog, ShownLaterItShowsWhatALiveLogShows)
{
    for (const int events : { 7, P::kMaxRows, P::kMaxRows + 25 }) {
        EventsWindow live(true);
        for (int n = 0; n < events; ++n)
            live.page.AddEvent(eventLine(n));
        const QStringList expected = live.rows();
        ASSERT_EQ(expected.size(), std::min(events, int(P::kMaxRows)));

        // The page is shown before event "shown" and hidden again before event "hidden".
        const struct {
            int shown, hidden;
        } visits[] = { { events - 3, events + 1 }, { events, events + 1 }, { 2, 5 } };
        for (const auto& visit : visits) {
            EventsWindow later(false);
            for (int n = 0; n < events; ++n) {
                if (n == visit.shown)
                    later.host.show();
                if (n == visit.hidden)
                    later.host.hide();
                later.page.AddEvent(eventLine(n));
            }
            if (visit.shown == events) {
                EXPECT_EQ(later.page.m_listEvents->GetItemCount(), 0) << "a hidden log makes no rows";
            }
            later.host.show();
            EXPECT_EQ(later.rows(), expected)
                << events << " events, shown at " << visit.shown << ", hidden at " << visit.hidden;
        }
    }
}

TEST(EventsHiddenLog, ClearEmptiesWhatAHiddenLogKept)
{
    EventsWindow log(false);
    log.page.AddEvent(eventLine(0));
    log.page.OnClear();
    log.page.AddEvent(eventLine(1));
    log.host.show();
    ASSERT_EQ(log.rows().size(), 1);
    EXPECT_TRUE(log.rows()[0].contains("|1|")) << log.rows()[0].toStdString();
}

namespace
{

class EventsOnSim : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        PageRegistry::Register<CPageEvents>(PageId::Events);
        startOnSim([this] {
            m_page = static_cast<CPageEvents*>(m_dlg->Pages().Dialog(PageId::Events));
            return m_page != nullptr;
        });
        ASSERT_NE(m_page, nullptr);
    }
    CPageEvents* m_page = nullptr;
};

} // namespace

TEST_F(EventsOnSim, TheDevicesEventReportsReachTheLog)
{
    m_device->setLiveInterval(5);
    // Nothing shows the page; what the log holds is what it shows once shown.
    ASSERT_TRUE(pagetest::pumpUntil([&] {
        m_page->CatchUp();
        return m_page->m_listEvents->GetItemCount() >= 4;
    }));
    m_device->setLiveInterval(0);
    CListCtrl& list = *m_page->m_listEvents;
    QStringList words;
    for (int r = 0; r < list.GetItemCount(); ++r)
        words << list.GetItemText(r, 0);
    EXPECT_THAT(words, ::testing::Contains(QString("Digital input alarm SMS")));
    EXPECT_THAT(words, ::testing::Contains(QString("Digital input recovered ")));
    EXPECT_THAT(words, ::testing::Contains(QString("Temperature alarm SMS")));
    EXPECT_THAT(words, ::testing::Contains(QString("Armed ")));
    EXPECT_THAT(list.GetItemText(0, 5).toStdString(), ::testing::MatchesRegex(".* \\([0-9]{2}:[0-9]{2}:[0-9]{2}\\)"));
}
