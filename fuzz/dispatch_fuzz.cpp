// The main window's whole receive path on any bytes: every page present and reading
// every byte of what it is given, so a value taken past the end of a short line, or a
// row index outside its table, shows up under the sanitizers. The input is one chunk.
#include "app/RoutingTables.h"
#include "app/VarnexApp.h"
#include "app/VarnexDlg.h"
#include "link/RegSetting.h"
#include "pages/basic/PageAlarmParams.h"
#include "pages/basic/PageAllSms.h"
#include "pages/basic/PageH31Oled.h"
#include "pages/basic/PageH42Host.h"
#include "pages/basic/PageModem.h"
#include "pages/basic/PageRfZone.h"
#include "pages/basic/PageSos.h"
#include "pages/basic/PageSysPrio.h"
#include "pages/basic/PageSystem.h"
#include "pages/basic/PageUart0.h"
#include "pages/io/PageCounter.h"
#include "pages/io/PageDinAlarm.h"
#include "pages/io/PageDinCt.h"
#include "pages/io/PageDinParams.h"
#include "pages/io/PageDinSetup.h"
#include "pages/io/PageGPIO.h"
#include "pages/io/PageIoNames.h"
#include "pages/io/PageOutputLink.h"
#include "pages/io/PagePriotab.h"
#include "pages/links/PageComm2.h"
#include "pages/links/PageEmail.h"
#include "pages/links/PageEthNet.h"
#include "pages/links/PageGPRS.h"
#include "pages/links/PageGPS.h"
#include "pages/links/PageHttp.h"
#include "pages/links/PageMbusParams.h"
#include "pages/links/PageMmsEmail.h"
#include "pages/links/PageMqttEvents.h"
#include "pages/links/PageWfi.h"
#include "pages/links/PageWifiAp.h"
#include "pages/links/PageZyrIO.h"
#include "pages/sensors/PageADName.h"
#include "pages/sensors/PageADSms.h"
#include "pages/sensors/PageAdcCfg.h"
#include "pages/sensors/PageAdcExt.h"
#include "pages/sensors/PageAinprio.h"
#include "pages/sensors/PageBattery.h"
#include "pages/sensors/PageBuzzer.h"
#include "pages/sensors/PageExtHumi.h"
#include "pages/sensors/PageExtTemp.h"
#include "pages/sensors/PageHumidity.h"
#include "pages/sensors/PageISensorName.h"
#include "pages/sensors/PageTemp.h"
#include "platform/ScriptedPrompts.h"
#include "tools/PageComm.h"
#include "tools/PageEvents.h"
#include "tools/PageInterlock.h"
#include "tools/PageMTimer.h"
#include "tools/PageUserCmd.h"
#include "tools/VarMonitorDlg.h"
#include "tools/WeekTimerPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{

// A volatile object, so the compiler cannot drop the sums and with them the reads of every byte.
volatile unsigned g_sink = 0;

// Adds the unsigned value of every byte in the view, so each one is actually read; a view that
// reaches past its buffer then shows up under the sanitizers. For "AB" the sum is 65 + 66 = 131.
void touch(QByteArrayView text)
{
    unsigned sum = 0;
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    // A plain assignment rather than +=, since compound assignment to a volatile is deprecated in
    // C++20.
    g_sink = g_sink + sum;
}

// A page that fills every page id that has no built class below. Each hook reads all the bytes it
// is handed, so a line, a routed field or a received chunk with a wrong length or pointer is
// caught even where no real parser runs.
class TouchingPage : public CDialog, public PageHooks
{
public:
    TouchingPage()
    {
        // Each id in the first list gets a check box, and each id in the second a line edit. Both
        // are parented to the page, so Qt deletes them with it.
        for (int check : { 1312, 1614, 1789, 1226, 1103, 1768, 1771, 1104, 1575, 1576, 1497, 1502, 1723 })
            RegisterControl(check, new QCheckBox(this));
        for (int edit : { 1590, 1592, 1593, 1454, 1699, 1317, 1770, 1562, 1316, 1085 })
            RegisterControl(edit, new QLineEdit(this));
    }
    void ParseLine(QByteArrayView line) override { touch(line); }
    // The index is folded into the sink as well, so its value is used and not just passed along.
    void OnRoute(RouteRow, QByteArrayView text, int index) override
    {
        touch(text);
        g_sink = g_sink + unsigned(index);
    }
    void AddEvent(QByteArrayView line) override { touch(line); }
    // The view covers count bytes from data, so a count larger than the buffer really holds is
    // read out to its end.
    void AppendReceived(const char* data, int count) override { touch(QByteArrayView(data, count)); }
};

