/*
 * Turns event numbers and action numbers into combo items that read "NN: name", each name taken
 * from a language file opened through CIniFile. Event names come from keys built from the number,
 * and action names come from the key table indexed by action number. An item's position in the
 * combo therefore matches its number only while the combo does not sort. The event filler appends
 * to the combo and the action filler replaces its contents.
 */
#include "ui/NameLists.h"

#include <QComboBox>

// Entry n is the key of action n in section "TIMERACTS". The array's size is fixed by
// kActionCount, so a new action needs both a key here, at its number's position, and a larger
// count.
const std::array<const char*, kActionCount> kActionKeys = {
    "NONE", "DISARM", "ARM", "DRV_OC0", "DRV_OC1", "DRV_OC2", "DRV_OC3", "OFF_OC0", "OFF_OC1", "OFF_OC2", // 0-9
    "OFF_OC3", "PULSE_OC0", "PULSE_OC1", "PULSE_OC2", "PULSE_OC3", "SHOOT", "DAILY", "COM_DUMP", "UPLOAD_SMS",
    "SHELLCMD0", // 10-19
    "SHELLCMD1", "SHELLCMD2", "SHELLCMD3", "SHELLCMD4", "SHELLCMD5", "SHELLCMD6", "UPLOAD_GPRS", "BUZZER",
    "SIREN_ALARM", "CLOCKER", // 20-29
    "BUZON", "BUZOFF", "M2M_DIS", "M2M_DOS", "M2M_ADS", "M2M_REG", "M2M_GRY", "M2M_SAVE_RCD", "M2M_DCOUNT_UPLOAD",
    "M2M_DCOUNT_RESET", // 30-39
    "M2M_UPLOAD_GPS", "M2M_UPLOAD_RCD", "M2M_DINCT_SMS", "M2M_ETEMP_DUMP", "M2M_ETEMP_DUMPLOG", "M2M_DINCT_SAVEDAILY",
    "M2M_DINCT_SENDDAILY", "M2M_SMS_ADS", "M2M_SMS_ETEMP", "M2M_SMS_MBUS", // 40-49
    "M2M_UPLOAD_AINLOG", "M2M_UPLOAD_PC", "DRV_OC4", "DRV_OC5", "DRV_OC6", "DRV_OC7", "OFF_OC4", "OFF_OC5", "OFF_OC6",
    "OFF_OC7", // 50-59
    "PULSE_OC4", "PULSE_OC5", "PULSE_OC6", "PULSE_OC7", "M2M_EHUMI", "M2M_EHUMILOG", "M2M_EHUMISMS", "M2M_ITEMP",
    "M2M_IHUMI", "M2M_ITEMP_HUMI_SMS", // 60-69
    "M2M_GPRS_PAUSE", "M2M_GPRS_CONTINUE", "M2M_SSMS0", "M2M_SSMS1", "M2M_SSMS2", "M2M_SSMS3", "M2M_SSMS4", "M2M_SSMS5",
    "M2M_SSMS6", "M2M_SSMS7", // 70-79
    "M2M_SSMS8", "M2M_SSMS9", "M2M_SSMS10", "M2M_SSMS11", "M2M_SSMS12", "M2M_SSMS13", "M2M_SSMS14", "M2M_SSMS15",
    "M2M_SSMS16", "M2M_SSMS17", // 80-89
    "M2M_SSMS18", "M2M_SSMS19", "M2M_SSMS20", "M2M_SSMS21", "M2M_SSMS22", "M2M_SSMS23", "M2M_SSMS24", "M2M_SSMS25",
    "M2M_SSMS26", "M2M_SSMS27", // 90-99
    "M2M_SSMS28", "M2M_SSMS29", "RST_MODEM", "SHELLCMD7", "SHELLCMD8", "SHELLCMD9", "SHELLCMD10", "SHELLCMD11",
    "SHELLCMD12", "SHELLCMD13", // 100-109
    "SHELLCMD14", "SHELLCMD15", // 110-111
};

namespace
{

// The number, zero-padded to at least two digits, then a colon and a blank.
QString numberPrefix(int n)
{
    // Width 2 with a '0' fill pads only short numbers: 5 gives "05: ", 86 gives "86: " and 100
    // gives "100: ".
    return QStringLiteral("%1: ").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

void FillEventCombo(QComboBox* combo, const QString& languageFile)
{
    if (!combo)
        return;
    CIniFile ini;
    ini.SetFileName(languageFile);
    // Keys are built from the number itself, so event 12 reads key "SYS_EVENT12" of section
    // "PageEvents" and becomes "12: " followed by its name.
    for (int n = 0; n < kEventCount; ++n)
        combo->addItem(
            numberPrefix(n) + ini.GetString(QStringLiteral("SYS_EVENT%1").arg(n), QStringLiteral("PageEvents")));
}

void FillActionCombo(QComboBox* combo, const QString& languageFile)
{
    if (!combo)
        return;
    CIniFile ini;
    ini.SetFileName(languageFile);
    // The combo is cleared first, unlike the event list, so filling it again does not double the
    // 112 items.
    combo->clear();
    for (int n = 0; n < kActionCount; ++n)
        combo->addItem(
            numberPrefix(n) + ini.GetString(QString::fromLatin1(kActionKeys[n]), QStringLiteral("TIMERACTS")));
}
