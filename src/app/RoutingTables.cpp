/*
 * Routes one received line to page setters and page controls in two passes over fixed tables.
 * RouteLine first runs every matching row of block R, in block order, and then at most one row of
 * chain C: the lowest-numbered one that matches. Each table is indexed once by the first two bytes
 * of its keys, so a line tests only the rows whose key prefixes it holds, and Matches then
 * confirms a whole key. The targets of a matched row act in order through act, which skips any
 * page the PageSet lacks.
 */
#include "app/RoutingTables.h"

#include "link/Gbk.h"
#include "link/KeyIndex.h"
#include "platform/Dialog.h"

#include <bit>
#include <cstdint>
#include <span>

namespace routing
{

using enum PageId;
using enum RouteRow;
using enum Action;

// clang-format off
const std::array<Row, 7> kBlockR = {{
    { R1, { "$M2M_", "$NTP_" }, 0, Index::None, { { { GPRS, Route }, { Http, Route } } } },
    { R2, { "$M2MD_" }, 0, Index::None, { { { GPRS, Route } } } },
    { R3, { "$ISNAME", "$ISLCDNAME", "$ISRSMSEN" }, 0, Index::None, { { { ISensorName, Route } } } },
    { R4, { "$M2M_HTTP_" }, 0, Index::None, { { { Http, Route } } } },
    { R5, { "$PRIODINSMS" }, 11, Index::None, { { { Priotab, Route } } } },
    { R6, { "$PRIODINRING" }, 12, Index::None, { { { Priotab, Route } } } },
    // Otherwise, a line holding "$WIFI_" or "$M2M_" goes to the page's ParseLine (kR7Otherwise).
    { R7, { "$WIFI_AP" }, 8, Index::None, { { { Wfi, Route } } } },
}};

// Kept outside kBlockR so that BlockRowsFor tries it only in R7's slot, and only when R7 itself
// fails; an "$M2M_X" line thus acts through R1 and through this row.
const Row kR7Otherwise = { R7, { "$WIFI_", "$M2M_" }, 0, Index::None, { { { Wfi, Parse } } } };

// Row order decides which row wins. "$EXTHUMIFLAGS" comes before "$EXTHUMI", which it contains, so
// a flags line is not taken by the shorter key. Most offsets equal the key's length, so Route and
// Text get the bytes after the key; an offset of 0 hands over the whole line.
const std::array<Row, 78> kChainC = {{
    { C1, { "$MWIFI_AP_" }, 10, Index::None, { { { WifiAp, Route } } } },
    { C2, { "$M2M_" }, 0, Index::None, { { { Http, Route } } } },
    { C3, { "$DINAS" }, 6, Index::None, { { { DinParams, Route } } } },
    { C4, { "$DINLS" }, 6, Index::None, { { { DinParams, Route } } } },
    { C5, { "$DINDLY" }, 7, Index::None, { { { DinParams, Route } } } },
    { C6, { "$DINSMS_MEMO" }, 13, Index::None, { { { DinAlarm, Check, 1312 } } } },
    { C7, { "$BUZ" }, 0, Index::None, { { { Buzzer, Route } } } },
    { C8, { "$IBUZ" }, 0, Index::None, { { { Buzzer, Route } } } },
    { C9, { "$DINAME" }, 7, Index::None, { { { DinName, Route }, { DinSetup, Route } } } },
    { C10, { "$DONAME" }, 7, Index::None, { { { DoutName, Route }, { DinSetup, Route } } } },
    { C11, { "$DOUTTIMER" }, 10, Index::None, { { { DinSetup, Route } } } },
    { C12, { "$DINCTPPSRTO " }, 13, Index::None, { { { DinCt, Text, 1590 } } } },
    { C13, { "$DINCTTOLRTO " }, 13, Index::None, { { { DinCt, Text, 1592 } } } },
    { C14, { "$DINCTSMSTO " }, 12, Index::None, { { { DinCt, Text, 1593 } } } },
    { C15, { "$DINCTVALV" }, 10, Index::None, { { { DinCt, Route } } } },
    { C16, { "$DINCTMAXV" }, 10, Index::None, { { { DinCt, Route } } } },
    { C17, { "$DINCTTRST" }, 10, Index::None, { { { DinCt, Route } } } },
    { C18, { "$DINCTUNITS" }, 11, Index::None, { { { DinCt, Route } } } },
    { C19, { "$DINCTIOOC" }, 10, Index::None, { { { DinCt, Route } } } },
    { C20, { "$DINCTUNTV" }, 10, Index::None, { { { DinCt, Route } } } },
    { C21, { "$DINCTPPSHI" }, 11, Index::None, { { { DinCt, Route } } } },
    { C22, { "$DINCTPPSLO" }, 11, Index::None, { { { DinCt, Route } } } },
    { C23, { "$DINCTADJV" }, 10, Index::None, { { { DinCt, Route } } } },
    { C24, { "$DINCTPPSLAGT" }, 13, Index::None, { { { DinCt, Route } } } },
    { C25, { "$DINCST " }, 8, Index::None, { { { DinCt, Text, 1454 } } } },
    { C26, { "$DINCLOG " }, 9, Index::None, { { { DinCt, Check, 1614 } } } },
    { C27, { "$SSOS_" }, 0, Index::None, { { { Sos, Route } } } },
    { C28, { "$SOS" }, 6, Index::DigitAt4, { { { Sos, Route } } } },
    { C29, { "$CS" }, 5, Index::DigitAt3, { { { Server, Route } } } },
    { C30, { "$IMEI" }, 7, Index::None, { { { Server, Text, 1699 } } } },
    { C31, { "IMEI: " }, 7, Index::None, { { { Server, Text, 1699 } } } },
    { C32, { "$PRIOSRABI" }, 10, Index::None, { { { Server, Route } } } },
    { C33, { "$CSNAME" }, 9, Index::Byte7, { { { Server, Route } } } },
    { C34, { "$SYSPWDBIND 1" }, 0, Index::None, { { { Server, CheckOn, 1789 } } } },
    { C35, { "$SYSPWDBIND 0" }, 0, Index::None, { { { Server, CheckOff, 1789 } } } },
    { C36, { "$EM" }, 5, Index::DigitAt3, { { { Email, Route } } } },
    { C37, { "$ITP" }, 4, Index::None, { { { GPIO, Route }, { DinSetup, Route } } } },
    { C38, { "$OTP" }, 4, Index::None, { { { GPIO, Route }, { DinSetup, Route } } } },
    { C39, { "*IO" }, 3, Index::None, { { { GPIO, Route }, { DinSetup, Route } } } },
    { C40, { "$IOOR " }, 6, Index::None, { { { GPIO, Check, 1226 }, { DinSetup, Check, 1226 } } } },
    { C41, { "$DINURG" }, 7, Index::None, { { { GPIO, Route }, { DinSetup, Route } } } },
    { C42, { "$DINSND" }, 7, Index::None, { { { GPIO, Route }, { DinSetup, Route } } } },
    { C43, { "$DINCNT" }, 7, Index::None, { { { GPIO, Route }, { DinSetup, Route } } } },
    { C44, { "$L1DEF 0" }, 0, Index::None, { { { GPIO, CheckOff, 1103 }, { DinSetup, CheckOff, 1768 } } } },
    { C45, { "$L1DEF 1" }, 0, Index::None, { { { GPIO, CheckOn, 1103 }, { DinSetup, CheckOn, 1768 } } } },
    { C46, { "$IOHT " }, 6, Index::None, { { { GPIO, Text, 1317 }, { DinSetup, Text, 1770 } } } },
    { C47, { "$DINPOWEN" }, 10, Index::None, { { { DinSetup, Check, 1771 } } } },
    { C48, { "$DINCTA " }, 8, Index::None, { { { GPIO, Check, 1104 }, { DinCt, Check, 1104 } } } },
    { C49, { "$DINDUT " }, 8, Index::None, { { { GPIO, Text, 1562 }, { DinCt, Text, 1562 } } } },
    { C50, { "$DINCUT " }, 8, Index::None, { { { GPIO, Text, 1562 }, { DinCt, Text, 1562 } } } },
    { C51, { "$COUNTER_" }, 9, Index::None, { { { Counter, Route } } } },
    { C52, { "$SMS" }, 4, Index::None, { { { DinAlarm, Route }, { ADSms, Route }, { AllSms, Route } } } },
    { C53, { "$SYSCHAR" }, 8, Index::None, { { { AllSms, Route } } } },
    { C54, { "$TMP" }, 0, Index::None, { { { Temp, Route } } } },
    { C55, { "*TMP" }, 0, Index::None, { { { Temp, Route } } } },
    { C56, { "$HUM" }, 0, Index::None, { { { Humidity, Route } } } },
    { C57, { "*HUM" }, 0, Index::None, { { { Humidity, Route } } } },
    { C58, { "$EHUMI" }, 6, Index::None, { { { ExtHumi, Route } } } },
    { C59, { "$EXTHUMIFLAGS" }, 14, Index::None, { { { ExtHumi, Route } } } },
    { C60, { "$EXTHUMI" }, 8, Index::None, { { { ExtHumi, Route } } } },
    { C61, { "*EHUMIC" }, 7, Index::None, { { { ExtHumi, Route } } } },
    { C62, { "$OAS" }, 4, Index::None, { { { Cio, Route } } } },
    { C63, { "$IOOC" }, 6, Index::None, { { { Cio, Route } } } },
    { C64, { "$IOPO" }, 6, Index::None, { { { Cio, Text, 1316 } } } },
    { C65, { "$INTERLOCKDISARM" }, 17, Index::None, { { { Cio, Check, 1575 } } } },
    { C66, { "$INTERLOCKURG" }, 14, Index::None, { { { Cio, Check, 1576 } } } },
    { C67, { "$TIMER" }, 6, Index::None, { { { MTimer, Route } } } },
    { C68, { "$TSPAN" }, 6, Index::None, { { { MTimer, Route } } } },
    { C69, { "$TSSPAN" }, 7, Index::None, { { { MTimer, Route } } } },
    { C70, { "$TDATE" }, 6, Index::None, { { { WeekTimer, Route } } } },
    { C71, { "$TMONTH" }, 7, Index::None, { { { WeekTimer, Route } } } },
    { C72, { "$RF_" }, 0, Index::None, { { { RfZone, Route } } } },
    { C73, { "$RPLARM 0" }, 0, Index::None, { { { RfZone, CheckOff, 1497 } } } },
    { C74, { "$RPLARM 1" }, 0, Index::None, { { { RfZone, CheckOn, 1497 } } } },
    { C75, { "$ARMTIMERSMS 1" }, 0, Index::None, { { { RfZone, CheckOn, 1502 } } } },
    { C76, { "$ARMTIMERSMS 0" }, 0, Index::None, { { { RfZone, CheckOff, 1502 } } } },
    { C77, { "$PIRARMSMS 1" }, 0, Index::None, { { { RfZone, CheckOn, 1723 } } } },
    { C78, { "$PIRARMSMS 0" }, 0, Index::None, { { { RfZone, CheckOff, 1723 } } } },
}};
// clang-format on

bool Matches(const Row& row, const LineView& line, int& index)
{
    // Reset first, so a failed match or a row without an index leaves -1.
    index = -1;
    bool found = false;
    // Null entries pad rows that have fewer than three keys.
    for (const char* key : row.keys) {
        if (key && line.has(key)) {
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    switch (row.index) {
    case Index::None:
        return true;
    case Index::DigitAt3:
    case Index::DigitAt4: {
        // Without its row digit the key is another one ("$CSQLOW", "$SOSALARMSMS"),
        // and the chain goes on.
        const qsizetype at = row.index == Index::DigitAt3 ? 3 : 4;
        if (!line.isDigit(at))
            return false;
        // The digit is read at a fixed position from the line's start, not from where the key was
        // found; "$SOS2 ..." gives 2.
        index = line.at(at) - '0';
        return true;
    }
    case Index::Byte7:
        // Not checked: a byte below '0' gives a negative index, and any other byte gives whatever
        // its difference from '0' is.
        index = line.at(7) - '0';
        return true;
    }
    return true;
}

namespace
{

void act(const PageSet& pages, const Row& row, const LineView& line, int index)
{
    // The first None ends the list. The unnamed trailing slots of rows with fewer than three
    // targets are value-initialised to None.
    for (const Target& target : row.targets) {
        if (target.action == None)
            break;
        switch (target.action) {
        case Route:
            // An absent page is skipped without ending the loop, so the row's other targets still
            // act.
            if (PageHooks* hooks = pages.Hooks(target.page))
                hooks->OnRoute(row.row, line.from(row.offset), index);
            break;
        case Parse:
            if (PageHooks* hooks = pages.Hooks(target.page))
                hooks->ParseLine(line.text());
            break;
        case Check:
        case CheckOn:
        case CheckOff:
            if (CDialog* page = pages.Dialog(target.page)) {
                // Check reads one byte. For "$IOOR 1" the byte at offset 6 is '1', so box 1226 is
                // checked on both GPIO and DinSetup; any other byte unchecks it.
                const bool on = target.action == CheckOn || (target.action == Check && line.at(row.offset) == '1');
                page->CheckDlgButton(target.control, on ? 1 : 0);
            }
            break;
        case Text:
            if (CDialog* page = pages.Dialog(target.page))
                page->SetDlgItemText(target.control, gbk::toUnicode(line.from(row.offset)));
            break;
        case None:
            break;
        }
    }
}

} // namespace

namespace
{

// A table's rows, and extra after them if given, by the first two bytes of their keys
// (link/KeyIndex.h): a row may match where the line holds the first two bytes of any of
// its keys.
template<std::size_t N> KeyIndex indexRows(const std::array<Row, N>& table, const Row* extra = nullptr)
{
    // Gives one slot per row, plus one at position N for the extra row; a caller reads bit n of
    // the candidates as slot n.
    KeyIndex index(N + (extra ? 1 : 0));
    const auto add = [&index](std::size_t n, const Row& row) {
        for (const char* key : row.keys) {
            if (key)
                index.Add(n, key);
        }
    };
    for (std::size_t n = 0; n < N; ++n)
        add(n, table[n]);
    if (extra)
        add(N, *extra);
    return index;
}

// ChainRowFor reads candidates into two 64-bit words, so the chain may hold at most 128 rows.
static_assert(kChainC.size() <= 128);
// Block R and its otherwise row share one 64-bit word: bits 0 to 6 are the rows, and bit 7 is
// kR7Otherwise.
static_assert(kBlockR.size() < 64);

} // namespace

int BlockRowsFor(const LineView& line, std::array<Routed, 7>& out)
{
    // Block R's rows, then R7's otherwise row as the eighth.
    static const KeyIndex block = indexRows(kBlockR, &kR7Otherwise);
    std::uint64_t candidates = 0;
    block.Candidates(line, &candidates);
    const auto candidate = [candidates](std::size_t n) { return (candidates >> n) & 1u; };
    int count = 0;
    int index = -1;
    for (std::size_t n = 0; n < kBlockR.size(); ++n) {
        const Row& row = kBlockR[n];
        // Each row adds at most one entry, so out's seven slots are enough. When R7 fails, the
        // otherwise row is tried in R7's place, which keeps block order. "$WIFI_AP..." routes R7
        // with the text from byte 8, while "$WIFI_SSID..." goes whole to Wfi's ParseLine.
        if (candidate(n) && Matches(row, line, index))
            out[std::size_t(count++)] = { &row, index };
        else if (row.row == R7 && candidate(kBlockR.size()) && Matches(kR7Otherwise, line, index))
            out[std::size_t(count++)] = { &kR7Otherwise, index };
    }
    return count;
}

void RouteLine(const PageSet& pages, QByteArrayView text)
{
    const LineView line(text);
    std::array<Routed, 7> rows;
    // Block R acts before the chain. "$M2M_HTTP_..." reaches GPRS, Wfi and Http; Http gets OnRoute
    // three times, through rows R1, R4 and then C2.
    const int count = BlockRowsFor(line, rows);
    for (int n = 0; n < count; ++n)
        act(pages, *rows[std::size_t(n)].row, line, rows[std::size_t(n)].index);
    if (const Row* row = ChainRowFor(text)) {
        int index = -1;
        // ChainRowFor returns only the row, so Matches runs again here just to recompute the
        // index. With the same row and line it can't fail.
        Matches(*row, line, index);
        act(pages, *row, line, index);
    }
}

const Row* ChainRowFor(QByteArrayView text)
{
    static const KeyIndex chain = indexRows(kChainC);
    const LineView line(text);
    int index = -1;
    std::array<std::uint64_t, 2> rows;
    chain.Candidates(line, rows.data());
    for (std::size_t word = 0; word < rows.size(); ++word) {
        // Bits are taken lowest first, word 0 before word 1, so rows are tried in table order.
        // bits &= bits - 1 clears the bit just tried.
        for (std::uint64_t bits = rows[word]; bits; bits &= bits - 1) {
            // For "$CSNAME3 x" the candidates include C29 and C33. C29 fails because byte 3 is
            // 'N', so C33 is returned with index 3.
            const Row& row = kChainC[word * 64 + std::size_t(std::countr_zero(bits))];
            if (Matches(row, line, index))
                return &row;
        }
    }
    // No chain row matched, so RouteLine has acted through block R only.
    return nullptr;
}

} // namespace routing
