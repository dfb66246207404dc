#pragma once
// The modems a registry records: friendly names, the port each is attached to, the speed
// limit and speaker settings of its driver, and an initialisation command built from the
// driver's setting strings.
//
// The keys are read below a registry root: on Linux the store's registry file
// (CRegistryEx::LocalMachine()), which holds no modem keys unless someone wrote them, so
// every listing is empty there; any other root (a fixture) can be given.

#include <QString>

class CModemInfo
{
public:
    // Volumes a driver offers (GetSpeakerVolumes): or-ed together.
    enum SpeakerVolume { kVolumeLow = 1, kVolumeMedium = 2, kVolumeHigh = 4 };

    explicit CModemInfo(const QString& rootKey = QString());
    virtual ~CModemInfo() = default;

    // Clears the box and adds every listed modem's friendly name; works with any box that
    // has clear() and addItem(QString) (combo boxes, list widgets).
    template<class ComboBox> void FillComboBox(ComboBox* box) const
    {
        box->clear();
        for (int i = 0; i < kMaxModems; ++i) {
            const QString name = listedName(i);
            if (!name.isEmpty())
                box->addItem(name);
        }
    }
    template<class ListBox> void FillListBox(ListBox* box) const { FillComboBox(box); }

    QString GetFirstModemName() const;
    int GetModemCount() const;
    QString GetModemName(int index) const;
    // The index whose friendly name equals name without regard to case, or -1.
    int FindModem(const QString& name) const;
    bool ModemExists(const QString& name) const;
    int GetModemPort(const QString& name) const;
    int GetMaxSpeed(const QString& name) const;
    bool HasSpeakerControl(const QString& name) const;
    int GetSpeakerVolumes(const QString& name) const;
    QString GetResetCommand(const QString& name) const;
    // speaker: -1 leaves it alone, 0 off, 1 low, 2 medium, 3 high.
    QString BuildInitString(const QString& name, int speaker) const;
    static QString GetModemClassGuid();
    QString GetFirstSubkey(const QString& keyPath, const QString& subKey) const;

    static constexpr int kMaxModems = 16;
    static QString ModemClassKey(int index);

private:
    QString listedName(int index) const;
    QString classValue(int index, const QString& valueName) const;
    QString settingValue(int index, const QString& valueName) const;

    QString m_root;
};
