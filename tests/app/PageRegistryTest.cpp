// The page tables are the contract between the main window, the receive path and the
// pages; these tests pin their shape and the rules for pages that are not built.
#include "app/PageRegistry.h"

#include "link/SerialPort.h"
#include "platform/Dialog.h"

#include <QSet>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using namespace pagetables;

// Collects an order's ids into a set, so repeats collapse: an order of 23 entries naming one page
// twice yields a set of 22, which the size checks below then catch.
template<class Order> QSet<int> idsOf(const Order& order)
{
    QSet<int> ids;
    for (PageId id : order)
        ids.insert(static_cast<int>(id));
    return ids;
}

TEST(PageTables, EveryOrderNamesDistinctKnownPages)
{
    QSet<int> all;
    for (const PageInfo& info : kPages)
        all.insert(static_cast<int>(info.id));
    // If two entries of kPages shared an id, the set would be smaller than kPageCount and this
    // check would fail.
    EXPECT_EQ(all.size(), kPageCount);

    EXPECT_EQ(idsOf(kCreateOrder), all); // every page is created exactly once
    // Each tuple pairs an order with its expected count of distinct ids; subtracting every known
    // id from the loop's copy of the set must leave nothing, so an unknown id in an order would
    // remain and fail.
    for (auto [name, ids, size] : { std::tuple { "parser", idsOf(kParserOrder), 22 },
             std::tuple { "reset", idsOf(kResetOrder), 34 }, std::tuple { "script", idsOf(kScriptOrder), 26 } }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ids.size(), size);
        EXPECT_TRUE(ids.subtract(all).isEmpty());
    }
}

TEST(PageTables, IdsThatNameNoPage)
{
    // Negative ids, zero, gaps inside the table's range and ids past its end all have to look up
    // to null.
    for (int id : { -1, 0, 12, 13, 15, 17, 37, 39, 40, 41, 42, 44, 49, 50, 51, 67, 1000 })
        EXPECT_EQ(FindPageInfo(id), nullptr) << id;
    ASSERT_NE(FindPageInfo(1), nullptr);
    EXPECT_STREQ(FindPageInfo(1)->className, "CPageServer");
    EXPECT_STREQ(FindPageInfo(27)->className, "CWeekTimerPage");
    EXPECT_STREQ(FindPageInfo(65)->className, "CVarMonitorDlg");
}

TEST(PageTables, OnlyTheCommunicationPagesSetNoCurrentPageAndOnlyTheEventLogHasNoPort)
{
    for (const PageInfo& info : kPages) {
        const int id = static_cast<int>(info.id);
        // Only ids 16 and 46 leave the current page unset, and only id 26 gets no serial port;
        // every other page is the opposite.
        EXPECT_EQ(info.setsCurrentPage, id != 16 && id != 46) << id;
        EXPECT_EQ(info.usesSerialPort, id != 26) << id;
    }
}

TEST(PageTables, NavigationBarContent)
{
    ASSERT_EQ(kNavItems.size(), 26u);
    // Items come folder by folder, each folder's items together, in bar order.
    const int perFolder[6] = { 7, 4, 1, 6, 2, 6 };
    // The while loop moves to the next folder once the current one holds its expected count. Item
    // 7 meets inFolder == 7 and moves to folder 1; the counts sum to 26, the asserted size.
    int folder = 0, inFolder = 0;
    for (const NavItem& item : kNavItems) {
        while (inFolder == perFolder[folder]) {
            ++folder;
            inFolder = 0;
        }
        EXPECT_EQ(item.folder, folder) << item.captionKey;
        ++inFolder;
        EXPECT_NE(FindPageInfo(static_cast<int>(item.page)), nullptr) << item.captionKey;
    }
    // Items that share a picture.
    auto image = [](const char* key) {
        return std::find_if(kNavItems.begin(), kNavItems.end(), [key](const NavItem& i) {
            return QByteArray(i.captionKey) == key;
        })->image;
    };
    EXPECT_EQ(image("PAGE_WIFI"), 38);
    EXPECT_EQ(image("PAGE_WIFI_AP"), 38);
    EXPECT_EQ(image("PAGE_SYS"), image("PAGE_BASIC"));
    EXPECT_EQ(image("PAGE_SYSPRIO"), image("PAGE_DINPRIO"));
    EXPECT_EQ(image("PAGE_DINSETUP"), image("PAGE_MODBUS_SETUP"));
    // The two "interlock" captions show different pages.
    EXPECT_EQ(kNavItems[20].page, PageId::Cio);
    EXPECT_EQ(kNavItems[24].page, PageId::Interlock);
}

