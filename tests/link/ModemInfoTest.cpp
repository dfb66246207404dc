/*
 * Checks CModemInfo against a registry file that each test builds in a temporary folder. The
 * fixture's helpers write modem class keys, their Settings subkeys, driver control blocks and Enum
 * device keys through CRegistryEx. Each test then constructs CModemInfo on that file's path and
 * checks listing, lookup, port, speed and init-string results. The first test instead uses the
 * default constructor, which reads the settings store.
 */
#include "link/ModemInfo.h"

#include "link/RegRead.h"
#include "link/RegistryEx.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

// Minimal list control offering only the clear and addItem calls the fill methods can use; it
// starts with one "stale" item, so an exact comparison afterwards shows each fill clears the box
// before adding names.
struct FakeBox {
    QStringList items { "stale" };
    void clear() { items.clear(); }
    void addItem(const QString& text) { items.append(text); }
};

class ModemInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // All helpers and every CModemInfo built in a test use this one file, so keys written here
        // are what the class under test reads.
        m_root = m_dir.filePath("registry.ini");
    }

    void put(const QString& keyPath, const QString& name, const QString& value)
    {
        // A fresh key object per value; Create is asserted to succeed on key paths already written
        // too, since several values go into one key.
        CRegistryEx key(m_root);
        ASSERT_TRUE(key.Create(m_root, keyPath));
        ASSERT_TRUE(key.WriteString(name, value));
    }
    void putDcb(int index, quint32 speed, int size = 28)
    {
        // Builds a block of `size` zero bytes; only when it holds at least 8 bytes are the first
        // two little-endian 32-bit fields filled, 28 and then the speed, so the 7-byte case stays
        // all zeros.
        QByteArray dcb(size, '\0');
        if (size >= 8) {
            qToLittleEndian<quint32>(28, dcb.data());
            qToLittleEndian<quint32>(speed, dcb.data() + 4);
        }
        CRegistryEx key(m_root);
        ASSERT_TRUE(key.Create(m_root, CModemInfo::ModemClassKey(index)));
        ASSERT_TRUE(key.WriteBinary("DCB", dcb));
    }
    void modem(int index, const QString& name) { put(CModemInfo::ModemClassKey(index), "FriendlyName", name); }
    void setting(int index, const QString& name, const QString& value)
    {
        put(CModemInfo::ModemClassKey(index) + "\\Settings", name, value);
    }

    // Three modems and a virtual one: an external modem on COM3 with a full driver, a
    // plug-and-play modem found through its device key, and one with no port at all.
    void modems()
    {
        // Modem 0 gets a port, a reset command and full settings; index 5 leaves a gap at indices
        // 3 and 4 that enumeration must step over.
        modem(0, "Standard 33600 bps Modem");
        put(CModemInfo::ModemClassKey(0), "AttachedTo", "COM3");
        put(CModemInfo::ModemClassKey(0), "Reset", "ATZ");
        const char* const settings[][2] = {
            { "CallSetupFailTimer", "S7=<#>" },
            { "InactivityTimeout", "S30=<#>" },
            { "SpeakerMode_Dial", "M1" },
            { "SpeakerMode_OFF", "M0" },
            { "SpeakerVolume_Low", "L0" },
            { "SpeakerVolume_High", "L3" },
            { "ErrorControl_On", "\\N3" },
            { "Compression_On", "%C1" },
            { "FlowControl_Hard", "&K3" },
            { "Modulation_CCITT", "B0" },
            { "Blind_Off", "X4" },
        };
        for (const auto& s : settings)
            setting(0, s[0], s[1]);
        modem(1, "IP Virtual Modem 1");
        modem(2, "USB Modem");
        put(CModemInfo::ModemClassKey(2), "Reset", "NONE");
        setting(2, "SpeakerMode_Dial", "M1"); // no "off" mode: no speaker control
        // This device key's Driver value refers to modem 2's class entry and carries PORTNAME
        // COM7; the second key refers to an index with no modem, and also serves the
        // GetFirstSubkey check for a key without subkeys.
        put("SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_1234&PID_0001\\5&abc", "Driver", "MODEM\\0002");
        put("SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_1234&PID_0001\\5&abc", "PORTNAME", "COM7");
        put("SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_1234&PID_0001\\5&def", "Driver", "Modem\\0009");
        modem(5, "Spare Modem");
    }

    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace

TEST_F(ModemInfoTest, TheStoreOfALinuxMachineListsNoModem)
{
    CModemInfo info; // the settings store's registry file, without modem keys
    FakeBox box;
    info.FillComboBox(&box);
    // Even with no modem keys the fill clears the box, and every query falls back to its empty
    // result: count 0, empty name, -1, port 0, speed 0 and a bare "AT<cr>".
    EXPECT_TRUE(box.items.isEmpty());
    EXPECT_EQ(info.GetModemCount(), 0);
    EXPECT_EQ(info.GetFirstModemName(), "");
    EXPECT_EQ(info.FindModem("Standard 33600 bps Modem"), -1);
    EXPECT_EQ(info.GetModemPort("Standard 33600 bps Modem"), 0);
    EXPECT_EQ(info.GetMaxSpeed("x"), 0);
    EXPECT_EQ(info.BuildInitString("x", 1), "AT<cr>");
}

