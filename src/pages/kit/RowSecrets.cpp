/*
 * Keeps each row's secret in a slot outside the list and stores that slot's address as the row's
 * item data. The cell can then show a mask while storedSecret returns the real value.
 */
#include "pages/kit/RowSecrets.h"

#include "pages/kit/Cells.h"
#include "ui/ListCtrl.h"

namespace kit
{

void keepSecrets(CListCtrl& list, std::span<QString> secrets)
{
    for (std::size_t r = 0; r < secrets.size(); ++r) {
        secrets[r].clear();
        // Addresses are stored, so the span's storage must stay put while the list reads them.
        list.SetItemData(int(r), reinterpret_cast<quintptr>(&secrets[r]));
    }
}

void showSecret(CListCtrl& list, int row, int column, QString& slot, const QString& secret, const char* mask)
{
    if (row < 0 || row >= list.GetItemCount())
        return;
    slot = secret;
    setCell(list, row, column, secret.isEmpty() ? QString() : QString::fromLatin1(mask));
}

QString storedSecret(const CListCtrl& list, int row)
{
    // Null item data, for a row never given a slot, reads as an empty string.
    const auto* secret = reinterpret_cast<const QString*>(list.GetItemData(row));
    return secret ? *secret : QString();
}

} // namespace kit
