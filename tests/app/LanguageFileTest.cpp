// The language file is built from fragments (res/lang/*.ini), one or more sections
// each. Two fragments holding one section would leave the second one's keys unread, so
// each section must live in exactly one fragment; and every key the frame reads must
// have a text.
#include "app/PageRegistry.h"
#include "link/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

QDir fragmentsDir()
{
    // This file is tests/app/<name>.cpp; the fragments are res/lang of the same tree.
    return QDir(QString::fromLocal8Bit(qgetenv("GWX_SOURCE")) + QStringLiteral("/res/lang"));
}

TEST(LanguageFragments, EachSectionLivesInOneFragmentAndIsPlainAscii)
{
    const QDir dir = fragmentsDir();
    const QStringList files = dir.entryList({ QStringLiteral("*.ini") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
    QHash<QString, QString> owner; // section (any case) -> fragment
    const QRegularExpression header(QStringLiteral("^\\s*\\[([^\\]]+)\\]"));
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (char c : bytes)
            EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << name.toStdString() << " holds a non-ASCII byte";
        for (const QByteArray& line : bytes.split('\n')) {
            const auto match = header.match(QString::fromLatin1(line));
            if (!match.hasMatch())
                continue;
            const QString section = match.captured(1).trimmed().toLower();
            EXPECT_FALSE(owner.contains(section))
                << "section [" << section.toStdString() << "] in " << owner.value(section).toStdString() << " and "
                << name.toStdString();
            owner.insert(section, name);
        }
    }
}

TEST(LanguageFragments, EveryKeyTheFrameReadsHasAText)
{
    // Join the fragments as the build does and read them back with the program's reader.
    const QDir dir = fragmentsDir();
    QByteArray joined;
    for (const QString& name : dir.entryList({ QStringLiteral("*.ini") }, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        joined += '\n' + file.readAll();
    }
    const QString path
        = QDir::temp().filePath(QStringLiteral("gwx-frame-lang-%1.ini").arg(QCoreApplication::applicationPid()));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(joined);
    }
    CIniFile ini;
    ini.SetFileName(path);
    auto expectText = [&](const QString& section, const QString& key) {
        EXPECT_FALSE(ini.GetString(key, section).isEmpty()) << section.toStdString() << "/" << key.toStdString();
    };

    for (const char* key : pagetables::kNavFolders)
        expectText("TABS", key);
    for (const NavItem& item : pagetables::kNavItems)
        expectText("TABS", item.captionKey);
    for (const char* key : { "SETUP", "RELOAD", "RESTART", "SAVE", "EXEC", "DEFAULTS", "RS232", "BPS", "PWD", "PARITY",
             "SetupPwd", "NewPwd", "ConfirmPwd", "LOGIN" })
        expectText("SYSBTN", key);
    for (int i = 0; i < 4; ++i)
        expectText("SYSCHAR", QStringLiteral("PARITY%1").arg(i));
    for (const char* key : { "REGISTING", "POWERUPING", "STARTING", "WORK_MODE", "SETUPING_MODE", "BPS_FAIL",
             "LOGIN_OK", "RELOAD_OK", "INIT_CAMERA", "WAIT_POWUP", "PWD_FAIL", "RTU_POWERUPING", "RTU_POWERUPED",
             "GPRS_START", "MODEM_START", "COMM_FAIL", "SETUP_MODE", "HAVE_LOGIN", "PSD_INVALID", "OPEN_PROFILE_ERROR",
             "SAVE_PROFILE_OK", "EXEC_PROFILE_OK", "EXEC_PROFILE_ERR", "PROGRESS", "READING", "PROCESSING" })
        expectText("SYSMSG", key);
    for (const char* key : { "OK", "CANCEL", "Save", "DELETE" })
        expectText("Buttons", key);
    for (const char* key : { "Sysheader", "SysTitle" })
        expectText("version", key);
    for (int i = 0; i <= 86; ++i)
        expectText("PageEvents", QStringLiteral("SYS_EVENT%1").arg(i));
    // 112 action names in action-number order (the section is too long for GetSection).
    for (const char* key : { "NONE", "PULSE_OC3", "SHELLCMD6", "M2M_UPLOAD_PC", "M2M_GPRS_CONTINUE", "M2M_SSMS29",
             "RST_MODEM", "SHELLCMD15" })
        expectText("TIMERACTS", key);
    QFile actions(dir.filePath(QStringLiteral("timeracts.ini")));
    ASSERT_TRUE(actions.open(QIODevice::ReadOnly));
    QStringList keys;
    for (const QByteArray& line : actions.readAll().split('\n')) {
        if (line.contains('=') && !line.startsWith(';'))
            keys.append(QString::fromLatin1(line.left(line.indexOf('='))));
    }
    ASSERT_EQ(keys.size(), 112);
    EXPECT_EQ(keys.indexOf(QStringLiteral("M2M_SSMS0")), 72);
    EXPECT_EQ(keys.indexOf(QStringLiteral("RST_MODEM")), 102);
    EXPECT_EQ(
        ini.GetString(QStringLiteral("M2M_SSMS0"), QStringLiteral("TIMERACTS")), QStringLiteral("Send stored SMS 0"));
    // The progress prefix keeps its blank before the command it introduces.
    EXPECT_EQ(ini.GetString(QStringLiteral("PROGRESS"), QStringLiteral("SYSMSG")), QStringLiteral("Sending: "));
    // An English install sends names as plain text.
    EXPECT_EQ(ini.GetString(QStringLiteral("CHARSET"), QStringLiteral("version")), QString());
    QFile::remove(path);
}

} // namespace
