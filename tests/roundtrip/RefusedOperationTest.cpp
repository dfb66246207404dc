// While one page's framed block waits for a device that does not answer, every other
// operation the device transaction guard refuses (a Save, a reload, a row editor or
// delete, a click that sends at once) must send nothing and change nothing on its page:
// no reload posted, nothing blanked, a clicked box put back, no editor opened. The
// refusal is told once (one sound, the busy text) and nothing follows it: no command is
// posted (a full read, a reload, the page-busy command), so nothing is refused a second
// time and nothing runs once the other block has ended.
#include "LanguageFile.h"
#include "pages/SimWindow.h"
#include "platform/Sound.h"
#include "ui/ListCtrl.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <limits>
#include <vector>

namespace
{

// An operation of a page: the control id that triggers it, or the Enter key.
constexpr int kEnterKey = 0;
struct Op {
    const char* what;
    int id;
};
struct PageOps {
    PageId page;
    std::vector<Op> ops;
};

constexpr Op kSave1 { "Save", 3000 };
constexpr Op kSave2 { "Save", 3001 };
constexpr Op kSave3 { "Save", 3002 };
constexpr Op kSave0 { "Save", IDOK };
constexpr Op kEnterSaves { "Enter (saves)", kEnterKey };
constexpr Op kReload { "Reload", 1420 };
constexpr Op kReloadAlt { "Reload", 1419 };
constexpr Op kRowEdit { "row editor", 1250 };
constexpr Op kRowDelete { "row delete", 11421 };

// Every page's operations that talk to the device, from the pages' command maps. The
// comm tool's terminal and test buttons write raw text as the installer types it and
// the event log sends nothing: neither is a device operation; the comm tool's uploads
// are.
const std::vector<PageOps>& pageOps()
{
    static const std::vector<PageOps> table {
        { PageId::Server, { kReloadAlt, kRowEdit, kRowDelete, { "password rebind box", 1789 } } },
        { PageId::Email, { kRowEdit } },
        { PageId::MainParams, { kSave3, kReload } },
        { PageId::AlarmParams, { kSave3, kReload } },
        { PageId::GPIO, { kSave3, kReload } },
        { PageId::DinAlarm,
            { kReload, kRowEdit, kRowDelete, { "SMS memo box", 1312 }, { "previous SMS button", 1015 } } },
        { PageId::Cio, { kSave3, kReload, { "row editor", 4007 } } },
        { PageId::Temp, { kSave2, kReload } },
        { PageId::AdcCfg, { kSave2, kReload, kRowEdit } },
        { PageId::ADSms, { kSave3, kReload, kRowEdit } },
        { PageId::MTimer,
            { kSave0, kEnterSaves, kReload, { "clock timer editor", 4002 }, { "minute span editor", 4003 },
                { "second span editor", 4004 } } },
        { PageId::AllSms, { kReload, kRowEdit, kRowDelete } },
        { PageId::Sos, { kSave3, kReload, kRowEdit } },
        { PageId::ADName, { kRowEdit } },
        { PageId::Battery, { kSave3, kReload } },
        { PageId::DinParams, { kReload, kRowEdit } },
        { PageId::UserCmd, { kReload, kRowEdit, kRowDelete } },
        { PageId::Priotab, { kSave2, kReload } },
        { PageId::Ainprio, { kSave3, kReload } },
        { PageId::SysPrio, { kSave3, kReload } },
        { PageId::WeekTimer, { kSave2, kReload, { "weekly timer editor", 4005 }, { "monthly timer editor", 4006 } } },
        { PageId::GPRS, { kSave1, kReload, kRowEdit, kRowDelete } },
        { PageId::Buzzer, { kSave1 } },
        { PageId::DinName, { kRowEdit } },
        { PageId::DoutName, { kRowEdit } },
        { PageId::Interlock, { kReload, kRowEdit, kRowDelete } },
        { PageId::MbusParams, { kSave0, kEnterSaves, kReload, kRowEdit } },
        { PageId::RfZone,
            { kSave3, kReload, kRowEdit, kRowDelete, { "siren editor", 4008 }, { "siren delete", 1422 },
                { "siren on", 1423 }, { "siren off", 1424 }, { "learn sensor", 1686 }, { "learn siren", 1688 },
                { "host alarm", 1691 } } },
        { PageId::ExtTemp, { kSave2, kReload, kRowEdit } },
        { PageId::AdcExt, { kReload, kRowEdit } },
        { PageId::Counter, { kSave2, kReload } },
        { PageId::ISensorName, { kRowEdit, { "restore SMS box", 1817 } } },
        { PageId::Humidity, { kSave2, kReload } },
        { PageId::Comm2, { kSave3, kReloadAlt, { "send text", 1087 } } },
        { PageId::DinCt, { kSave2, kReload, kRowEdit } },
        { PageId::Http, { kSave2, kReload } },
        { PageId::Wfi, { kSave2, kReload, kRowEdit, kRowDelete, { "connect", 11422 }, { "disconnect", 11423 } } },
        { PageId::ExtHumi, { kSave2, kReload, kRowEdit } },
        { PageId::H31Oled, { kSave2, kReload } },
        { PageId::H42Host,
            { kSave2, kReload, { "learn control", 1720 }, { "erase control", 1721 }, { "send control", 1722 },
                { "host alarm", 1723 } } },
        { PageId::EthNet, { kSave2, kReload, kRowEdit, kRowDelete, { "set MAC", 1421 }, { "apply IP", 1422 } } },
        { PageId::DinSetup, { kSave2, kReload, { "input editor", 4009 }, { "output editor", 4010 } } },
        { PageId::WifiAp, { kSave3, kReload } },
        { PageId::MmsEmail,
            { kSave2, kReload, kRowEdit, kRowDelete, { "mobile preset", 1803 }, { "unicom preset", 1804 } } },
        { PageId::Uart0, { kSave3, kReloadAlt } },
        { PageId::GPS, { kSave3, kReloadAlt } },
        { PageId::Modem, { kSave3, kReloadAlt } },
        { PageId::System, { kSave2, kReload } },
        { PageId::ZyrIO, { kSave3, kReloadAlt } },
        { PageId::VarMonitor, { kReload, kRowEdit, kRowDelete, { "reread", 3001 } } },
        { PageId::MqttEvents, { kReload, kRowEdit, kRowDelete } },
        { PageId::Comm, { { "wave upload", 1498 }, { "text upload", 1499 } } },
    };
    return table;
}

// What a page shows: every edit, box, combo, list, table cell and label, by widget.
QStringList contents(QWidget* page)
{
    QStringList out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const QString at = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('@')
            + QString::number(reinterpret_cast<quintptr>(w), 16) + QLatin1Char(' ');
        if (auto* table = qobject_cast<QTableWidget*>(w)) {
            out << at + QStringLiteral("rows %1").arg(table->rowCount());
            for (int r = 0; r < table->rowCount(); ++r) {
                for (int c = 0; c < table->columnCount(); ++c) {
                    if (QTableWidgetItem* item = table->item(r, c))
                        out << at
                                + QStringLiteral("[%1,%2] %3 %4")
                                      .arg(r)
                                      .arg(c)
                                      .arg(item->text())
                                      .arg(int(item->checkState()));
                }
            }
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                out << at + list->item(i)->text() + QString::number(int(list->item(i)->checkState()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            out << at + edit->text();
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
            out << at + text->toPlainText();
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            out << at + rich->toPlainText();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            out << at + QString::number(combo->currentIndex()) + QLatin1Char(':') + combo->currentText();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            out << at + spin->text();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            out << at + label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
            out << at + (button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        }
    }
    return out;
}

QStringList changes(const QStringList& before, const QStringList& after)
{
    QStringList out;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (before.value(i) != after.value(i))
            out << before.value(i) + QStringLiteral(" -> ") + after.value(i);
    }
    return out;
}

class RefusedOperation : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        SetSoundObserver([this](const QString&) { ++m_sounds; });
        CDialog::SetPostObserver([this](CDialog& dialog, int id) {
            m_posts << QString::fromLatin1(dialog.metaObject()->className()) + QLatin1Char(' ') + QString::number(id);
        });
        startWithShippedTexts([this] { return m_output.contains("DUMPR END"); });
        // The main window's one port check, posted by its timer some seconds into a run,
        // is no page's doing: a slow run would see it among a refused operation's posts.
        g_nTimerTicks = std::numeric_limits<int>::max();
    }

