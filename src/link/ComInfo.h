// The COM port listing behind the port probe: which port numbers belong to the device's
// own USB serial adapter (vendor 067B, product 2303), plus the small registry helpers
// that the modem discovery shares.
//
// On Linux the adapters come from sysfs, not from a registry: every entry of
// <root>/class/tty/ whose name is a serial port of the port table (ttyS, ttyUSB, ttyACM)
// is followed through its "device" link and up the device tree to the first directory
// that holds both idVendor and idProduct; the entry counts when they read 067b and 2303
// (any case). Its COM number is the table's number for that name (ComPortForTtyName).
// Only adapters plugged in now are listed. A COMPATH<n> override changes which device
// COM n opens, never whether COM n is listed.
#pragma once

#include <QList>
#include <QString>
#include <vector>

class ComInfo
{
public:
    // The sysfs mount the listing reads; tests pass a fake tree of their own.
    explicit ComInfo(QString sysfsRoot = QStringLiteral("/sys"));
    virtual ~ComInfo() = default;

    // Empties the list, then appends, for n = 1 to 254, each n whose port name is not
    // empty and does not name an "IP Virtual Modem": ascending, each number once.
    void GetComList(std::vector<unsigned>& list) const;

    // "COM<n>" when COM n is such an adapter now, else empty.
    QString GetPortName(int n) const;

    // Fills a combo box (anything with clear() and addItem(QString)) with the port names
    // of COM1 to COM254, as the listing gives them.
    template<class ComboBox> void FillComboBox(ComboBox& box) const
    {
        const QList<int> ports = adapterPorts();
        box.clear();
        for (int n = 1; n <= kLastPort; ++n) {
            const QString name = portNameIn(ports, n);
            if (!name.isEmpty() && !name.contains(QLatin1String(kVirtualModem)))
                box.addItem(name);
        }
    }

    // A text value of a key below rootKey (a CRegistryEx root: on Linux an INI file, such
    // as CRegistryEx::LocalMachine()); the default when the key does not open, the value
    // is missing or no text, or the text with its NUL takes 260 bytes or more.
    static QString ReadRegString(
        const QString& rootKey, const QString& keyPath, const QString& valueName, const QString& def = QString());

    // "{4D36E978-E325-11CE-BFC1-08002BE10318}", the ports device class.
    static QString GetPortsClassGuid();

    // The registry key of modem class entry `index`. The system the key belongs to is a
    // parameter, so the function is the same on every platform.
    static QString GetModemClassKey(int index, bool windows9x = false);

    // The index in decimal, left-padded with "0" to four characters ("0007", "12345").
    static QString FormatIndex(int index);

private:
    static constexpr int kLastPort = 254;
    static constexpr const char* kVirtualModem = "IP Virtual Modem";

    // COM numbers of the matching adapters, ascending.
    QList<int> adapterPorts() const;
    static QString portNameIn(const QList<int>& ports, int n);

    QString m_sysfsRoot;
};
