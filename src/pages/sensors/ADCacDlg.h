// The two-point calculator of an analog channel: two signal values (current or voltage)
// and the actual values that belong to them give the channel's scale and zero. The
// formula depends on the analog hardware version the device reports. It talks to no
// device: its opener, the row editor, writes the results into its own edits.
#pragma once

#include "platform/Dialog.h"

#include <optional>

class CADCacDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 259,
        kStaticVersion = 1573,
        kEditReference = 1451,
        kLabelSignal = 1443,
        kEditSignal1 = 1444,
        kEditSignal2 = 1445,
        kComboUnit = 1450,
        kLabelActual = 1446,
        kEditActual1 = 1447,
        kEditActual2 = 1448,
    };
    static constexpr int kIconWindow = 253;
    static constexpr int kIconPicture = 258;
    static constexpr int kUnitMilliAmp = 0;
    static constexpr int kUnitVolt = 1;

    explicit CADCacDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

    struct Result {
        double scale = 0;
        double zero = 0;
    };
    // The formula of the version; nothing when the two signals are equal (the slope's
    // divisor is zero).
    static std::optional<Result> Calculate(
        int version, int unit, double x1, double x2, double y1, double y2, double reference);

    double m_dScale = 0;
    double m_dZero = 0;
    int m_nVersion = 1;
    QString m_strSignal1;
    QString m_strSignal2;
    QString m_strActual1;
    QString m_strActual2;
    int m_nUnit = kUnitMilliAmp;
    QString m_strReference = QStringLiteral("62");
    QString m_strScale;
    QString m_strZero;
};
