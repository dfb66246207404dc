/*
 * Holds what the two external-sensor pages share. The constructor sets up a sender with 5000
 * rounds, a scrolling form, and the page frame around the scroller's content. A subclass creates
 * its controls and then calls LayOut, which places the table and options and maps row edit, save
 * and reload. Editing a row copies its cells into the sensor row editor and writes the results
 * back into the table. It then sends that row's commands at once through WriteSensorRow, which
 * reloads after a device send. ApplyFlags and ClearSharedOptions serve the subclasses' answer
 * parsing and reset.
 */
#include "pages/sensors/ExtSensorPage.h"

#include "link/LineView.h"
#include "pages/kit/Cells.h"
#include "pages/kit/FormPage.h"
#include "pages/kit/Readers.h"
#include "pages/kit/RowCommands.h"
#include "pages/sensors/ExtTempSetup.h"
#include "ui/ListCtrl.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

// Members are built in declaration order, and m_scroller is declared before m_frame, so its
// content widget exists when the frame takes it.
CExtSensorPage::CExtSensorPage(int iconPage, const SensorRowCommands& commands, const char* editorTitleSection)
    : m_sender(*this, kSendRounds)
    , m_scroller(*this)
    , m_frame(*this, kGroup, iconPage, { kBtnReload, kBtnSave }, m_scroller.content())
    , m_commands(commands)
    , m_pEditorTitleSection(editorTitleSection)
{
}

void CExtSensorPage::LayOut(CListCtrl* list, QLayout* options)
{
    // The list arrives only from the subclass, so it is registered here rather than in the
    // constructor.
    m_listSensors = RegisterControl(kList, list);
    auto* column = new QVBoxLayout(m_frame.body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list);
    auto* row = new QHBoxLayout;
    row->addLayout(options);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    m_frame.placeButtons();
    // m_rows stays null until this call, so OnEditSensor must not run before LayOut.
    m_rows = new kit::RowCommands(*this, *list);
    MapCommand(pagectl::kRowEdit, &CExtSensorPage::OnEditSensor);
    MapCommand(kBtnSave, &CExtSensorPage::OnSave);
    // Reload is pure virtual here, so the lambda reaches the subclass's own reload.
    MapCommand(kBtnReload, [this] { Reload(); });
}

AckResult CExtSensorPage::SendLine(int toFile, QByteArrayView line, CStdioFile* file, int rounds)
{
    return m_sender.SendLine(toFile, line, file, rounds);
}

void CExtSensorPage::OnSave()
{
    // The block and both reloads are one operation of the page.
    kit::save(*this, m_sender, kit::PageBusy::Post, [this] { Reload(); });
}

void CExtSensorPage::ApplyFlags(QByteArrayView fields)
{
    // The boxes follow the order of the comma-separated fields in the answer.
    static constexpr int kBoxes[]
        = { kChkLog, kChkDisconnSms, kChkSmsHead, kChkRange, kChkStepUpload, kChkStepSave, kChkNetFailLog };
    const LineView text(fields);
    qsizetype start = 0;
    for (int box : kBoxes) {
        // For "1,0" the first two boxes get 1 and 0. start then becomes 4, which is past the size
        // 3, so the other five boxes keep their state. A trailing comma still yields an empty last
        // field, because start equals size only then.
        if (start > text.size())
            return;
        qsizetype end = start;
        while (end < text.size() && text.at(end) != ',')
            ++end;
        // A field keeps its first 31 characters.
        CheckDlgButton(box, kit::leadingInt(text.text().sliced(start, std::min<qsizetype>(end - start, 31))));
        start = end + 1;
    }
}

void CExtSensorPage::ClearSharedOptions()
{
    kit::clear(*this,
        { kEditUartTimer, kEditGprsTimer, kEditStep, kEditSpanStart, kEditSpanEnd, kEditLogTimer, kEditLogPos, kChkLog,
            kChkRange, kChkStepSave, kChkNetFailLog, kChkStepUpload, kChkDisconnSms, kChkSmsHead });
}