// A page that records what is done to it.
class ProbePage : public CDialog, public PageHooks
{
public:
    ProbePage() { ++constructed; }
    ~ProbePage() override { destroyed.append(id); }
    void ResetControls() override { log.append(id); }
    bool OnInitDialog() override
    {
        created.append(id);
        return CDialog::OnInitDialog();
    }
    int id = 0;
    // Static and shared by every probe, so SetUp clears them before each test.
    static inline int constructed = 0;
    static inline QList<int> created, destroyed, log;
};

template<int Id> class Probe : public ProbePage
{
public:
    // The id is set only after ProbePage's constructor has already counted the object, so that
    // constructor always sees id 0.
    Probe() { id = Id; }
};

class PageSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProbePage::constructed = 0;
        ProbePage::created.clear();
        ProbePage::destroyed.clear();
        ProbePage::log.clear();
        // Only these four pages are registered; every other table entry stays absent when the set
        // is built.
        PageRegistry::Register<Probe<1>>(PageId::Server);
        PageRegistry::Register<Probe<26>>(PageId::Events);
        PageRegistry::Register<Probe<14>>(PageId::AllSms);
        PageRegistry::Register<Probe<66>>(PageId::MqttEvents);
    }
    void TearDown() override
    {
        for (PageId id : { PageId::Server, PageId::Events, PageId::AllSms, PageId::MqttEvents })
            PageRegistry::Unregister(id);
    }
};

TEST_F(PageSetTest, RegisteredPagesArePresentAndTheOthersAbsent)
{
    CSerialPort port;
    CSerialPort* serial = &port;
    QWidget parent;
    {
        PageSet pages;
        pages.Construct(serial);
        EXPECT_EQ(pages.Count(), 4);
        EXPECT_EQ(ProbePage::constructed, 4);
        EXPECT_EQ(pages.Hooks(PageId::Server)->m_pSerialPort, serial);
        // Page 26 is the one whose table entry uses no serial port, so it is given null instead of
        // the port.
        EXPECT_EQ(pages.Hooks(PageId::Events)->m_pSerialPort, nullptr);
        EXPECT_EQ(pages.Hooks(PageId::Modem), nullptr);
        EXPECT_EQ(pages.Dialog(12), nullptr);

        EXPECT_EQ(pages.CreateAll(&parent), 4);
        // The creation order is the create table restricted to the four registered pages.
        EXPECT_EQ(ProbePage::created, (QList<int> { 66, 1, 14, 26 })); // creation order
        for (int id : { 66, 14, 26 })
            EXPECT_TRUE(pages.Dialog(id)->isHidden()) << id;
        EXPECT_FALSE(pages.Dialog(1)->isHidden());
        EXPECT_EQ(pages.Dialog(1)->parentWidget(), &parent);

        // Absent pages are skipped; the present ones keep the table's order.
        pages.ForEach(kResetOrder, [](PageId, PageHooks& hooks) { hooks.ResetControls(); });
        // Pages 66 and 26 exist but are expected to be left untouched, and 14 is expected to be
        // visited before 1.
        EXPECT_EQ(ProbePage::log, (QList<int> { 14, 1 }));
    }
    // The reverse of this list, 1, 14, 66, 26, is the construction order, which differs from the
    // creation order 66, 1, 14, 26.
    EXPECT_EQ(ProbePage::destroyed, (QList<int> { 26, 66, 14, 1 })); // reverse construction
}

} // namespace
