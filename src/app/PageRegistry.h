// The 53 pages of the main window as data: their ids, classes and dialog templates, the
// order they are constructed and created in, the navigation bar's folders and items, and
// the orders in which the receive path, the full read and the script writer visit them.
// The tables are complete whether or not a page is built yet.
//
// Each page class registers a factory under its id when it is built (GWX_REGISTER_PAGE
// in its .cpp). The main window makes its pages from the factories (PageSet); a page
// whose factory is missing is absent: its slots in the orders are skipped, its navigation
// item is still shown, and choosing it shows no page.
#pragma once

#include "app/PageHooks.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>

class CDialog;
class QWidget;

// Page ids: the numbers the navigation items carry and ShowPage switches on.
enum class PageId : int {
    Server = 1,
    Email = 2,
    MainParams = 3,
    AlarmParams = 4,
    GPIO = 5,
    DinAlarm = 6,
    Cio = 7,
    Temp = 8,
    AdcCfg = 9,
    ADSms = 10,
    MTimer = 11,
    AllSms = 14,
    Comm = 16,
    Sos = 18,
    ADName = 19,
    Battery = 20,
    DinParams = 21,
    UserCmd = 22,
    Priotab = 23,
    Ainprio = 24,
    SysPrio = 25,
    Events = 26,
    WeekTimer = 27,
    GPRS = 28,
    Buzzer = 29,
    DinName = 30,
    DoutName = 31,
    Interlock = 32,
    MbusParams = 33,
    RfZone = 34,
    ExtTemp = 35,
    AdcExt = 36,
    Counter = 38,
    ISensorName = 43,
    Humidity = 45,
    Comm2 = 46,
    DinCt = 47,
    Http = 48,
    Wfi = 52,
    ExtHumi = 53,
    H31Oled = 54,
    H42Host = 55,
    EthNet = 56,
    DinSetup = 57,
    WifiAp = 58,
    MmsEmail = 59,
    Uart0 = 60,
    GPS = 61,
    Modem = 62,
    System = 63,
    ZyrIO = 64,
    VarMonitor = 65,
    MqttEvents = 66,
};

constexpr int kPageCount = 53;
// One more than the highest page id.
constexpr int kPageIdLimit = 67;

struct PageInfo {
    PageId id;
    const char* className;
    int templateId; // the dialog template the page was drawn on; kept as its identity
    bool setsCurrentPage; // false for the two communication pages (16, 46)
    bool usesSerialPort; // false only for the event log
};

struct NavItem {
    int folder; // 0 to 5
    const char* captionKey; // section "TABS"
    int image; // index into the navigation image set
    PageId page;
};

namespace pagetables
{

// Every page, in construction order (the main window's member order).
extern const std::array<PageInfo, kPageCount> kPages;
// The order of creation at start-up; CPageServer (fifth) is shown as soon as it and the
// page after it exist (kShownAtStart, kShowAfterCreating).
extern const std::array<PageId, kPageCount> kCreateOrder;
constexpr PageId kShownAtStart = PageId::Server;
constexpr int kShowAfterCreating = 6;
// The 22 line parsers, in the order every received line visits them.
extern const std::array<PageId, 22> kParserOrder;
// The 34 pages cleared before a full read, in order.
extern const std::array<PageId, 34> kResetOrder;
// The 26 pages that write a block into a saved script, in file order.
extern const std::array<PageId, 26> kScriptOrder;
// Navigation bar: six folders (caption keys of section "TABS") and 26 items in bar order.
extern const std::array<const char*, 6> kNavFolders;
extern const std::array<NavItem, 26> kNavItems;

} // namespace pagetables

// The table row of a page id; null for an id that names no page (12, 13, 15, 17, 37,
// 39 to 42, 44, 49 to 51, above 66, 0 and below).
const PageInfo* FindPageInfo(int id);

// A page as the main window holds it: its window and its hooks (the same object).
struct PageInstance {
    std::unique_ptr<CDialog> dialog;
    PageHooks* hooks = nullptr;
};

using PageFactory = std::function<PageInstance()>;

class PageRegistry
{
public:
    // Registers the factory of a page id; a later registration of the same id replaces
    // the earlier one. Returns true, so it can initialise a static.
    static bool Register(PageId id, PageFactory factory);
    template<class T> static bool Register(PageId id)
    {
        static_assert(std::is_base_of_v<CDialog, T> && std::is_base_of_v<PageHooks, T>,
            "a page derives from CDialog and PageHooks");
        return Register(id, [] {
            auto page = std::make_unique<T>();
            PageHooks* hooks = page.get();
            return PageInstance { std::unique_ptr<CDialog>(page.release()), hooks };
        });
    }
    static void Unregister(PageId id);
    static bool IsRegistered(PageId id);
    static PageFactory Factory(PageId id);
};

// The pages of one main window: made from the registered factories in construction
// order, owned for the window's life and destroyed in reverse order.
class PageSet
{
public:
    PageSet();
    ~PageSet();
    PageSet(const PageSet&) = delete;
    PageSet& operator=(const PageSet&) = delete;

    // Constructs every registered page (no window yet) and gives each but the event log
    // the serial port.
    void Construct(CSerialPort* port, PageLink* link = nullptr);
    // Creates every constructed page as a hidden child of parent, in creation order;
    // once the first six are created, CPageServer is shown. Returns the number created.
    int CreateAll(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

    CDialog* Dialog(PageId id) const;
    // Every received line asks for some dozens of pages: a look-up in place.
    PageHooks* Hooks(PageId id) const
    {
        const auto n = static_cast<unsigned>(id);
        return n < m_hooksById.size() ? m_hooksById[n] : nullptr;
    }
    CDialog* Dialog(int id) const;
    int Count() const; // pages present

    // Runs fn on the hooks of each present page of order, in order; absent pages are
    // skipped.
    template<class Fn> void ForEach(std::span<const PageId> order, Fn&& fn) const
    {
        for (PageId id : order) {
            if (PageHooks* hooks = Hooks(id))
                fn(id, *hooks);
        }
    }
    // Every present page's window, in construction order.
    template<class Fn> void ForEachDialog(Fn&& fn) const
    {
        for (const auto& info : pagetables::kPages) {
            if (CDialog* dialog = Dialog(info.id))
                fn(info.id, *dialog);
        }
    }

private:
    static int slot(PageId id);
    std::array<PageInstance, kPageCount> m_pages; // by construction order
    // The hooks of each present page by page id, null for none.
    std::array<PageHooks*, kPageIdLimit> m_hooksById {};
    bool m_bCreated = false;
};

// Registers a page class under its id; put it in the page's .cpp. The program links the
// page libraries whole, so these registrations are never dropped by the linker.
#define GWX_REGISTER_PAGE(Class, Id)                                                                                   \
    namespace                                                                                                          \
    {                                                                                                                  \
    [[maybe_unused]] const bool gwxPageRegistered_##Class = PageRegistry::Register<Class>(Id);                         \
    }
