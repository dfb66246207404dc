// Fuzzes the readers of device text: UCS-2 hex decoding and encoding, the field
// splitters, the hexadecimal readers and the index/value reader. Device lines can be
// short, empty or garbage; the only promise checked is "no crash, results within their
// bounds".
#include "link/TextCoding.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

qsizetype textLength(const QByteArray& text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text.size() : nul;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first bytes choose the field sizes, the rest is the device text.
    int sizes[11];
    for (int i = 0; i < 11; ++i)
        sizes[i] = size > static_cast<size_t>(i) ? data[i] % 70 : 32;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype length = textLength(text);

    QByteArray decoded = text;
    UcsHexToText(decoded);
    check(decoded.size() <= 2 * (length / 4)); // each unit at most one double-byte character

    for (int flag = 0; flag < 2; ++flag) {
        QByteArray hex = text;
        TextToUcsHex(hex, flag);
        check(hex.size() % 4 == 0 && hex.size() <= 4 * qMin<qsizetype>(length, 512));
        for (const char c : hex)
            check(isUpperHex(c));
        // What the encoder writes, the decoder reads back without loss of length bounds.
        QByteArray back = hex;
        UcsHexToText(back);
        check(back.size() <= hex.size() / 2);
    }

    QByteArray f[11];
    const auto fieldsFit = [&](int count) {
        for (int i = 0; i < count; ++i)
            check(f[i].size() <= qMax(0, sizes[i] - 1) && !f[i].contains('\0'));
    };
    SplitFields4(text, f[0], sizes[0], f[1], sizes[1], f[2], sizes[2], f[3], sizes[3]);
    fieldsFit(4);
    SplitFields5(text, f[0], sizes[0], f[1], sizes[1], f[2], sizes[2], f[3], sizes[3], f[4], sizes[4]);
    fieldsFit(5);
    SplitCommaFields5(text, f[0], sizes[0], f[1], sizes[1], f[2], sizes[2], f[3], sizes[3], f[4], sizes[4]);
    fieldsFit(5);
    SplitFields6(text, f[0], sizes[0], f[1], sizes[1], f[2], sizes[2], f[3], sizes[3], f[4], sizes[4], f[5], sizes[5]);
    fieldsFit(6);
    SplitFields7(text, f[0], sizes[0], f[1], sizes[1], f[2], sizes[2], f[3], sizes[3], f[4], sizes[4], f[5], sizes[5],
        f[6], sizes[6]);
    fieldsFit(7);
    SplitFields11(text, f[0], sizes[0], f[1], sizes[1], f[2], sizes[2], f[3], sizes[3], f[4], sizes[4], f[5], sizes[5],
        f[6], sizes[6], f[7], sizes[7], f[8], sizes[8], f[9], sizes[9], f[10], sizes[10]);
    fieldsFit(11);

    // The hex readers at every offset, so short tails are read too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QByteArrayView tail = QByteArrayView(text).sliced(i);
        (void)HexToByte(tail);
        (void)HexToWord(tail);
        (void)HexToDword(tail);
        (void)HexToMask(tail);
    }
    check(HexToWord(text.left(2)) <= 0xFF);

    int value = 0;
    const int index = ParseIndexValue(text, value);
    check(index >= 0);
    (void)IsAllDigits(text);
    (void)IsHexString(text, static_cast<unsigned>(text.size()) + (size % 5));
    (void)ByteToHex(static_cast<int>(size) * (size % 2 ? -1 : 1));
    return 0;
}
