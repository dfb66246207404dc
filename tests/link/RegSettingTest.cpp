/*
 * Checks CRegSetting, which keeps program settings in an INI file below the config home that
 * FreshConfigHome gives each test. The helpers write raw values into that file through QSettings
 * and read file permission bits, so tests can compare the getters' results with the stored text.
 * They cover defaults for missing or empty values, number parsing, the absolute-path rule, round
 * trips of every value name, the owner-only file mode, the raw query interface and how other key
 * paths map onto INI groups.
 */
#include "link/RegSetting.h"

#include "FreshConfigHome.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class RegSettingTest : public ::testing::Test
{
protected:
    // Stops the test if the fresh config home could not be made, since every settings path depends
    // on it.
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    // Writes one value straight into the file, as a hand edit or an older version would.
    void store(const QString& name, const QString& text)
    {
        // Bypasses CRegSetting so values can be stored in forms its setters would not write, such
        // as empty or non-numeric text.
        QSettings file(CRegSetting::SettingsFilePath(), QSettings::IniFormat);
        file.setValue(name, text);
    }

    static unsigned fileMode(const QString& path)
    {
        struct stat st {
        };
        // Returns only the permission bits, or 0 when stat fails, which matches no expected mode.
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return 0;
        return st.st_mode & 07777;
    }

    FreshConfigHome m_home;
};

TEST_F(RegSettingTest, FileLivesUnderXdgConfigHome)
{
    // The folder and file names are fixed below the test's config home.
    EXPECT_EQ(CRegSetting::SettingsFilePath(), m_home.path() + "/ZYR7300LINK/settings.ini");
}

