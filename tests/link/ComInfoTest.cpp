#include "link/ComInfo.h"

#include "link/PortNames.h"
#include "link/RegistryEx.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A sysfs tree in a temporary folder, laid out as the kernel does: class/tty/<name> is a
// link to the tty's own directory below its device, and that directory's "device" link
// points back up to the device.
class FakeSysfs : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { SetComPathOverride(nullptr); }

    QString root() const { return m_dir.path(); }

    // A device directory below devices/; ids are written where given.
    QString device(const QString& path, const char* vendor = nullptr, const char* product = nullptr)
    {
        const QString dir = root() + "/devices/" + path;
        EXPECT_TRUE(QDir().mkpath(dir));
        if (vendor)
            write(dir + "/idVendor", vendor);
        if (product)
            write(dir + "/idProduct", product);
        return dir;
    }

    void tty(const QString& name, const QString& deviceDir)
    {
        const QString own = deviceDir + "/tty/" + name;
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_TRUE(QFile::link("../..", own + "/device"));
        ASSERT_TRUE(QDir().mkpath(root() + "/class/tty"));
        ASSERT_TRUE(QFile::link(own, root() + "/class/tty/" + name));
    }

    static void write(const QString& path, const char* text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Adapters, near misses and junk names.
    void buildTree()
    {
        const QString adapter = device("pci0000:00/usb1/1-1", "067b\n", "2303\n") + "/1-1:1.0/ttyUSB0";
        tty("ttyUSB0", adapter); // COM33
        tty("ttyUSB1", device("pci0000:00/usb1/1-2", "0403\n", "6001\n") + "/1-2:1.0/ttyUSB1");
        tty("ttyUSB2", device("pci0000:00/usb1/1-3", "067b\n", "2304\n") + "/1-3:1.0/ttyUSB2");
        // An ACM port hangs straight off its interface; upper-case ids match too.
        tty("ttyACM0", device("pci0000:00/usb1/1-4", "067B\n", "2303\n") + "/1-4:1.0"); // COM65
        // A directory with only one of the ids is not the USB device; the walk goes on.
        device("pci0000:00/usb2/2-1", "067b\n", "2303\n");
        tty("ttyUSB5", device("pci0000:00/usb2/2-1/hub", "0403\n") + "/2-1:1.0/ttyUSB5"); // COM38
        tty("ttyS3", adapter); // COM4: any name of the table counts
        tty("ttyS0", device("platform/serial8250"));

        // Junk names on a matching adapter are refused.
        for (const char* junk : { "ttyUSB", "ttyUSB01", "ttyusb3", "ttyXRUSB0", "ttyUSB40", "rfcomm0", "ttyUSB0x" })
            tty(junk, adapter);

        // No device link, a dangling one, and one that leads out of the tree.
        ASSERT_TRUE(QDir().mkpath(root() + "/devices/virtual/tty/ttyUSB6"));
        ASSERT_TRUE(QFile::link(root() + "/devices/virtual/tty/ttyUSB6", root() + "/class/tty/ttyUSB6"));
        ASSERT_TRUE(QDir().mkpath(root() + "/class/tty/ttyUSB7"));
        ASSERT_TRUE(QFile::link(root() + "/devices/gone", root() + "/class/tty/ttyUSB7/device"));
        ASSERT_TRUE(m_outside.isValid());
        write(m_outside.filePath("idVendor"), "067b\n");
        write(m_outside.filePath("idProduct"), "2303\n");
        ASSERT_TRUE(QDir().mkpath(m_outside.filePath("port")));
        ASSERT_TRUE(QDir().mkpath(root() + "/class/tty/ttyUSB8"));
        ASSERT_TRUE(QFile::link(m_outside.filePath("port"), root() + "/class/tty/ttyUSB8/device"));
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_outside;
};

TEST_F(FakeSysfs, ListsOnlyMatchingAdaptersInAscendingOrder)
{
    buildTree();
    const ComInfo info(root());

    std::vector<unsigned> list { 99, 1 }; // emptied first
    info.GetComList(list);
    EXPECT_EQ(list, (std::vector<unsigned> { 4, 33, 38, 65 }));

    EXPECT_EQ(info.GetPortName(33), "COM33");
    EXPECT_EQ(info.GetPortName(65), "COM65");
    EXPECT_EQ(info.GetPortName(34), ""); // wrong vendor
    EXPECT_EQ(info.GetPortName(35), ""); // wrong product
    EXPECT_EQ(info.GetPortName(1), ""); // an on-board port
    EXPECT_EQ(info.GetPortName(39), ""); // no device link
    EXPECT_EQ(info.GetPortName(40), ""); // a dangling one
    EXPECT_EQ(info.GetPortName(41), ""); // out of the tree
    EXPECT_EQ(info.GetPortName(0), "");

    QComboBox box;
    box.addItem("stale");
    info.FillComboBox(box);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    EXPECT_EQ(items, QStringList({ "COM4", "COM33", "COM38", "COM65" }));
}

TEST_F(FakeSysfs, PathOverrideCountsForOpeningNotForListing)
{
    buildTree();
    SetComPathOverride([](int n) { return n == 2 ? QStringLiteral("/dev/pts/9") : QString(); });
    std::vector<unsigned> list;
    ComInfo(root()).GetComList(list);
    EXPECT_EQ(list, (std::vector<unsigned> { 4, 33, 38, 65 }));
    EXPECT_EQ(ComInfo(root()).GetPortName(2), "");
}

TEST_F(FakeSysfs, NoTreeNoPorts)
{
    std::vector<unsigned> list { 3 };
    ComInfo(root() + "/absent").GetComList(list);
    EXPECT_TRUE(list.empty());
    ComInfo(root()).GetComList(list); // a root without class/tty
    EXPECT_TRUE(list.empty());
}

TEST(ComInfoRegistry, ReadRegStringTakesTextsUnder260Bytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath("registry.ini");
    const QString keyPath = "SYSTEM\\CurrentControlSet\\Control\\Class\\Modem\\0000";
    {
        CRegistryEx key(root);
        ASSERT_TRUE(key.Create(root, keyPath));
        ASSERT_TRUE(key.WriteString("FriendlyName", "Standard Modem"));
        ASSERT_TRUE(key.WriteString("Fits", QString(258, 'a'))); // 259 bytes with the NUL
        ASSERT_TRUE(key.WriteString("TooLong", QString(259, 'a')));
        ASSERT_TRUE(key.WriteString("Wide", QString(129, QChar(0x4E2D)))); // 258 GBK bytes
        ASSERT_TRUE(key.WriteString("TooWide", QString(130, QChar(0x4E2D))));
        ASSERT_TRUE(key.WriteDword("Number", 42));
    }
    const struct {
        const char* key;
        const char* value;
        QString expected;
    } cases[] = {
        { "", "FriendlyName", "Standard Modem" },
        { "", "friendlyname", "Standard Modem" },
        { "", "Fits", QString(258, 'a') },
        { "", "TooLong", "dflt" },
        { "", "Wide", QString(129, QChar(0x4E2D)) },
        { "", "TooWide", "dflt" },
        { "", "Number", "dflt" },
        { "", "Missing", "dflt" },
        { "\\Settings", "FriendlyName", "dflt" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComInfo::ReadRegString(root, keyPath + c.key, c.value, "dflt"), c.expected) << c.key << c.value;
    }
    EXPECT_EQ(ComInfo::ReadRegString(root, keyPath, "Missing"), "");
}

TEST(ComInfoStrings, FormatIndexAndClassKeys)
{
    const struct {
        int index;
        const char* text;
    } indexes[] = {
        { 0, "0000" }, { 7, "0007" }, { 42, "0042" }, { 999, "0999" }, { 1234, "1234" }, { 12345, "12345" },
        { -5, "00-5" }, // the decimal text is padded as it is
    };
    for (const auto& c : indexes)
        EXPECT_EQ(ComInfo::FormatIndex(c.index), c.text) << c.index;

    EXPECT_EQ(ComInfo::GetPortsClassGuid(), "{4D36E978-E325-11CE-BFC1-08002BE10318}");
    EXPECT_EQ(ComInfo::GetModemClassKey(3),
        "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E978-E325-11CE-BFC1-08002BE10318}\\0003");
    EXPECT_EQ(ComInfo::GetModemClassKey(15, true), "SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\0015");
}

} // namespace
