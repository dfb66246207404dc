// Every dialog the program has, and every box and file dialog of the prompts, opens
// transient for the main window, also when the code that opens it gives no parent: a
// window that is nobody's can open behind the main window, which then waits for it and
// looks frozen.
#include "pages/SimWindow.h"
#include "pages/basic/RFZoneDlg.h"
#include "pages/io/DinCtDlg.h"
#include "pages/io/DinParamsDlg.h"
#include "pages/io/DinTimersDlg.h"
#include "pages/io/OutputLinkDlg.h"
#include "pages/links/GprsSvrSetup.h"
#include "pages/links/ModmasterSetupDlg.h"
#include "pages/links/MqttInterLockDlg.h"
#include "pages/links/SetupUart2ComSvr.h"
#include "pages/links/WifiDlg.h"
#include "pages/sensors/ADCacDlg.h"
#include "pages/sensors/ExtTempSetup.h"
#include "pages/sensors/SetupAdcCalibaration.h"
#include "pages/sensors/SetupAdcExt.h"
#include "tools/CmdInput.h"
#include "tools/DebugToolDlg.h"
#include "tools/InterLockDlg.h"
#include "tools/SetupDailyTimer.h"
#include "tools/VarSetupDlg.h"
#include "ui/EditPwdDlg.h"
#include "ui/InputPhone.h"
#include "ui/InputSms.h"
#include "ui/ScrollDlg.h"
#include "ui/SysProgress.h"
#include "ui/SysShowCmds.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// As the test main has it: a modal that nothing closes fails at once.
void refuseHeadlessModal(const char* what)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("A %s opened on the offscreen platform without scripted prompts", what);
}

QWindow* transientParentOf(QWidget& window)
{
    window.show();
    QWindow* handle = window.windowHandle();
    return handle ? handle->transientParent() : nullptr;
}

template<class Dialog> std::pair<const char*, std::function<std::unique_ptr<CDialog>()>> made(const char* name)
{
    return { name, [] { return std::unique_ptr<CDialog>(new Dialog); } };
}

class DialogOwner : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        startOnSim([this] { return m_output.contains("DUMPR END"); });
        m_dlg->show();
    }
};

TEST_F(DialogOwner, EveryDialogAndPromptIsTransientForTheMainWindow)
{
    QWindow* main = m_dlg->windowHandle();
    ASSERT_NE(main, nullptr);

    // Each dialog class, made without a parent as most of their callers make them.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<CDialog>()>>> dialogs {
        made<CDinParamsDlg>("CDinParamsDlg"),
        made<CDoutParamsDlg>("CDoutParamsDlg"),
        made<CDinCtDlg>("CDinCtDlg"),
        made<CDinTimersDlg>("CDinTimersDlg"),
        made<CSetupCio>("CSetupCio"),
        made<CRFZoneDlg>("CRFZoneDlg"),
        made<CRFControllerDlg>("CRFControllerDlg"),
        made<CRfSirenDlg>("CRfSirenDlg"),
        made<CGprsSvrSetup>("CGprsSvrSetup"),
        made<CModmasterSetupDlg>("CModmasterSetupDlg"),
        made<CMqttInterLockDlg>("CMqttInterLockDlg"),
        made<CSetupUart2ComSvr>("CSetupUart2ComSvr"),
        made<CWifiDlg>("CWifiDlg"),
        made<CADCacDlg>("CADCacDlg"),
        made<CExtTempSetup>("CExtTempSetup"),
        made<CSetupAdcCalibaration>("CSetupAdcCalibaration"),
        made<CSetupAdcExt>("CSetupAdcExt"),
        made<CCmdInput>("CCmdInput"),
        made<CDebugToolDlg>("CDebugToolDlg"),
        made<CInterLockDlg>("CInterLockDlg"),
        made<CSetupDailyTimer>("CSetupDailyTimer"),
        made<CVarSetupDlg>("CVarSetupDlg"),
        made<CMacrosSelectDlg>("CMacrosSelectDlg"),
        made<CEditPwdDlg>("CEditPwdDlg"),
        made<CInputPhone>("CInputPhone"),
        made<CInputSms>("CInputSms"),
        made<CScrollDlg>("CScrollDlg"),
        made<CSysProgress>("CSysProgress"),
        made<CSysShowCmds>("CSysShowCmds"),
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<CDialog> dialog = make();
        QWindow* owner = nullptr;
        bool shown = false;
        m_prompts.queueModal([&](CDialog& running) {
            shown = true;
            owner = transientParentOf(running);
            running.OnCancel();
        });
        dialog->DoModal();
        EXPECT_TRUE(shown) << name;
        EXPECT_EQ(owner, main) << name << " is not transient for the main window";
        // Given back: a dialog the caller owns is not deleted with the window.
        EXPECT_EQ(dialog->parentWidget(), nullptr) << name;
    }

    // The boxes and file dialogs, through the Qt prompts, with no parent given.
    Prompts* scripted = Prompts::install(nullptr);
    Prompts::setModalGuard(nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> prompts {
        { "message box", [] { Prompts::instance().message(nullptr, QStringLiteral("text")); } },
        { "question box", [] { Prompts::instance().question(nullptr, QStringLiteral("text")); } },
        { "open file dialog",
            [] { Prompts::instance().openFileName(nullptr, QStringLiteral("open"), QStringLiteral("All (*)")); } },
        { "save file dialog",
            [] { Prompts::instance().saveFileName(nullptr, QStringLiteral("save"), QStringLiteral("All (*)")); } },
    };
    for (const auto& [name, open] : prompts) {
        QWindow* owner = nullptr;
        bool shown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = true;
                owner = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
                modal->close();
            }
        });
        closer.start(10);
        open();
        closer.stop();
        EXPECT_TRUE(shown) << name;
        EXPECT_EQ(owner, main) << name << " is not transient for the main window";
    }
    Prompts::setModalGuard(refuseHeadlessModal);
    Prompts::install(scripted);
}

} // namespace