TEST_F(RegSettingTest, ComPathsReadTogetherMatchOneByOne)
{
    store("COMPATH1", "/dev/ttyUSB0");
    store("COMPATH2", "ttyUSB1"); // not absolute: reads as empty
    store("COMPATH4", "/dev/pts/7");
    CRegSetting reg;
    // The bulk read returns one entry per port from 1 to the count and keeps the absolute-only
    // rule: "ttyUSB1" reads empty, as do unset ports 3 and 5.
    const QStringList paths = reg.GetComPaths(5);
    ASSERT_EQ(paths.size(), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(paths.at(n - 1), reg.GetComPath(n)) << n;
    EXPECT_EQ(paths, QStringList({ "/dev/ttyUSB0", "", "", "/dev/pts/7", "" }));
}

TEST_F(RegSettingTest, FirstStartOnEmptyStoreGivesDefaults)
{
    CRegSetting reg;
    // The first argument is the default for a missing value; the second, where given, is the index
    // written into the value name.
    EXPECT_EQ(reg.GetCommPort(0, 0), 0);
    EXPECT_EQ(reg.GetBpsSel(5, 0), 5);
    EXPECT_EQ(reg.GetFlowCtrl(0, 0), 0);
    EXPECT_EQ(reg.GetSvrIp(), QString()); // no built-in password
    EXPECT_EQ(reg.GetLocalNum(), QString());
    // Server port and speed have built-in defaults of "8008" and "115200"; the other texts default
    // to empty and the listed numbers to 0.
    EXPECT_EQ(reg.GetSvrPort(), "8008");
    EXPECT_EQ(reg.GetIpAddress(), QString());
    EXPECT_EQ(reg.GetSpeed(), "115200");
    EXPECT_EQ(reg.GetConnectMethod(3), 3);
    EXPECT_EQ(reg.GetSerial(4), 4);
    for (auto get : { &CRegSetting::GetForceNoSc, &CRegSetting::GetRrp, &CRegSetting::GetRsr,
             &CRegSetting::GetLongValid, &CRegSetting::GetSkipSmsc, &CRegSetting::GetAutoEcho,
             &CRegSetting::GetCodecSms, &CRegSetting::GetLanguage })
        EXPECT_EQ((reg.*get)(), 0);
    for (auto get : { &CRegSetting::GetBlocker, &CRegSetting::GetCountryCode, &CRegSetting::GetDefMsg,
             &CRegSetting::GetDefaultMsg, &CRegSetting::GetLsms, &CRegSetting::GetSmsPath, &CRegSetting::GetSmsSvrNum })
        EXPECT_EQ((reg.*get)(), QString());
    EXPECT_EQ(reg.GetComPath(1), QString());
    // Reading created the key: the store file now exists, owner-only.
    EXPECT_TRUE(QFileInfo::exists(CRegSetting::SettingsFilePath()));
    // A read alone creates the file, owner read and write only, inside a folder that only the
    // owner may enter.
    EXPECT_EQ(fileMode(CRegSetting::SettingsFilePath()), 0600u);
    EXPECT_EQ(fileMode(QFileInfo(CRegSetting::SettingsFilePath()).absolutePath()), 0700u);
}

TEST_F(RegSettingTest, EveryValueNameRoundTripsAsText)
{
    struct Text {
        const char* name;
        std::function<void(CRegSetting&, const QString&)> set;
        std::function<QString(CRegSetting&)> get;
    };
    const Text texts[] = {
        { "SVRIP", &CRegSetting::SetSvrIp, &CRegSetting::GetSvrIp },
        { "LOCALNUM", &CRegSetting::SetLocalNum, &CRegSetting::GetLocalNum },
        { "SVRPORT", &CRegSetting::SetSvrPort, &CRegSetting::GetSvrPort },
        { "IPADDRESS", &CRegSetting::SetIpAddress, &CRegSetting::GetIpAddress },
        { "SPEED0", [](CRegSetting& r, const QString& t) { r.SetSpeed(t); },
            [](CRegSetting& r) { return r.GetSpeed(); } },
        { "BLOCKER", &CRegSetting::SetBlocker, &CRegSetting::GetBlocker },
        { "CONTURYCODE", &CRegSetting::SetCountryCode, &CRegSetting::GetCountryCode },
        { "DEFMSG", &CRegSetting::SetDefMsg, &CRegSetting::GetDefMsg },
        { "DEFAULTMSG", &CRegSetting::SetDefaultMsg, &CRegSetting::GetDefaultMsg },
        { "LSMS", &CRegSetting::SetLsms, &CRegSetting::GetLsms },
        { "SMSPATH", &CRegSetting::SetSmsPath, &CRegSetting::GetSmsPath },
        { "SMSSVRNUM", &CRegSetting::SetSmsSvrNum, &CRegSetting::GetSmsSvrNum },
        { "COMPATH3", [](CRegSetting& r, const QString& t) { r.SetComPath(3, t); },
            [](CRegSetting& r) { return r.GetComPath(3); } },
    };
    int i = 0;
    for (const Text& t : texts) {
        // Each value mixes a comma, quotes and non-ASCII text, and its number keeps values
        // distinct across names.
        const QString value = QStringLiteral("/value %1, \"quoted\" 中文").arg(++i);
        CRegSetting reg;
        t.set(reg, value);
        EXPECT_EQ(t.get(reg), value) << t.name;
        // A second instance reading by the raw value name shows the text was stored under exactly
        // that name.
        EXPECT_EQ(CRegSetting().GetStringValue(CRegSetting::kKeyPath, t.name), value) << t.name;
    }

    struct Number {
        const char* name;
        std::function<void(CRegSetting&, int)> set;
        std::function<int(CRegSetting&)> get;
    };
    const Number numbers[] = {
        { "COMMPORT0", [](CRegSetting& r, int v) { r.SetCommPort(v); },
            [](CRegSetting& r) { return r.GetCommPort(); } },
        { "BPSSEL0", [](CRegSetting& r, int v) { r.SetBpsSel(v); }, [](CRegSetting& r) { return r.GetBpsSel(5); } },
        { "FLOWCTRL0", [](CRegSetting& r, int v) { r.SetFlowCtrl(v); },
            [](CRegSetting& r) { return r.GetFlowCtrl(); } },
        { "CONNECTMOTHOD0", [](CRegSetting& r, int v) { r.SetConnectMethod(v); },
            [](CRegSetting& r) { return r.GetConnectMethod(); } },
        { "SERIAL", &CRegSetting::SetSerial, [](CRegSetting& r) { return r.GetSerial(); } },
        { "FORCENOSC", &CRegSetting::SetForceNoSc, &CRegSetting::GetForceNoSc },
        { "RRP", &CRegSetting::SetRrp, &CRegSetting::GetRrp },
        { "RSR", &CRegSetting::SetRsr, &CRegSetting::GetRsr },
        { "LONGVALID", &CRegSetting::SetLongValid, &CRegSetting::GetLongValid },
        { "SKIPSMSC", &CRegSetting::SetSkipSmsc, &CRegSetting::GetSkipSmsc },
        { "AUTOECHO", &CRegSetting::SetAutoEcho, &CRegSetting::GetAutoEcho },
        { "CODECSMS", &CRegSetting::SetCodecSms, &CRegSetting::GetCodecSms },
        { "LANGUAGE", &CRegSetting::SetLanguage, &CRegSetting::GetLanguage },
    };
    for (const Number& n : numbers) {
        CRegSetting reg;
        // `i` continues from the 13 text entries, so the first number is -42 - 13 = -55 and each
        // later one is one lower, all negative so signs must survive.
        n.set(reg, -42 - i);
        EXPECT_EQ(n.get(reg), -42 - i) << n.name;
        // Numbers are stored as their decimal text under the exact value name.
        EXPECT_EQ(reg.GetStringValue(CRegSetting::kKeyPath, n.name), QString::number(-42 - i)) << n.name;
        ++i;
    }
}

TEST_F(RegSettingTest, ValuesAreTopLevelOfTheFile)
{
    CRegSetting reg;
    reg.SetCommPort(7);
    reg.SetSvrPort("9000");
    QSettings file(CRegSetting::SettingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("COMMPORT0").toString(), "7");
    EXPECT_EQ(file.value("SVRPORT").toString(), "9000");
    // The program's own key maps to the top level of the INI file, so no group is created.
    EXPECT_TRUE(file.childGroups().isEmpty());
}

TEST_F(RegSettingTest, NumberRules)
{
    struct Case {
        const char* stored;
        int expected;
    };
    // Leading blanks and a sign are accepted and trailing text ignored, so "15abc" gives 15; text
    // with no digits gives 0; values past the int range clamp to its limits. Only an empty or
    // missing value gives the default.
    const Case cases[] = {
        { "7", 7 },
        { "  12", 12 },
        { "\t-3", -3 },
        { "+4", 4 },
        { "15abc", 15 },
        { "abc", 0 }, // text that is not a number gives 0, not the default
        { "-", 0 },
        { " ", 0 }, // blanks only: not empty, so not the default
        { "", 9 }, // empty gives the default
        { "99999999999", 2147483647 },
        { "-99999999999", -2147483647 - 1 },
    };
    for (const Case& c : cases) {
        store("BPSSEL0", c.stored);
        // A new object per case, so each read sees the value the helper just stored.
        EXPECT_EQ(CRegSetting().GetBpsSel(9), c.expected) << '"' << c.stored << '"';
    }
    // Missing gives the default too.
    EXPECT_EQ(CRegSetting().GetFlowCtrl(2), 2);
}

TEST_F(RegSettingTest, EmptyStoredTextsGiveTheirDefaults)
{
    store("SVRPORT", "");
    store("SPEED0", "");
    store("SVRIP", "");
    CRegSetting reg;
    // An empty stored text counts as missing, so the built-in defaults come back.
    EXPECT_EQ(reg.GetSvrPort(), "8008");
    EXPECT_EQ(reg.GetSpeed(), "115200");
    EXPECT_EQ(reg.GetSvrIp(), QString());
}

TEST_F(RegSettingTest, LongValuesReadBackWhole)
{
    // Texts of 150 and 4000 characters come back whole, so these getters put no length cap on
    // reads.
    const QString longText(150, u'x');
    CRegSetting reg;
    reg.SetSvrIp(longText);
    reg.SetDefaultMsg(QString(4000, u'y'));
    EXPECT_EQ(reg.GetSvrIp(), longText);
    EXPECT_EQ(reg.GetDefaultMsg(), QString(4000, u'y'));
}

TEST_F(RegSettingTest, IndexIsFormattedIntoTheName)
{
    CRegSetting reg;
    // Index 0 and index 2 land in separate values, COMMPORT0 and COMMPORT2.
    reg.SetCommPort(7, 0);
    reg.SetCommPort(3, 2);
    EXPECT_EQ(reg.GetCommPort(0, 0), 7);
    EXPECT_EQ(reg.GetCommPort(0, 2), 3);
    EXPECT_EQ(reg.GetIntValue(CRegSetting::kKeyPath, "COMMPORT2", -1), 3);
}

TEST_F(RegSettingTest, ComPathCountsOnlyAbsolutePaths)
{
    CRegSetting reg;
    // Only a path starting at the root is kept; relative names, empty text and a ":"-prefixed path
    // read as empty.
    const struct {
        const char* stored;
        const char* read;
    } cases[] = { { "/dev/pts/4", "/dev/pts/4" }, { "dev/ttyUSB0", "" }, { "ttyS0", "" }, { "", "" }, { ":/res", "" } };
    for (const auto& c : cases) {
        reg.SetComPath(1, c.stored);
        EXPECT_EQ(reg.GetComPath(1), QString(c.read)) << c.stored;
    }
    // A two-digit index goes into the name unpadded as COMPATH12.
    reg.SetComPath(12, "/dev/ttyACM0");
    EXPECT_EQ(reg.GetStringValue(CRegSetting::kKeyPath, "COMPATH12"), "/dev/ttyACM0");
}

TEST_F(RegSettingTest, FileStaysOwnerOnlyAfterEveryWrite)
{
    const QString path = CRegSetting::SettingsFilePath();
    CRegSetting reg;
    reg.SetSvrIp("123456");
    EXPECT_EQ(fileMode(path), 0600u);
    // Even a file someone widened is narrowed again by the next write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    // Writes of a number and then of a text both leave the mode at exactly 0600.
    reg.SetCommPort(4);
    EXPECT_EQ(fileMode(path), 0600u);
    reg.SetSvrIp("654321");
    EXPECT_EQ(fileMode(path), 0600u);
    EXPECT_EQ(reg.GetSvrIp(), "654321");
}

TEST_F(RegSettingTest, RawQueryAndSetOnOpenKey)
{
    CRegSetting reg;
    unsigned type = 0;
    char buffer[8] = {};
    unsigned size = sizeof buffer;
    // With no key open, queries fail with kInvalidHandle rather than kNotFound.
    EXPECT_EQ(reg.QueryValue("LSMS", type, buffer, size), CRegSetting::kInvalidHandle);

    ASSERT_EQ(reg.OpenKey(CRegSetting::kKeyPath), CRegSetting::kSuccess);
    EXPECT_EQ(reg.QueryValue("LSMS", type, buffer, size), CRegSetting::kNotFound);
    // The six bytes are stored as given; the later query returns them unchanged with the text type
    // and sets size to the byte count.
    EXPECT_EQ(reg.SetValue("LSMS",
                  "\xD6\xD0\xCE\xC4"
                  "ab",
                  6),
        CRegSetting::kSuccess); // GBK bytes
    size = sizeof buffer;
    EXPECT_EQ(reg.QueryValue("LSMS", type, buffer, size), CRegSetting::kSuccess);
    EXPECT_EQ(type, CRegSetting::kTypeText);
    EXPECT_EQ(QByteArray(buffer, size),
        QByteArray("\xD6\xD0\xCE\xC4"
                   "ab"));
    // A buffer too small is not written past its size; the needed size comes back.
    char small[3] = { '-', '-', '-' };
    // With room for 2 bytes the query reports kMoreData and the 6 bytes needed, and the array's
    // third byte stays untouched.
    size = 2;
    EXPECT_EQ(reg.QueryValue("LSMS", type, small, size), CRegSetting::kMoreData);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(small[2], '-');
    reg.CloseKey();
    // The typed getter converts the stored bytes into text instead of returning them raw.
    EXPECT_EQ(reg.GetLsms(), QString::fromUtf8("中文ab"));
}

TEST_F(RegSettingTest, OtherKeyPathsAreGroupsOfTheSameFile)
{
    CRegSetting reg;
    // A key path other than the program's becomes an INI group, its backslashes turned into
    // slashes.
    reg.SetStringValue("x", "SOFTWARE\\Other", "NAME");
    reg.SetStringValue("y", "software\\zyr7300link", "NAME"); // the program key, any case
    QSettings file(CRegSetting::SettingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("SOFTWARE/Other/NAME").toString(), "x");
    EXPECT_EQ(file.value("NAME").toString(), "y");
}

} // namespace
