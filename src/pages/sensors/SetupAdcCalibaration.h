// The one-point correction of an analog channel: the installer types the value really
// applied to the input, and the row editor recomputes the scale from it.
#pragma once

#include "platform/Dialog.h"

#include <optional>

class CSetupAdcCalibaration : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 334,
        kLabelInput = 1526,
        kEditInput = 1454,
    };

    explicit CSetupAdcCalibaration(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;

    // The new scale; nothing when zero plus the reading is 0.
    static std::optional<double> Correct(double scale, double zero, double input, double reading);

    QString m_strRealInput;
};