    void TearDown() override
    {
        SetSoundObserver({});
        CDialog::SetPostObserver({});
        SimWindow::TearDown();
    }

    CDialog* page(PageId id) const { return m_dlg->Pages().Dialog(id); }

    // Saves the blocker page against a silent device and runs body while the block's
    // "%STARTCMD" waits for its answer; then the device answers again.
    void whileAnotherBlockWaits(PageId blocker, const std::function<void()>& body)
    {
        m_device->setLiveInterval(0);
        m_device->setFault(sim::SimDevice::Fault::Silent, true);
        heard();
        bool ran = false;
        QTimer::singleShot(0, m_dlg.get(), [&] {
            ran = true;
            EXPECT_TRUE(m_dlg->InTransaction());
            EXPECT_TRUE(pagetest::pumpUntil([&] { return m_device->commands().mid(m_heard).contains("%STARTCMD"); }));
            body();
            m_device->setFault(sim::SimDevice::Fault::Silent, false);
        });
        page(blocker)->OnCommand(3002);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(pagetest::pumpUntil([this] { return settled(); }));
    }

    // Triggers an operation as the user would: a box is clicked, a button or a row
    // command reaches the page's command map, Enter reaches OnOK.
    static void trigger(CDialog& target, const Op& op)
    {
        if (op.id == kEnterKey) {
            target.OnOK();
            return;
        }
        auto* box = target.GetDlgItemAs<QAbstractButton>(op.id);
        if (box && box->isCheckable()) {
            box->setEnabled(true);
            box->click();
            return;
        }
        target.OnCommand(op.id);
    }

