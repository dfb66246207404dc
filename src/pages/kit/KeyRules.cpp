#include "pages/kit/KeyRules.h"

#include "pages/kit/Readers.h"
#include "platform/Dialog.h"

#include <climits>

namespace kit
{

namespace
{

void act(CDialog& page, const KeyRule& rule, const LineView& line, const KeyHandler& handler)
{
    switch (rule.act) {
    case Act::Text:
        page.SetDlgItemText(rule.id, wire::decode(line.from(rule.at), rule.coding));
        break;
    case Act::CheckByte:
        page.CheckDlgButton(rule.id, line.isOne(rule.at) ? 1 : 0);
        break;
    case Act::Check:
        page.CheckDlgButton(rule.id, 1);
        break;
    case Act::Uncheck:
        page.CheckDlgButton(rule.id, 0);
        break;
    case Act::Select: {
        const qint64 index = qint64(leadingInt(line.from(rule.at))) + rule.delta;
        page.ComboSetCurSel(rule.id, index < 0 || index > INT_MAX ? -1 : int(index));
        break;
    }
    case Act::Call:
        if (handler)
            handler(rule, line);
        break;
    }
}

} // namespace

int applyKeyRules(
    CDialog& page, const LineView& line, std::span<const KeyRule> rules, Match match, const KeyHandler& handler)
{
    int acted = 0;
    for (const KeyRule& rule : rules) {
        if (!line.has(rule.key))
            continue;
        act(page, rule, line, handler);
        ++acted;
        if (match == Match::First)
            break;
    }
    return acted;
}

} // namespace kit