void CExtSensorPage::OnEditSensor()
{
    // The item count lets the row helper check the selection against the table before the lambda
    // runs.
    m_rows->withRow(m_sender, m_listSensors->GetItemCount(), [this](int r) {
        const auto cell = [&](int column) { return m_listSensors->GetItemText(r, column); };
        const auto heading = [&](int column) { return m_listSensors->GetColumnHeading(column); };
        // Only "X" is off: an empty flag cell opens ticked.
        const auto box = [&](int column) { return cell(column) == QLatin1String("X") ? 0 : 1; };

        CExtTempSetup dlg(this);
        dlg.m_nRow = r;
        dlg.m_nKind = CExtTempSetup::kKindExternal;
        dlg.m_strTitle = m_ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(m_pEditorTitleSection));
        // The six consecutive columns from kColHigh are high, low, calibration, hysteresis,
        // message gap and repeat.
        for (int i = 0; i < 6; ++i) {
            dlg.m_strLabel[i] = heading(kColHigh + i);
            dlg.m_strValue[i] = cell(kColHigh + i);
        }
        dlg.m_strLabel7 = heading(kColDelay);
        dlg.m_strValue7 = cell(kColDelay);
        dlg.m_strCheckLabel[0] = heading(kColUrgent);
        dlg.m_strCheckLabel[1] = heading(kColSound);
        dlg.m_strCheckLabel[2] = heading(kColEnable);
        dlg.m_strCheckLabel[3] = heading(kColSms);
        dlg.m_strCheckLabel[4] = heading(kColInterlock);
        dlg.m_strComboLabel3 = heading(kColAlarmOutput);
        dlg.m_strComboLabel1 = heading(kColHighOutput);
        dlg.m_strComboLabel2 = heading(kColLowOutput);
        dlg.m_strLabel8 = heading(kColSmsLag);
        dlg.m_strLabel10 = heading(kColAlarmSmsStep);
        dlg.m_strReading = cell(kColReading);
        dlg.m_strValue8 = cell(kColSmsLag);
        dlg.m_strValue10 = cell(kColAlarmSmsStep);
        dlg.m_bCheck1 = box(kColUrgent);
        dlg.m_bCheck2 = box(kColSound);
        dlg.m_bCheck3 = box(kColEnable);
        dlg.m_bCheck4 = box(kColSms);
        dlg.m_bCheck5 = box(kColInterlock);
        // The output cells become the lists' indexes; they go back into the table as plain
        // numbers.
        dlg.m_nCombo3 = kit::cellNumber(cell(kColAlarmOutput));
        dlg.m_nCombo1 = kit::cellNumber(cell(kColHighOutput));
        dlg.m_nCombo2 = kit::cellNumber(cell(kColLowOutput));
        // Cancel leaves both the table and the device untouched.
        if (dlg.DoModal() != IDOK)
            return;
        for (int i = 0; i < 6; ++i)
            m_listSensors->SetItemText(r, kColHigh + i, dlg.m_strValue[i]);
        m_listSensors->SetItemText(r, kColDelay, dlg.m_strValue7);
        m_listSensors->SetItemText(r, kColSmsLag, dlg.m_strValue8);
        m_listSensors->SetItemText(r, kColAlarmSmsStep, dlg.m_strValue10);
        m_listSensors->SetItemText(r, kColAlarmOutput, QString::number(dlg.m_nCombo3));
        m_listSensors->SetItemText(r, kColHighOutput, QString::number(dlg.m_nCombo1));
        m_listSensors->SetItemText(r, kColLowOutput, QString::number(dlg.m_nCombo2));
        m_listSensors->SetItemText(r, kColUrgent, kit::flag(dlg.m_bCheck1 == 1));
        m_listSensors->SetItemText(r, kColSound, kit::flag(dlg.m_bCheck2 == 1));
        m_listSensors->SetItemText(r, kColEnable, kit::flag(dlg.m_bCheck3 == 1));
        m_listSensors->SetItemText(r, kColSms, kit::flag(dlg.m_bCheck4 == 1));
        m_listSensors->SetItemText(r, kColInterlock, kit::flag(dlg.m_bCheck5 == 1));
        // The edited row is sent to the device at once. After the send, WriteSensorRow reloads the
        // page, replacing the table with the device's answer.
        WriteSensorRow(0, nullptr, r);
    });
}

void CExtSensorPage::WriteSensorRow(int toFile, CStdioFile* file, int row)
{
    // When the block does not open, nothing is sent and no reload follows.
    kit::SettingBlock block(m_sender, toFile, file);
    if (!block)
        return;
    const auto cell = [&](int column) { return m_listSensors->GetItemText(row, column); };
    // Every flag cell except the SMS cell is read through kit::isOn.
    const auto on = [&](int column) { return kit::isOn(cell(column)) ? 1 : 0; };
    const SensorRowCommands& c = m_commands;
    // Nineteen lines follow, in the order of SensorRowCommands.
    block.Line(wire::format(c.high, row, kit::leadingInt(cell(kColHigh))));
    block.Line(wire::format(c.low, row, kit::leadingInt(cell(kColLow))));
    block.Line(wire::format(c.calibration, row, kit::leadingInt(cell(kColCalibration))));
    // The calibration cell goes out twice: once as its leading integer and once as a decimal read
    // from the same text.
    block.Line(wire::format(c.calibrationDecimal, row, kit::leadingDouble(wire::typed(cell(kColCalibration)))));
    block.Line(wire::format(c.hysteresis, row, kit::leadingInt(cell(kColHysteresis))));
    // These cells are sent as their text, unparsed.
    block.Line(wire::format(c.messageGap, row, cell(kColMessageGap)));
    block.Line(wire::format(c.repeat, row, cell(kColRepeat)));
    block.Line(wire::format(c.delay, row, cell(kColDelay)));
    block.Line(wire::format(c.urgent, row, on(kColUrgent)));
    block.Line(wire::format(c.sound, row, on(kColSound)));
    block.Line(wire::format(c.enable, row, on(kColEnable)));
    // Only "X" is off: an empty cell sends on.
    block.Line(cell(kColSms) == QLatin1String("X") ? wire::format(c.smsOff, row) : wire::format(c.smsOn, row));
    block.Line(wire::format(c.interlock, row, on(kColInterlock)));
    block.Line(wire::format(c.alarmOutput, row, cell(kColAlarmOutput)));
    block.Line(wire::format(c.highOutput, row, cell(kColHighOutput)));
    block.Line(wire::format(c.lowOutput, row, cell(kColLowOutput)));
    block.Line(wire::format(c.smsLag, row, cell(kColSmsLag)));
    block.Line(wire::format(c.alarmSmsStep, row, cell(kColAlarmSmsStep)));
    block.Commit();
    // Only a device send reloads; writing to a file leaves the table as it is.
    if (!toFile)
        Reload();
}