    // Each operation of each page (but the blocker) while the blocker's block waits;
    // then, once the block has ended and what was queued has run, every such page still
    // shows what it showed before.
    void checkPages(PageId blocker, const std::function<bool(PageId)>& which)
    {
        m_device->setLiveInterval(0);
        ASSERT_TRUE(pagetest::pumpUntil([this] { return settled(); }));
        QList<std::pair<CDialog*, QStringList>> shown;
        for (const PageOps& entry : pageOps()) {
            if (which(entry.page) && page(entry.page))
                shown.append({ page(entry.page), contents(page(entry.page)) });
        }
        whileAnotherBlockWaits(blocker, [&] {
            for (const PageOps& entry : pageOps()) {
                if (!which(entry.page))
                    continue;
                CDialog* target = page(entry.page);
                ASSERT_NE(target, nullptr) << int(entry.page);
                const std::string name = target->metaObject()->className();
                // A row to act on in every table of the page.
                for (QTableWidget* table : target->findChildren<QTableWidget*>()) {
                    if (table->rowCount() > 0)
                        table->selectRow(0);
                }
                for (const Op& op : entry.ops) {
                    const QStringList before = contents(target);
                    const qsizetype sent = m_device->received().size();
                    const qsizetype prompts = m_prompts.calls().size();
                    const int sounds = m_sounds;
                    m_posts.clear();
                    m_dlg->m_stcStatus->clear();
                    trigger(*target, op);
                    // What the operation queued runs; then a lone CR, which the device
                    // ignores, reaches it after anything the operation wrote.
                    QCoreApplication::processEvents();
                    ASSERT_TRUE(m_dlg->WriteDevice("\r"));
                    EXPECT_TRUE(pagetest::pumpUntil([&] { return m_device->received().size() > sent; }));
                    EXPECT_EQ(m_device->received().mid(sent), QByteArray("\r"))
                        << name << ' ' << op.what << " sent while another block waits";
                    EXPECT_EQ(m_sounds - sounds, 1)
                        << name << ' ' << op.what << " refused with " << m_sounds - sounds << " sounds";
                    EXPECT_EQ(m_dlg->m_stcStatus->text(), m_dlg->m_strDeviceBusy)
                        << name << ' ' << op.what << " refused without the busy text";
                    EXPECT_TRUE(m_posts.isEmpty())
                        << name << ' ' << op.what << " posted " << m_posts.join(QStringLiteral(", ")).toStdString();
                    EXPECT_EQ(m_prompts.calls().size(), prompts)
                        << name << ' ' << op.what << " opened a dialog while another block waits";
                    const QStringList changed = changes(before, contents(target));
                    EXPECT_TRUE(changed.isEmpty())
                        << name << ' ' << op.what << " changed " << changed.join(QStringLiteral("; ")).toStdString();
                }
            }
        });
        for (const auto& [target, before] : shown) {
            const QStringList changed = changes(before, contents(target));
            EXPECT_TRUE(changed.isEmpty())
                << target->metaObject()->className()
                << " changed after the block ended: " << changed.join(QStringLiteral("; ")).toStdString();
        }
    }

    int m_sounds = 0;
    QStringList m_posts; // what the dialogs posted, by class and command
};

TEST_F(RefusedOperation, EveryPageSendsNothingAndChangesNothingWhileAnotherPagesBlockWaits)
{
    // Every registered page is in the table.
    for (const PageInfo& info : pagetables::kPages) {
        if (info.id == PageId::Events)
            continue;
        EXPECT_TRUE(std::any_of(
            pageOps().cbegin(), pageOps().cend(), [&](const PageOps& entry) { return entry.page == info.id; }))
            << info.className << " has no operations listed";
    }
    checkPages(PageId::MainParams, [](PageId id) { return id != PageId::MainParams; });
    checkPages(PageId::AlarmParams, [](PageId id) { return id == PageId::MainParams; });
}

} // namespace
