// The port probe behind the port icon: with the port closed, find the device's own USB
// serial adapter and open the serial port on it.
#include "app/VarnexDlg.h"
#include "link/ComInfo.h"
#include "link/ComProbe.h"
#include "link/RegSetting.h"

#include <vector>

void CVarnexDlg::OnDetectPort()
{
    if (m_serialPort.IsOpen())
        return;
    if (!ProbePorts())
        return; // nothing found: silent, nothing changes
    // The setting as stored decides: when storing it failed, the port saved before (or
    // COM1) is what opens.
    CRegSetting reg;
    m_nPortSel = reg.GetCommPort(0, 0);
    m_serialPort.SetPortNumber(m_nPortSel + 1);
    ComboSetCurSel(kComboPort, m_nPortSel);
    // The speed stays the one last given to the port; the parity is not applied.
    m_serialPort.EnableMonitoring(true, this);
}

bool CVarnexDlg::ProbePorts()
{
    std::vector<unsigned> list;
    ComInfo(m_strSysfsRoot).GetComList(list);
    const int n = ProbeFirstOpenPort(list);
    if (n <= 0)
        return false;
    CRegSetting().SetCommPort(n - 1, 0);
    return true;
}