TEST_F(ModemInfoTest, ListsFindsAndLocatesModems)
{
    modems();
    CModemInfo info(m_root);
    FakeBox box;
    info.FillListBox(&box);
    // The virtual modem is left out of the list and the count, yet GetModemName and FindModem
    // still reach it by index; modem 5 is listed although indices 3 and 4 are absent.
    EXPECT_EQ(box.items, QStringList({ "Standard 33600 bps Modem", "USB Modem", "Spare Modem" }));
    EXPECT_EQ(info.GetModemCount(), 3);
    EXPECT_EQ(info.GetFirstModemName(), "Standard 33600 bps Modem");
    EXPECT_EQ(info.GetModemName(1), "IP Virtual Modem 1");

    // Lookup ignores case; an empty name matches nothing.
    EXPECT_EQ(info.FindModem("usb MODEM"), 2);
    EXPECT_EQ(info.FindModem("IP Virtual Modem 1"), 1);
    EXPECT_EQ(info.FindModem(""), -1);
    EXPECT_TRUE(info.ModemExists("spare modem"));
    EXPECT_FALSE(info.ModemExists("Other"));

    EXPECT_EQ(info.GetModemPort("Standard 33600 bps Modem"), 3);
    EXPECT_EQ(info.GetModemPort("USB Modem"), 7); // through the device key naming its driver
    EXPECT_EQ(info.GetModemPort("Spare Modem"), 0);

    // The driver's Reset value comes back as written, but "NONE" reads as no command.
    EXPECT_EQ(info.GetResetCommand("Standard 33600 bps Modem"), "ATZ");
    EXPECT_EQ(info.GetResetCommand("USB Modem"), "");
    // Returns the first subkey name below the parent and subpath, or an empty string for a key
    // that has none.
    EXPECT_EQ(info.GetFirstSubkey("SYSTEM\\CurrentControlSet", "Enum"), "USB");
    EXPECT_EQ(info.GetFirstSubkey("SYSTEM\\CurrentControlSet", "Enum\\USB\\VID_1234&PID_0001\\5&def"), "");
}

TEST_F(ModemInfoTest, MaxSpeedComesFromTheDriversControlBlock)
{
    modems();
    CModemInfo info(m_root);
    // Blocks of 28 and 8 bytes are read; 7 bytes, too short for the speed field, and 256 bytes
    // both give 0, as does a speed of 12345, while 110, 115200 and 230400 come back as stored.
    struct {
        quint32 speed;
        int size;
        int expected;
    } cases[] = { { 115200, 28, 115200 }, { 230400, 28, 230400 }, { 110, 8, 110 }, { 12345, 28, 0 }, { 9600, 7, 0 },
        { 9600, 256, 0 } };
    for (const auto& c : cases) {
        // Each case overwrites modem 0's DCB value while the same CModemInfo is reused, so the
        // speed must be read anew on every call.
        putDcb(0, c.speed, c.size);
        EXPECT_EQ(info.GetMaxSpeed("Standard 33600 bps Modem"), c.expected) << c.speed << " " << c.size;
    }
    EXPECT_EQ(info.GetMaxSpeed("USB Modem"), 0); // no block at all
}

TEST_F(ModemInfoTest, InitStringFromTheDriverSettings)
{
    modems();
    CModemInfo info(m_root);
    const QString name = "Standard 33600 bps Modem";
    EXPECT_TRUE(info.HasSpeakerControl(name));
    // The low and high flags come from the two SpeakerVolume values in modem 0's settings.
    EXPECT_EQ(info.GetSpeakerVolumes(name), CModemInfo::kVolumeLow | CModemInfo::kVolumeHigh);
    // Each "<#>" template takes a number, 60 for the call setup timer and 0 for inactivity.
    // Speaker -1 adds nothing; otherwise the dial mode M1 comes first, then M0 for 0, L0 for 1 or
    // L3 for 3. Volume 2 adds no level since no medium value is stored, and the protocol commands
    // follow in fixed order before the literal "<cr>".
    struct {
        int speaker;
        QString init;
    } cases[] = {
        { -1, "ATS7=60S30=0\\N3%C1&K3B0X4<cr>" },
        { 0, "ATS7=60S30=0M1M0\\N3%C1&K3B0X4<cr>" },
        { 1, "ATS7=60S30=0M1L0\\N3%C1&K3B0X4<cr>" },
        { 2, "ATS7=60S30=0M1\\N3%C1&K3B0X4<cr>" }, // not offered
        { 3, "ATS7=60S30=0M1L3\\N3%C1&K3B0X4<cr>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(info.BuildInitString(name, c.speaker), c.init) << c.speaker;

    // Without a SpeakerMode_OFF value a modem has no speaker control, and then even its dial mode
    // is left out of the init string.
    EXPECT_FALSE(info.HasSpeakerControl("USB Modem"));
    EXPECT_EQ(info.BuildInitString("USB Modem", 3), "AT<cr>");
}

TEST_F(ModemInfoTest, ReadRegStringTakesShortTextsOnly)
{
    // Values of 254 and 300 characters bracket the length ReadRegString accepts.
    put("SOFTWARE\\Test", "Short", "abc");
    put("SOFTWARE\\Test", "Empty", "");
    put("SOFTWARE\\Test", "Long", QString(300, 'x'));
    put("SOFTWARE\\Test", "Fits", QString(254, 'y'));
    EXPECT_EQ(ReadRegString(m_root, "SOFTWARE\\Test", "Short", "def"), "abc");
    // An empty stored value comes back empty, not as the default; only a too-long value, a missing
    // value or a missing key gives the default, which itself defaults to empty.
    EXPECT_EQ(ReadRegString(m_root, "SOFTWARE\\Test", "Empty", "def"), "");
    EXPECT_EQ(ReadRegString(m_root, "SOFTWARE\\Test", "Long", "def"), "def");
    EXPECT_EQ(ReadRegString(m_root, "SOFTWARE\\Test", "Fits"), QString(254, 'y'));
    EXPECT_EQ(ReadRegString(m_root, "SOFTWARE\\Test", "Missing", "def"), "def");
    EXPECT_EQ(ReadRegString(m_root, "SOFTWARE\\Nothing", "Short"), "");
}
