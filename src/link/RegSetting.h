// The program's own few settings: serial port, speed and parity indexes, the saved
// device password and the comm tool's test numbers.
//
// The key "SOFTWARE\ZYR7300LINK" is the per-user file SettingsFilePath(), an INI file
// written through QSettings with one top-level value per value name (QSettings files
// them under [General]). Every value is text; numbers are their "%d" text. The file is
// created owner-only (0600) and forced back to 0600 after every write, because it holds
// the device password. Any other key path becomes a group of the same name in that file.
//
// As on the registry the key is opened around every single access, so an instance can
// be made on the stack for one call, and nothing here reports a failure: a value that
// cannot be read gives the reader's default, a failed write is silent.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

class CRegSetting
{
public:
    // Status codes of the raw operations, as the callers of a registry expect them.
    enum : long { kSuccess = 0, kNotFound = 2, kAccessDenied = 5, kInvalidHandle = 6, kMoreData = 234 };
    enum : unsigned { kTypeText = 1 };

    static const char* const kKeyPath; // "SOFTWARE\ZYR7300LINK"

    CRegSetting();
    virtual ~CRegSetting();
    CRegSetting(const CRegSetting&) = delete;
    CRegSetting& operator=(const CRegSetting&) = delete;

    // $XDG_CONFIG_HOME/ZYR7300LINK/settings.ini (~/.config/... when unset), looked up on
    // every call so a test can point it elsewhere.
    static QString SettingsFilePath();

    // Generic operations; every accessor below is one call of these.
    QString GetStringValue(const QString& keyPath, const QString& valueName);
    int GetIntValue(const QString& keyPath, const QString& valueName, int def);
    void SetStringValue(const QString& text, const QString& keyPath, const QString& valueName);
    void SetIntValue(int value, const QString& keyPath, const QString& valueName);
    long OpenKey(const QString& keyPath);
    // Raw access to the open key; the data are the text's GBK bytes (no NUL). A buffer
    // too small gives kMoreData and the needed size in size.
    long QueryValue(const QString& valueName, unsigned& type, char* buffer, unsigned& size);
    long SetValue(const QString& valueName, const char* buffer, unsigned size);
    void CloseKey();

    // Number values of the program key. The names holding "%d" take an index (every
    // caller passes 0): "COMMPORT%d" with index 0 is the value "COMMPORT0".
    int GetCommPort(int def = 0, int index = 0);
    void SetCommPort(int value, int index = 0);
    int GetBpsSel(int def = 0, int index = 0);
    void SetBpsSel(int value, int index = 0);
    int GetFlowCtrl(int def = 0, int index = 0);
    void SetFlowCtrl(int value, int index = 0);
    int GetConnectMethod(int def = 0, int index = 0);
    void SetConnectMethod(int value, int index = 0);
    int GetSerial(int def = 0);
    void SetSerial(int value);
    int GetForceNoSc();
    void SetForceNoSc(int value);
    int GetRrp();
    void SetRrp(int value);
    int GetRsr();
    void SetRsr(int value);
    int GetLongValid();
    void SetLongValid(int value);
    int GetSkipSmsc();
    void SetSkipSmsc(int value);
    int GetAutoEcho();
    void SetAutoEcho(int value);
    int GetCodecSms();
    void SetCodecSms(int value);
    int GetLanguage();
    void SetLanguage(int value);

    // Text values. The saved device password ("SVRIP") reads empty when nothing is saved:
    // there is no built-in password.
    QString GetSvrIp();
    void SetSvrIp(const QString& text);
    QString GetLocalNum();
    void SetLocalNum(const QString& text);
    QString GetSvrPort(); // "8008" when missing or empty
    void SetSvrPort(const QString& text);
    QString GetIpAddress();
    void SetIpAddress(const QString& text);
    QString GetSpeed(int index = 0); // "115200" when missing or empty
    void SetSpeed(const QString& text, int index = 0);
    QString GetBlocker();
    void SetBlocker(const QString& text);
    QString GetCountryCode();
    void SetCountryCode(const QString& text);
    QString GetDefMsg();
    void SetDefMsg(const QString& text);
    QString GetDefaultMsg();
    void SetDefaultMsg(const QString& text);
    QString GetLsms();
    void SetLsms(const QString& text);
    QString GetSmsPath();
    void SetSmsPath(const QString& text);
    QString GetSmsSvrNum();
    void SetSmsSvrNum(const QString& text);

    // Device path for port COM<n> (value "COMPATH<n>"), used in place of the fixed port
    // table; only an absolute path counts, anything else reads as empty.
    QString GetComPath(int n);
    void SetComPath(int n, const QString& path);
    // GetComPath of ports 1 to last (element n - 1 for port n), the settings read once.
    QStringList GetComPaths(int last);

private:
    QString textOr(const char* valueName, const char* def);
    int numberOr(const QString& valueName, int def);

    std::unique_ptr<QSettings> m_hKey;
    QString m_group; // the open key's group in the file; empty for the program key
};
