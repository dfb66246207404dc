/*
 * Holds the page tables that fix which pages exist and the order the main window visits them in,
 * plus the factory registry and the set of constructed pages. Each page registers a factory by id
 * in a function-local hash. PageSet::Construct walks kPages, calls each registered factory, gives
 * flagged pages the port and link, and records hooks by id. CreateAll then makes the page windows
 * in kCreateOrder. Dialog lookups map an id to its kPages slot through a table built once from
 * kPages.
 */
#include "app/PageRegistry.h"

#include "platform/Dialog.h"

#include <QHash>

namespace pagetables
{

using enum PageId;

// clang-format off
const std::array<PageInfo, kPageCount> kPages = {{
    // Basic and alarm-host settings
    { Server,      "CPageServer",      132, true,  true },
    { AllSms,      "CPageAllSms",      150, true,  true },
    { SysPrio,     "CPageSysPrio",     207, true,  true },
    { System,      "CPageSystem",      359, true,  true },
    { Sos,         "CPageSos",         186, true,  true },
    { Uart0,       "CPageUart0",       354, true,  true },
    { RfZone,      "CPageRfZone",      241, true,  true },
    { H31Oled,     "CPageH31Oled",     327, true,  true },
    { MainParams,  "CPageMainParams",  135, true,  true },
    { AlarmParams, "CPageAlarmParams", 157, true,  true },
    { Modem,       "CPageModem",       356, true,  true },
    { H42Host,     "CPageH42Host",     339, true,  true },
    // Digital inputs and outputs
    { DinSetup,    "CPageDinSetup",    346, true,  true },
    { DinParams,   "CPageDinParams",   201, true,  true },
    { Priotab,     "CPagePriotab",     205, true,  true },
    { DinAlarm,    "CPageDinAlarm",    145, true,  true },
    { GPIO,        "CPageGPIO",        137, true,  true },
    { Cio,         "CPageCio",         148, true,  true },
    { DinCt,       "CPageDinCt",       288, true,  true },
    { Counter,     "CPageCounter",     270, true,  true },
    { DinName,     "CPageDinName",     216, true,  true },
    { DoutName,    "CPageDoutName",    217, true,  true },
    // Data links and Modbus
    { GPRS,        "CPageGPRS",        213, true,  true },
    { ZyrIO,       "CPageZyrIO",       361, true,  true },
    { Http,        "CPageHttp",        290, true,  true },
    { Wfi,         "CPageWfi",         320, true,  true },
    { WifiAp,      "CPageWifiAp",      350, true,  true },
    { MqttEvents,  "CPageMqttEvents",  368, true,  true },
    { EthNet,      "CPageEthNet",      341, true,  true },
    { GPS,         "CPageGPS",         362, true,  true },
    { MmsEmail,    "CPageMmsEmail",    351, true,  true },
    { Email,       "CPageEmail",       165, true,  true },
    { Comm2,       "CPageComm2",       285, false, true },
    { MbusParams,  "CPageMbusParams",  224, true,  true },
    // Analog inputs and sensors
    { AdcCfg,      "CPageAdcCfg",      324, true,  true },
    { AdcExt,      "CPageAdcExt",      264, true,  true },
    { ADName,      "CPageADName",      197, true,  true },
    { ADSms,       "CPageADSms",       144, true,  true },
    { Ainprio,     "CPageAinprio",     206, true,  true },
    { Temp,        "CPageTemp",        139, true,  true },
    { ExtTemp,     "CPageExtTemp",     262, true,  true },
    { ExtHumi,     "CPageExtHumi",     326, true,  true },
    { Humidity,    "CPageHumidity",    282, true,  true },
    { ISensorName, "CPageISensorName", 277, true,  true },
    { Buzzer,      "CPageBuzzer",      215, true,  true },
    { Battery,     "CPageBattery",     199, true,  true },
    // Automation and maintenance tools
    { Interlock,   "CPageInterlock",   218, true,  true },
    { Events,      "CPageEvents",      208, true,  false },
    { MTimer,      "CPageMTimer",      160, true,  true },
    { WeekTimer,   "CWeekTimerPage",   211, true,  true },
    { UserCmd,     "CPageUserCmd",     203, true,  true },
    { VarMonitor,  "CVarMonitorDlg",   364, true,  true },
    { Comm,        "CPageComm",        153, false, true },
}};

// All 53 pages of kPages, in the order CreateAll makes their windows; this order differs from
// kPages, whose order decides slots and destruction.
const std::array<PageId, kPageCount> kCreateOrder = {
    MqttEvents, Counter, AdcExt, Comm, Server, RfZone,
    Email, Uart0, Modem, GPS, ZyrIO, System, MainParams, GPIO, Temp, H31Oled, AdcCfg, ADSms, DinAlarm, Cio,
    Wfi, WifiAp, MmsEmail, H42Host, VarMonitor, EthNet, DinSetup, AllSms, AlarmParams, MTimer, ISensorName, Http,
    Sos, ADName, Battery, DinParams, UserCmd, Interlock, Priotab, Ainprio, SysPrio, Events, WeekTimer, GPRS,
    Buzzer, DinName, DoutName, MbusParams, ExtTemp, ExtHumi, Humidity, Comm2, DinCt,
};

// The 22 pages that take the parser slots of PageHooks::ParseLine, in this order.
const std::array<PageId, 22> kParserOrder = {
    MainParams, VarMonitor, Uart0, Modem, System, ZyrIO, GPS, Comm2, AlarmParams, MbusParams, ExtTemp,
    UserCmd, Interlock, EthNet, Battery, AdcCfg, ADSms, ADName, AdcExt, Ainprio, SysPrio, MqttEvents,
};

// The 34 pages whose ResetControls runs before a full read, in this order.
const std::array<PageId, 34> kResetOrder = {
    AllSms, MainParams, DinAlarm, ADSms, Server, RfZone, Email, Uart0, Temp, Modem, GPS, ZyrIO,
    System, H31Oled, GPIO, AdcCfg, AlarmParams, MTimer, ISensorName, Sos, ADName, Battery, DinParams,
    UserCmd, Interlock, Priotab, Ainprio, SysPrio, WeekTimer, GPRS, Buzzer, DinName, DoutName, MbusParams,
};

// The 26 pages whose ExportScript writes into a saved script, in this order; the file's lines
// follow this order.
const std::array<PageId, 26> kScriptOrder = {
    Server, AllSms, MainParams, Uart0, Modem, System, GPS, AlarmParams, SysPrio, DinSetup, DinParams,
    Priotab, GPRS, Http, ZyrIO, MqttEvents, Buzzer, Battery, Cio, Wfi, WifiAp, MTimer, WeekTimer,
    UserCmd, Interlock, MbusParams,
};

// Caption keys of section "TABS" for the six folders; a folder's position here is the folder
// number in kNavItems.
const std::array<const char*, 6> kNavFolders = {
    "TAB_BASIC", "TAB_GPIO", "TAB_MODBUS", "TAB_DTU", "TAB_SENSOR", "TAB_OTHER",
};

// Rows are folder, caption key, image index for NavBar::ImageIcon, and page; they are grouped by
// ascending folder, so each folder is one run of item indexes, e.g. folder 1 is indexes 7 to 10
// and folder 2 only index 11.
const std::array<NavItem, 26> kNavItems = {{
    { 0, "PAGE_CS",           0,  Server },
    { 0, "PAGE_MODEM",        34, Modem },
    { 0, "PAGE_SYS",          35, System },
    { 0, "PAGE_BASIC",        35, MainParams },
    { 0, "PAGE_ALARM",        2,  AlarmParams },
    { 0, "PAGE_SMS",          28, AllSms },
    { 0, "PAGE_SYSPRIO",      3,  SysPrio },
    { 1, "PAGE_DIOTYPE",      4,  DinSetup },
    { 1, "PAGE_DINSMS",       5,  DinAlarm },
    { 1, "PAGE_DINSETUP",     6,  DinParams },
    { 1, "PAGE_DINPRIO",      3,  Priotab },
    { 2, "PAGE_MODBUS_SETUP", 6,  MbusParams },
    { 3, "PAGE_DATA_GPRS",    15, GPRS },
    { 3, "PAGE_ZYRIO",        36, ZyrIO },
    { 3, "PAGE_HTTP",         37, Http },
    { 3, "PAGE_WIFI",         38, Wfi },
    { 3, "PAGE_WIFI_AP",      38, WifiAp },
    { 3, "PAGE_MQTT_CMD",     10, MqttEvents },
    { 4, "PAGE_BUZZER",       16, Buzzer },
    { 4, "PAGE_BATTERY",      18, Battery },
    { 5, "PAGE_INTERLOCK",    27, Cio },
    { 5, "PAGE_TIMERS",       20, MTimer },
    { 5, "PAGE_WEEK_TIMERS",  21, WeekTimer },
    { 5, "PAGE_COMM_TOOL",    22, Comm },
    { 5, "PAGE_PROGS",        23, Interlock },
    { 5, "PAGE_USER_CMD",     24, UserCmd },
}};
// clang-format on

} // namespace pagetables

