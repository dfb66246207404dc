// A script carries a whole device over: the tool reads device A (the built-in model),
// saves its script, then executes that script into device B, which holds a different
// value for every key; afterwards B holds A's line for every key the script set.
#include "TestText.h"
#include "app/PageRegistry.h"
#include "pages/SimWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// Device B's line for one of A's lines: in the value (after the key), the last digit of
// every run of digits steps down by one (0 becomes 1), so numbers keep their width and
// stay in range, flags flip and texts holding digits change; a value without digits has
// the case of its ASCII letters swapped (GBK characters are left whole).
QByteArray otherValue(const sim::StoredLine& stored)
{
    QByteArray line = stored.line;
    bool changed = false;
    for (qsizetype i = stored.key.size(); i < line.size(); ++i) {
        const bool lastDigit
            = std::isdigit(uchar(line[i])) && (i + 1 == line.size() || !std::isdigit(uchar(line[i + 1])));
        if (lastDigit) {
            line[i] = line[i] == '0' ? '1' : char(line[i] - 1);
            changed = true;
        }
    }
    if (changed)
        return line;
    for (qsizetype i = stored.key.size(); i < line.size(); ++i) {
        const uchar c = uchar(line[i]);
        if (c >= 0x81) {
            ++i; // the trail byte of a GBK character may look like a letter
        } else if (std::isalpha(c)) {
            line[i] = char(std::islower(c) ? std::toupper(c) : std::tolower(c));
        }
    }
    return line;
}

sim::SimModel otherModel()
{
    QString error;
    sim::SimModel model = sim::SimModel::builtIn(&error);
    const QHash<QByteArray, QByteArray> lines = model.initialLines();
    // Setting lines only: the frame's lines ("DUMPR END") stay as the tool expects them.
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if (it.key().startsWith('$') || it.key().startsWith('*'))
            model.setInitialLine({ it.key(), otherValue({ it.key(), it.value() }) });
    return model;
}

// The block comment lines, in the order the script must hold them.
const char* const kBlocks[] = {
    "//Page Device Control phones",
    "//Page Rom Sms",
    "//Page System Main Params",
    "//Page Com0",
    "//Page Modem",
    "//Page System",
    "//Page GPS",
    "//Page System Alarm Params",
    "//Page system basic prio table",
    "//Page digital IO",
    "//Page Digital inputs delays config",
    "//Page digital alarm prio table",
    "//Page GPRS params",
    "//Page HTTP params",
    "//Page ZyrIO",
    "//Page Mqtt config",
    "//Page Buzzer Siren",
    "//Page Battery alarm",
    "//Page Interlock actions",
    "//Page wifi",
    "//Page wifi Ap",
    "//Page System mtimers",
    "//Page Weekly timer commands",
    "//Page User defined commands",
    "//Page Programable Interlock",
    "//Page Modbus Params",
};

// The part of a stored line a script carries.
QByteArray carried(const QByteArray& key, const QByteArray& line)
{
    const auto fields = [&](int count) {
        QList<QByteArray> parts = line.mid(key.size() + 1).split(',');
        return key + ' ' + parts.mid(0, count).join(',');
    };
    // A register row's flag line ends in two fields the page neither shows nor writes.
    if (key.startsWith("$MDFLG"))
        return fields(8);
    // A register row's normal state is shown, and so written back, for the bit types
    // (0 and 3) only; the other rows write "on".
    if (key.startsWith("$MDMAS")) {
        const QByteArray type = line.mid(key.size() + 1).split(',').value(2);
        if (type != "0" && type != "3")
            return fields(3);
    }
    return line;
}

class ScriptRoundTrip : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        startOnSim([this] { return m_dlg->m_bLoggedIn == 1; });
    }

    // Device B takes A's place on the terminal and boots; the window logs in again and
    // reads it.
    void switchToOtherDevice()
    {
        QObject::disconnect(m_device.get(), nullptr, &m_terminal, nullptr);
        QObject::disconnect(&m_terminal, nullptr, m_device.get(), nullptr);
        m_deviceA = std::move(m_device);
        m_device = std::make_unique<sim::SimDevice>(otherModel(), kPassword);
        m_device->setBootInterval(1);
        m_device->setSetupWindow(10);
        m_terminal.attach(m_device.get());
        QObject::connect(m_device.get(), &sim::SimDevice::output, m_dlg.get(),
            [this](const QByteArray& bytes) { m_output += bytes; });
        const qsizetype logins = m_output.count("Login Success");
        m_device->start();
        ASSERT_TRUE(pagetest::pumpUntil([&] { return m_output.count("Login Success") > logins && settled(); }));
    }

    std::unique_ptr<sim::SimDevice> m_deviceA;
};

} // namespace

TEST_F(ScriptRoundTrip, DeviceBHoldsDeviceALinesForEveryKeyTheScriptSets)
{
    for (PageId id : pagetables::kScriptOrder)
        ASSERT_NE(m_dlg->Pages().Dialog(id), nullptr) << "page " << int(id) << " is not built";

    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString path = files.filePath(QStringLiteral("device-a.txt"));
    m_prompts.queueSaveFile(path);
    m_dlg->OnSaveScript();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray script = saved.readAll();

    qsizetype at = 0;
    for (const char* block : kBlocks) {
        const qsizetype found = script.indexOf(QByteArray(block) + '\r', at);
        ASSERT_GE(found, 0) << block << " missing or out of order";
        at = found;
    }
    EXPECT_TRUE(testkit::matchesGolden(script, QStringLiteral("scripts/built-in-model.txt")));

    switchToOtherDevice();
    const qsizetype changedBefore = m_device->changedKeys().size();
    const qsizetype refusedBefore = m_output.count("CMD ERR");
    const qsizetype reads = m_output.count("DUMPR END");
    m_prompts.queueOpenFile(path);
    m_dlg->OnExecuteScript();
    // The run ends with a full read of B.
    ASSERT_TRUE(pagetest::pumpUntil([&] { return m_output.count("DUMPR END") > reads && settled(); }));
    EXPECT_EQ(m_output.count("CMD ERR"), refusedBefore) << "the device refused lines of the script";

    QList<QByteArray> keys = m_device->changedKeys().mid(changedBefore);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    EXPECT_GT(keys.size(), 300);
    const QHash<QByteArray, QByteArray> before = otherModel().initialLines();
    std::string mismatches;
    int count = 0;
    int compared = 0;
    int changed = 0; // compared keys whose line B held before differed from A's
    for (const QByteArray& key : keys) {
        // A key A never reported has no value of A's to carry: the pages wrote what
        // they show for a blank row (the unused server channels and message texts) or
        // a twin of another command.
        const QByteArray a = m_deviceA->storedLine(key);
        if (a.isEmpty())
            continue;
        ++compared;
        changed += before.value(key) != a ? 1 : 0;
        const QByteArray b = m_device->storedLine(key);
        if (carried(key, a) != carried(key, b)) {
            ++count;
            mismatches
                += key.toStdString() + "\n    A: " + testkit::visible(a) + "\n    B: " + testkit::visible(b) + "\n";
        }
    }
    EXPECT_EQ(count, 0) << count << " of " << compared << " keys differ:\n" << mismatches;
    RecordProperty("keysSet", int(keys.size()));
    RecordProperty("keysCompared", compared);
    RecordProperty("keysChanged", changed);
    // B really held other values: the script changed them.
    EXPECT_GT(changed, compared * 9 / 10) << changed << " of " << compared;
}
