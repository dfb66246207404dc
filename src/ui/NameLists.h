// The device's event names (events 0 to 86) and the names of the actions its timers,
// interlock rules, variables and remote commands can trigger (actions 0 to 111), put
// into combo boxes as "NN: name" from the language file. Item i of a combo filled by
// these alone is number i, so the combos must not sort; a caller that puts items before
// the event list shifts the numbers by as many.
#pragma once

#include "link/IniFile.h"

#include <array>

class QComboBox;

constexpr int kEventCount = 87;
constexpr int kActionCount = 112;

// The language keys of section "TIMERACTS", by action number.
extern const std::array<const char*, kActionCount> kActionKeys;

// Appends the 87 event items (keys "SYS_EVENT0".."SYS_EVENT86" of section "PageEvents")
// after what the combo holds. A null combo is left alone.
void FillEventCombo(QComboBox* combo, const QString& languageFile = LanguageFilePath());

// Empties the combo and fills it with the 112 action items (section "TIMERACTS"). A
// null combo is left alone.
void FillActionCombo(QComboBox* combo, const QString& languageFile = LanguageFilePath());