// Linear search of the 53 rows; returns null for any id that no row has, which lets Dialog(int)
// reject raw numbers before casting them to PageId.
const PageInfo* FindPageInfo(int id)
{
    for (const PageInfo& info : pagetables::kPages) {
        if (static_cast<int>(info.id) == id)
            return &info;
    }
    return nullptr;
}

// ---- PageRegistry ----

namespace
{

// Function-local, so registrations from static initialisers in other files find it built.
QHash<int, PageFactory>& factories()
{
    static QHash<int, PageFactory> table;
    return table;
}

} // namespace

bool PageRegistry::Register(PageId id, PageFactory factory)
{
    // QHash::insert replaces an earlier factory for the same id, so the last registration wins;
    // the result is always true.
    factories().insert(static_cast<int>(id), std::move(factory));
    return true;
}

void PageRegistry::Unregister(PageId id)
{
    factories().remove(static_cast<int>(id));
}

bool PageRegistry::IsRegistered(PageId id)
{
    return factories().contains(static_cast<int>(id));
}

PageFactory PageRegistry::Factory(PageId id)
{
    // An unregistered id gives a default-constructed factory, which Construct tests as false and
    // skips.
    return factories().value(static_cast<int>(id));
}

// ---- PageSet ----

PageSet::PageSet() = default;

