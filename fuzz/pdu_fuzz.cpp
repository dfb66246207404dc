// Feeds arbitrary text to the PDU decoders: any input gives a result or a refusal, and
// nothing reads outside the text.
#include "link/SmsPdu.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray pdu(reinterpret_cast<const char*>(data), qsizetype(size));
    // Each input is decoded twice, with and without skipSmsc.
    for (bool skipSmsc : { false, true }) {
        SmsPduSwitches switches;
        switches.skipSmsc = skipSmsc;
        QByteArray unused, number, text, time;
        int kind = -1;
        const bool ok = _7BitCode(switches).DecodeDeliverPdu(pdu, unused, number, text, time, kind);
        // kind starts at -1, so a failure that never sets it passes. A success must set kind to at
        // least 1, and kind may never exceed the text length.
        if (!unused.isEmpty() || (ok && kind < 1) || kind > pdu.size())
            std::abort();
    }

    QByteArray digits, text;
    // The first byte picks the field start, from 0 to 63.
    const int position = size ? data[0] % 64 : 0;
    if (_7BitCode::ReadAddressField(pdu, digits, text, position) && position + 4 + digits.size() >= pdu.size())
        std::abort();

    const int value = _7BitCode::ParseHexByte(pdu);
    // The accepted range is -1 to 4095 (255 * 16 + 15).
    if (value < -1 || value > 255 * 16 + 15)
        std::abort();

    QByteArray unpacked = pdu;
    _7BitCode::Unpack7Bit(unpacked);
    QByteArray stamp = pdu;
    _7BitCode::FormatScts(stamp);
    QByteArray swapped = pdu;
    // size % 2 gives 0 or 1 here, and size % 16 gives 0 to 15 below.
    _7BitCode::SwapSemiOctets(swapped, size % 2);
    QByteArray decoded = pdu;
    _7BitCode::DecodeUserData(decoded, size % 16);
    return 0;
}
