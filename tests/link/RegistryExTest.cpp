/*
 * Tests CRegistryEx, a registry-style key and value store kept in an INI file inside a temporary
 * directory. Each test builds its keys through the wrapper itself, then opens, enumerates,
 * searches, reads, writes or deletes them, checking both the return value and the m_lResult code
 * left by each call. The fixture sends every error box into m_boxes through the static error-box
 * hook, so a test can assert that a failure showed exactly one box, or none.
 */
#include "link/RegistryEx.h"

#include "FreshConfigHome.h"

#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class RegistryExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here stops SetUp, so the test body never runs against a missing
        // directory.
        ASSERT_TRUE(m_dir.isValid());
        // Every CRegistryEx in a test is built and opened with this same file, so keys written by
        // one instance are seen by another.
        m_root = m_dir.filePath("registry.ini");
        // Each box is recorded as "caption|text", the form the regular expression in
        // EnumerationErrorShowsTheErrorBox matches.
        CRegistryEx::SetErrorBoxHook(
            [this](const QString& caption, const QString& text) { m_boxes.append(caption + "|" + text); });
    }
    // The hook is static and its lambda captures this, so it is cleared before the fixture is
    // destroyed.
    void TearDown() override { CRegistryEx::SetErrorBoxHook({}); }

    // A key with one text value, made through the wrapper itself.
    void put(const QString& keyPath, const QString& name, const QString& value)
    {
        CRegistryEx key(m_root);
        // Create succeeds on a fresh store even for a path several levels deep, as usbTree relies
        // on.
        ASSERT_TRUE(key.Create(m_root, keyPath));
        ASSERT_TRUE(key.WriteString(name, value));
    }

    // The registry of two USB serial adapters recorded as COM3 and COM12, and a mouse.
    void usbTree()
    {
        const QString usb = "SYSTEM\\ControlSet001\\Enum\\USB\\";
        // Two instances share one VID/PID and differ only in PortName, and a third device has an
        // unrelated PortName, so a search must choose by value rather than by the first key it
        // meets.
        put(usb + "VID_067B&PID_2303\\5&1a2b&0&1\\Device Parameters", "PortName", "COM3");
        put(usb + "VID_067B&PID_2303\\5&1a2b&0&1", "FriendlyName", "USB serial (COM3)");
        put(usb + "VID_067B&PID_2303\\6&ffff&0&2\\Device Parameters", "PortName", "COM12");
        put(usb + "VID_046D&PID_C077\\5&0\\Device Parameters", "PortName", "none");
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_root;
    QStringList m_boxes;
};