PageSet::~PageSet()
{
    // Reverse order of construction, as members of the window would go.
    m_hooksById.fill(nullptr);
    // The hooks were cleared first so that no id still maps to a page while pages are destroyed;
    // pages go from the last kPages slot to the first.
    for (int i = kPageCount - 1; i >= 0; --i)
        m_pages[i].dialog.reset();
}

namespace
{

// Page id to its place in construction order (-1 for no page): every received line
// looks up some dozens of pages.
constexpr int kLastId = kPageIdLimit - 1;
using SlotTable = std::array<signed char, kLastId + 1>;

const SlotTable& slotTable()
{
    // Built on first use; ids that no row of kPages has stay -1, and signed char is wide enough
    // for slots 0 to 52 (Server gets 0, Comm gets 52).
    static const SlotTable table = [] {
        SlotTable made {};
        made.fill(-1);
        for (int i = 0; i < kPageCount; ++i)
            made[std::size_t(pagetables::kPages[i].id)] = static_cast<signed char>(i);
        return made;
    }();
    return table;
}

} // namespace

int PageSet::slot(PageId id)
{
    const int n = static_cast<int>(id);
    // Negative ids and ids past the table map to -1 instead of indexing outside it.
    return n < 0 || n > kLastId ? -1 : slotTable()[std::size_t(n)];
}

void PageSet::Construct(CSerialPort* port, PageLink* link)
{
    // Fills pages in kPages order; a second call only adds pages that were registered since,
    // because filled slots are skipped.
    for (int i = 0; i < kPageCount; ++i) {
        const PageInfo& info = pagetables::kPages[i];
        PageFactory factory = PageRegistry::Factory(info.id);
        if (!factory || m_pages[i].dialog)
            continue;
        PageInstance page = factory();
        // A factory that yields no dialog or no hooks leaves its slot empty without an error.
        if (!page.dialog || !page.hooks)
            continue;
        // Pages without the flag keep the null port and link that PageHooks starts with.
        if (info.usesSerialPort) {
            page.hooks->m_pSerialPort = port;
            page.hooks->m_pLink = link;
        }
        // Hooks are indexed by the raw id, while the instance itself sits at its kPages slot.
        m_hooksById[std::size_t(info.id)] = page.hooks;
        m_pages[i] = std::move(page);
    }
}

int PageSet::CreateAll(QWidget* parent)
{
    int created = 0;
    // Returns how many windows were made; pages never constructed are skipped.
    for (int n = 0; n < kPageCount; ++n) {
        if (CDialog* dialog = Dialog(pagetables::kCreateOrder[n])) {
            dialog->CreateChild(parent);
            ++created;
        }
        // n + 1 counts positions in kCreateOrder, including positions whose page is missing, so
        // the start page is shown right after the kShowAfterCreating-th position; if the start
        // page is not constructed, nothing is shown.
        if (n + 1 == pagetables::kShowAfterCreating) {
            if (CDialog* shown = Dialog(pagetables::kShownAtStart))
                shown->show();
        }
    }
    // Set even when no window was made.
    m_bCreated = true;
    return created;
}

CDialog* PageSet::Dialog(PageId id) const
{
    const int i = slot(id);
    return i < 0 ? nullptr : m_pages[i].dialog.get();
}

CDialog* PageSet::Dialog(int id) const
{
    // The cast to PageId happens only for ids that FindPageInfo finds in kPages.
    return FindPageInfo(id) ? Dialog(static_cast<PageId>(id)) : nullptr;
}

int PageSet::Count() const
{
    int n = 0;
    // Counts constructed pages, whether or not CreateAll has made their windows yet.
    for (const PageInstance& page : m_pages)
        n += page.dialog ? 1 : 0;
    return n;
}
