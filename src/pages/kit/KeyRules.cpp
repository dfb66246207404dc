#include "pages/kit/KeyRules.h"

#include "pages/kit/Readers.h"
#include "platform/Dialog.h"

#include <climits>

namespace kit
{

namespace
{

// Where the key occurs followed by digit; false when it never does.
bool hasKeyThen(const LineView& line, const char* key, char digit)
{
    if (!line.has(key))
        return false;
    const QByteArrayView k(key);
    const QByteArrayView text = line.text();
    for (qsizetype i = text.indexOf(k); i >= 0; i = text.indexOf(k, i + 1)) {
        if (line.at(i + k.size()) == digit)
            return true;
    }
    return false;
}

// For a flag rule: 0 clear, 1 tick, -1 the rule does not match.
int flagState(const KeyRule& rule, const LineView& line)
{
    const char first = rule.act == Act::Flag ? '0' : '1';
    const char second = rule.act == Act::Flag ? '1' : '0';
    if (hasKeyThen(line, rule.key, first))
        return first - '0';
    if (hasKeyThen(line, rule.key, second))
        return second - '0';
    return -1;
}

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
    case Act::Flag:
    case Act::FlagOnFirst:
        page.CheckDlgButton(rule.id, flagState(rule, line));
        break;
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
        if (rule.act == Act::Flag || rule.act == Act::FlagOnFirst ? flagState(rule, line) < 0 : !line.has(rule.key))
            continue;
        act(page, rule, line, handler);
        ++acted;
        if (match == Match::First)
            break;
    }
    return acted;
}

} // namespace kit