TEST_F(RegistryExTest, SearchKeyFindsTheAdapterKeyWithoutRegardToCase)
{
    usbTree();
    CRegistryEx reg(m_root);
    ASSERT_TRUE(reg.Open(m_root, "SYSTEM\\ControlSet001\\Enum\\USB\\"));
    // The value "com12" matches the stored "COM12" regardless of case. The returned path is
    // relative to the opened key, and its first component keeps the spelling passed in rather than
    // the stored one.
    const QString found = reg.SearchKey("Vid_067b&Pid_2303", "PortName", "com12");
    EXPECT_EQ(found, "Vid_067b&Pid_2303\\6&ffff&0&2\\Device Parameters");
    EXPECT_EQ(
        reg.SearchKey("Vid_067b&Pid_2303", "PortName", "COM3"), "Vid_067b&Pid_2303\\5&1a2b&0&1\\Device Parameters");
    // A matching subkey with no matching value, and an unknown subkey, both give an empty string
    // rather than an error.
    EXPECT_EQ(reg.SearchKey("Vid_067b&Pid_2303", "PortName", "COM4"), QString());
    EXPECT_EQ(reg.SearchKey("Vid_1234&Pid_5678", "PortName", "COM3"), QString());

    // The found path reads back below the same root.
    CRegistryEx port(m_root);
    ASSERT_TRUE(port.Open(m_root, "SYSTEM\\ControlSet001\\Enum\\USB\\" + found));
    QString name;
    EXPECT_TRUE(port.ReadString("portname", name));
    EXPECT_EQ(name, "COM12");
    // Failed lookups report through return values only; none of them shows a box.
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(RegistryExTest, OpenAndEnumerate)
{
    usbTree();
    CRegistryEx reg(m_root);
    // Opening a missing key fails with kNotFound and leaves the object holding no key.
    EXPECT_FALSE(reg.Open(m_root, "SYSTEM\\ControlSet002\\Enum\\USB\\"));
    EXPECT_EQ(reg.m_lResult, CRegistryEx::kNotFound);
    QStringList names { "stale" };
    EXPECT_FALSE(reg.EnumKeys("", names)); // no key held after a failed open
    EXPECT_EQ(reg.m_lResult, CRegistryEx::kInvalidHandle);

    // The path matches without regard to case and without the trailing backslash.
    ASSERT_TRUE(reg.Open(m_root, "system\\controlset001\\enum\\usb"));
    EXPECT_TRUE(reg.EnumKeys("", names));
    // Names come back sorted and in their stored spelling: 046D was written last but is listed
    // first.
    EXPECT_EQ(names, QStringList({ "VID_046D&PID_C077", "VID_067B&PID_2303" }));
    EXPECT_TRUE(reg.EnumKeys("vid_067b&pid_2303", names));
    EXPECT_EQ(names, QStringList({ "5&1a2b&0&1", "6&ffff&0&2" }));
    EXPECT_TRUE(reg.EnumKeys("VID_067B&PID_2303\\6&ffff&0&2\\Device Parameters", names));
    // A key that has values but no subkeys enumerates successfully to an empty list.
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(reg.EnumKeys("NoSuchKey", names));
    EXPECT_TRUE(reg.EnumValues("VID_067B&PID_2303\\5&1a2b&0&1", names));
    // Only the key's own values are listed. PortName sits in its Device Parameters subkey, so it
    // is not included.
    EXPECT_EQ(names, QStringList({ "FriendlyName" }));
    reg.Close();
    // After Close no key is held, so enumeration fails.
    EXPECT_FALSE(reg.EnumValues("", names));
}

TEST_F(RegistryExTest, EnumerationErrorShowsTheErrorBox)
{
    // These subkey names are 200 and 300 characters long, and enumerating their parent fails with
    // kMoreData.
    put("Tree\\" + QString(200, u'k'), "v", "1");
    put("Tree\\" + QString(300, u'z') + "\\below", "v", "1");
    CRegistryEx reg(m_root);
    ASSERT_TRUE(reg.Open(m_root, "Tree"));
    QStringList names;
    EXPECT_FALSE(reg.EnumKeys("", names));
    EXPECT_EQ(reg.m_lResult, CRegistryEx::kMoreData);
    // Exactly one box is shown, for the one failed enumeration call.
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(QRegularExpression("^.+\\|234 RegEnumKeyEx\nRegistryEx\\.cpp \\d+$").match(m_boxes[0]).hasMatch())
        << m_boxes[0].toStdString();
    // The search ends that branch and finds nothing.
    EXPECT_EQ(reg.SearchKey("", "v", "1"), QString());

    // The caller's full path is reduced to its file name in the box text, as the check below
    // shows.
    CRegistryEx::ErrorBox(2, "RegEnumValue", "/src/link/ComInfo.cpp", 42);
    EXPECT_TRUE(m_boxes.last().endsWith("|2 RegEnumValue\nComInfo.cpp 42"));
}

TEST_F(RegistryExTest, TypedValuesRoundTrip)
{
    CRegistryEx reg(m_root);
    ASSERT_TRUE(reg.Create(m_root, "Software\\Test"));
    EXPECT_TRUE(reg.WriteDword("Count", 0xDEADBEEF));
    // Non-ASCII characters, a comma and double quotes, to check that text survives the INI
    // storage.
    EXPECT_TRUE(reg.WriteString("Name", QString::fromUtf8("串口 1, \"a\"")));
    EXPECT_TRUE(reg.WriteBinary("Blob", QByteArray("\0\x01\xFF", 3)));
    EXPECT_TRUE(reg.WritePoint("Where", QPoint(-3, 7)));
    EXPECT_TRUE(reg.WriteRect("Box", QRect(QPoint(1, 2), QPoint(30, 40))));
    EXPECT_TRUE(reg.WriteStringArray("List", { "a", QString::fromUtf8("中"), "" }));
    EXPECT_TRUE(reg.WriteDwordArray("Numbers", { 1, 2, 0xFFFFFFFF }));
    EXPECT_TRUE(reg.WriteObject("Object", [](QDataStream& out) { out << qint64(-5) << QString("x"); }));

    CRegistryEx read(m_root);
    // Opened with different case from the one Create used.
    ASSERT_TRUE(read.Open(m_root, "SOFTWARE\\TEST"));
    quint32 count = 0;
    EXPECT_TRUE(read.ReadDword("count", count));
    EXPECT_EQ(count, 0xDEADBEEFu);
    // m_dwType holds the type of the last value read.
    EXPECT_EQ(read.m_dwType, CRegistryEx::kTypeDword);
    QString name;
    EXPECT_TRUE(read.ReadString("Name", name));
    EXPECT_EQ(name, QString::fromUtf8("串口 1, \"a\""));
    // Worked count: two Chinese characters take 4 GBK bytes, the seven characters ` 1, "a"` take
    // 7, and the NUL adds 1, giving 12.
    EXPECT_EQ(read.m_dwSize, 12u); // GBK bytes and the NUL
    QByteArray blob;
    EXPECT_TRUE(read.ReadBinary("Blob", blob));
    EXPECT_EQ(blob, QByteArray("\0\x01\xFF", 3));
    QPoint where;
    EXPECT_TRUE(read.ReadPoint("Where", where));
    EXPECT_EQ(where, QPoint(-3, 7));
    QRect box;
    EXPECT_TRUE(read.ReadRect("Box", box));
    EXPECT_EQ(box, QRect(QPoint(1, 2), QPoint(30, 40)));
    QStringList list;
    EXPECT_TRUE(read.ReadStringArray("List", list));
    // The empty last element survives the round trip.
    EXPECT_EQ(list, QStringList({ "a", QString::fromUtf8("中"), "" }));
    QList<quint32> numbers;
    EXPECT_TRUE(read.ReadDwordArray("Numbers", numbers));
    EXPECT_EQ(numbers, QList<quint32>({ 1, 2, 0xFFFFFFFF }));
    qint64 n = 0;
    QString x;
    // The callback reads the stream in the same order WriteObject's callback wrote it.
    EXPECT_TRUE(read.ReadObject("Object", [&](QDataStream& in) { in >> n >> x; }));
    EXPECT_EQ(n, -5);
    EXPECT_EQ(x, "x");
    QStringList values;
    EXPECT_TRUE(read.EnumValues("", values));
    // Each of the eight typed writes above left exactly one value name.
    EXPECT_EQ(values.size(), 8);
}

TEST_F(RegistryExTest, ReadFailures)
{
    CRegistryEx reg(m_root);
    ASSERT_TRUE(reg.Create(m_root, "K"));
    reg.WriteString("Text", "12");
    // 254 characters is the longest text ReadString accepts here. One more character makes the
    // read fail with kMoreData.
    reg.WriteString("Long", QString(255, u'x'));
    reg.WriteString("Fits", QString(254, u'x'));
    // A 5000-byte binary value. ReadStringArray refuses it on size with kMoreData rather than on
    // type.
    reg.WriteBinary("Big", QByteArray(5000, 'b'));
    reg.WriteBinary("Short", QByteArray("\x01", 1));
    const struct {
        const char* what;
        std::function<bool(CRegistryEx&)> read;
        long code;
    } cases[] = {
        { "number from text",
            [](CRegistryEx& r) {
                quint32 v;
                return r.ReadDword("Text", v);
            },
            CRegistryEx::kInvalidData },
        { "text from binary",
            [](CRegistryEx& r) {
                QString t;
                return r.ReadString("Short", t);
            },
            CRegistryEx::kInvalidData },
        { "binary from text",
            [](CRegistryEx& r) {
                QByteArray b;
                return r.ReadBinary("Text", b);
            },
            CRegistryEx::kInvalidData },
        { "text over 254 bytes",
            [](CRegistryEx& r) {
                QString t;
                return r.ReadString("Long", t);
            },
            CRegistryEx::kMoreData },
        { "text of 254 bytes",
            [](CRegistryEx& r) {
                QString t;
                return r.ReadString("Fits", t);
            },
            CRegistryEx::kSuccess },
        { "archive over 4096",
            [](CRegistryEx& r) {
                QStringList l;
                return r.ReadStringArray("Big", l);
            },
            CRegistryEx::kMoreData },
        { "point from garbage",
            [](CRegistryEx& r) {
                QPoint p;
                return r.ReadPoint("Short", p);
            },
            CRegistryEx::kInvalidData },
        { "missing",
            [](CRegistryEx& r) {
                QString t;
                return r.ReadString("None", t);
            },
            CRegistryEx::kNotFound },
    };
    for (const auto& c : cases) {
        // A read returns true only in the one case whose expected code is kSuccess.
        EXPECT_EQ(c.read(reg), c.code == CRegistryEx::kSuccess) << c.what;
        EXPECT_EQ(reg.m_lResult, c.code) << c.what;
    }
}

TEST_F(RegistryExTest, ReadAccessRefusesWritesAndDeletes)
{
    put("K\\Sub", "v", "1");
    put("K", "Value", "x");
    CRegistryEx reg(m_root);
    // Open grants read access only, so the write and delete below are refused.
    ASSERT_TRUE(reg.Open(m_root, "K"));
    EXPECT_FALSE(reg.WriteString("Value", "y"));
    EXPECT_EQ(reg.m_lResult, CRegistryEx::kAccessDenied);
    EXPECT_FALSE(reg.DeleteValue("Value"));
    // The value survives the refused delete and is found under a differently cased name.
    EXPECT_TRUE(reg.ValueExists("VALUE"));

    EXPECT_TRUE(reg.OpenForWrite(m_root, "k"));
    EXPECT_TRUE(reg.WriteString("value", "y")); // keeps the stored spelling
    EXPECT_FALSE(reg.DeleteKey("")); // not the key itself
    EXPECT_FALSE(reg.ValueExists("Missing"));
    EXPECT_TRUE(reg.DeleteValue("Value"));
    EXPECT_FALSE(reg.ValueExists("Value"));
    // OpenForWrite does not create a missing key, unlike Create.
    EXPECT_FALSE(reg.OpenForWrite(m_root, "Nothing"));

    ASSERT_TRUE(reg.OpenForWrite(m_root, ""));
    EXPECT_FALSE(reg.DeleteKey("K")); // a key with subkeys stays
    // Refusing to delete a key that still has subkeys is reported as kAccessDenied.
    EXPECT_EQ(reg.m_lResult, CRegistryEx::kAccessDenied);
    // The one-argument form opens the path below the root this object already knows.
    EXPECT_TRUE(reg.OpenForWrite("K"));
    EXPECT_TRUE(reg.DeleteKey("sub"));
    EXPECT_FALSE(CRegistryEx(m_root).Open(m_root, "K\\Sub"));
    QSettings file(m_root, QSettings::IniFormat);
    // K now has neither values nor subkeys, and such a key leaves no entry in the file.
    EXPECT_EQ(file.allKeys(), QStringList());
}

TEST_F(RegistryExTest, LocalMachineIsAPrivateFileOfTheStore)
{
    FreshConfigHome home;
    // LocalMachine builds its path under the configuration home that FreshConfigHome set up for
    // this scope.
    const QString root = CRegistryEx::LocalMachine();
    EXPECT_EQ(root, home.path() + "/ZYR7300LINK/registry.ini");
    CRegistryEx reg(root);
    ASSERT_TRUE(reg.Create(root, "SYSTEM\\Test"));
    ASSERT_TRUE(reg.WriteDword("x", 1));
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(root).constData(), &st), 0);
    // The store file is created readable and writable by its owner only, with no group or other
    // bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
