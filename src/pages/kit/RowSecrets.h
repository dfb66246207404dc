// A column that shows a mask where the device reported a secret (a password, a network
// key): the secret itself stays with its row, as the device last reported it, and the
// row's item data points at it, so the row editor and the script take it whole.
//
//     kit::keepSecrets(*m_list, m_keys);                                  // OnInitDialog
//     kit::showSecret(*m_list, row, kColKey, m_keys[row], key, kMask);    // an answer
//     kit::storedSecret(*m_list, row)                                     // editor, script
#pragma once

#include <QString>
#include <array>
#include <span>

class CListCtrl;

namespace kit
{

// Every row's item data points at its slot, and each slot is emptied.
void keepSecrets(CListCtrl& list, std::span<QString> secrets);

// The secret into its row's slot; the cell shows mask, or nothing for an empty secret.
// A row outside the list changes nothing.
void showSecret(CListCtrl& list, int row, int column, QString& slot, const QString& secret, const char* mask);

// The secret a row's item data points at; empty for a row without one.
QString storedSecret(const CListCtrl& list, int row);

} // namespace kit