// Setup done once per process. The environment comes before the QApplication, the registrations
// before the dialog, and the dialog is in place before any input arrives.
struct World {
    World()
    {
        // The offscreen platform needs no display. XDG_CONFIG_HOME points QSettings on Unix at the
        // temporary directory, which as a member is already built when this body runs.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        // QApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "dispatch_fuzz";
        static char* argv[] = { name, nullptr };
        app = std::make_unique<QApplication>(argc, argv);
        prompts = std::make_unique<ScriptedPrompts>();
        // Port 1 is given a path inside the fresh temporary directory, where no such file exists.
        CRegSetting().SetComPath(1, config.filePath(QStringLiteral("no-such-tty")));
        // Every listed id first gets the reading page. The calls below then register the built
        // classes for their own ids.
        for (const PageInfo& info : pagetables::kPages)
            PageRegistry::Register<TouchingPage>(info.id);
        // The pages that are built take their own places, so their parsers see every line.
        PageRegistry::Register<CPageInterlock>(PageId::Interlock);
        PageRegistry::Register<CPageMTimer>(PageId::MTimer);
        PageRegistry::Register<CWeekTimerPage>(PageId::WeekTimer);
        PageRegistry::Register<CPageUserCmd>(PageId::UserCmd);
        PageRegistry::Register<CPageEvents>(PageId::Events);
        PageRegistry::Register<CPageComm>(PageId::Comm);
        PageRegistry::Register<CVarMonitorDlg>(PageId::VarMonitor);
        PageRegistry::Register<CPageWfi>(PageId::Wfi);
        PageRegistry::Register<CPageWifiAp>(PageId::WifiAp);
        PageRegistry::Register<CPageEthNet>(PageId::EthNet);
        PageRegistry::Register<CPageComm2>(PageId::Comm2);
        PageRegistry::Register<CPageEmail>(PageId::Email);
        PageRegistry::Register<CPageMmsEmail>(PageId::MmsEmail);
        PageRegistry::Register<CPageAllSms>(PageId::AllSms);
        PageRegistry::Register<CPageSysPrio>(PageId::SysPrio);
        PageRegistry::Register<CPageSystem>(PageId::System);
        PageRegistry::Register<CPageSos>(PageId::Sos);
        PageRegistry::Register<CPageUart0>(PageId::Uart0);
        PageRegistry::Register<CPageAlarmParams>(PageId::AlarmParams);
        PageRegistry::Register<CPageModem>(PageId::Modem);
        PageRegistry::Register<CPageDinSetup>(PageId::DinSetup);
        PageRegistry::Register<CPageDinParams>(PageId::DinParams);
        PageRegistry::Register<CPagePriotab>(PageId::Priotab);
        PageRegistry::Register<CPageDinAlarm>(PageId::DinAlarm);
        PageRegistry::Register<CPageGPIO>(PageId::GPIO);
        PageRegistry::Register<CPageBuzzer>(PageId::Buzzer);
        PageRegistry::Register<CPageBattery>(PageId::Battery);
        PageRegistry::Register<CPageTemp>(PageId::Temp);
        PageRegistry::Register<CPageHumidity>(PageId::Humidity);
        PageRegistry::Register<CPageISensorName>(PageId::ISensorName);
        PageRegistry::Register<CPageExtTemp>(PageId::ExtTemp);
        PageRegistry::Register<CPageExtHumi>(PageId::ExtHumi);
        PageRegistry::Register<CPageMqttEvents>(PageId::MqttEvents);
        PageRegistry::Register<CPageMbusParams>(PageId::MbusParams);
        PageRegistry::Register<CPageH31Oled>(PageId::H31Oled);
        PageRegistry::Register<CPageH42Host>(PageId::H42Host);
        PageRegistry::Register<CPageRfZone>(PageId::RfZone);
        PageRegistry::Register<CPageGPRS>(PageId::GPRS);
        PageRegistry::Register<CPageZyrIO>(PageId::ZyrIO);
        PageRegistry::Register<CPageHttp>(PageId::Http);
        PageRegistry::Register<CPageGPS>(PageId::GPS);
        PageRegistry::Register<CPageAinprio>(PageId::Ainprio);
        PageRegistry::Register<CPageADName>(PageId::ADName);
        PageRegistry::Register<CPageADSms>(PageId::ADSms);
        PageRegistry::Register<CPageAdcCfg>(PageId::AdcCfg);
        PageRegistry::Register<CPageAdcExt>(PageId::AdcExt);
        PageRegistry::Register<CPageCio>(PageId::Cio);
        PageRegistry::Register<CPageCounter>(PageId::Counter);
        PageRegistry::Register<CPageDinCt>(PageId::DinCt);
        PageRegistry::Register<CPageDinName>(PageId::DinName);
        PageRegistry::Register<CPageDoutName>(PageId::DoutName);
        // m_pMainWnd is set before OnInitDialog runs, so during initialisation the application
        // object already refers to this dialog.
        dlg = std::make_unique<CVarnexDlg>();
        theApp.m_pMainWnd = dlg.get();
        dlg->OnInitDialog();
        // Prompts answered as the device asks for them.
        dlg->SetDlgItemText(CVarnexDlg::kEditPassword, QStringLiteral("1234"));
    }
    // Members are built in this order: config first, dlg last.
    QTemporaryDir config;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<CVarnexDlg> dlg;
};

} // namespace

// For a 5000-byte input, only the first 2048 bytes reach the port, then "\r" closes any pending
// line. An empty input sends only the "\r". The routing lookup always sees all size bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built only on the first call. The dialog, its pages and their settings are shared by every
    // later input.
    static World* world = new World; // lives for the process: pages outlive every input
    const auto* bytes = reinterpret_cast<const char*>(data);
    // At most one chunk as the port delivers it, then one complete line more.
    const int count = int(std::min<size_t>(size, 2048));
    if (count > 0)
        world->dlg->OnCommData(bytes, count);
    world->dlg->OnCommData("\r", 1);
    // What the lines posted (login retries, full reads, the setup key) runs too.
    QCoreApplication::processEvents();
    // Runs after the posted events, so the prompts are emptied only once this input's work has
    // finished.
    world->prompts->clear();
    routing::ChainRowFor(QByteArrayView(bytes, qsizetype(size)));
    return 0;
}
