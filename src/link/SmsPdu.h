#pragma once
// SMS protocol data units as hexadecimal text: SMS-SUBMIT builders, SMS-DELIVER and
// status-report decoding, 7-bit packing, semi-octet addresses and the Smart Messaging
// user-data builders. Every text is upper-case hex, two digits per octet, except the
// decoded message texts (GBK bytes).

#include <QByteArray>
#include <QByteArrayView>

// The five settings that steer the coder; all off unless the settings store says so.
struct SmsPduSwitches {
    bool forceNoSc = false; // no service-centre octet in built PDUs ("FORCENOSC")
    bool rsr = false; // status report requested ("RSR")
    bool rrp = false; // reply path ("RRP")
    bool longValid = false; // validity "AA" for 8-bit PDUs ("LONGVALID")
    bool skipSmsc = false; // decoded PDUs carry no service-centre field ("SKIPSMSC")

    static SmsPduSwitches FromSettings();
};

class _7BitCode
{
public:
    // Reads the switches from the settings store once.
    _7BitCode();
    explicit _7BitCode(const SmsPduSwitches& switches);

    // Both return the TPDU length in octets: the whole PDU less its service-centre octet.
    int EncodeSubmitPdu(
        const QByteArray& number, const QByteArray& userData, QByteArray& pdu, int flash, int sevenBit) const;
    int EncodeSubmitPdu8Bit(const QByteArray& number, const QByteArray& userData, QByteArray& pdu) const;

    // SMS-DELIVER (kind: offset of the user data length) or status report (kind 1).
    // A PDU that is short, of odd length or holds anything but upper-case hex digits
    // gives false with every output empty.
    bool DecodeDeliverPdu(const QByteArray& pdu, QByteArray& unused, QByteArray& number, QByteArray& text,
        QByteArray& time, int& kind) const;

    static void EncodeAddress(QByteArray& number);
    static void SwapSemiOctets(QByteArray& text, int skip);
    static int Pack7Bit(QByteArray& text);
    static void Unpack7Bit(QByteArray& text);
    static void DecodeUserData(QByteArray& text, int coding);
    // False, and the text unchanged, when it holds fewer than 12 digits.
    static bool FormatScts(QByteArray& text);
    static bool ReadAddressField(const QByteArray& pdu, QByteArray& digits, QByteArray& text, int position);
    static int ParseHexByte(QByteArrayView text);
    static unsigned char HexDigitValue(char c);

    // Builders of user data with a header; a bitmap shorter than the builder's count
    // (126 bytes, 252 for the three-part picture) gives an empty text.
    static void BuildCallerIconMessage(QByteArray& userData, QByteArrayView bitmap);
    static void BuildOperatorLogoParts(
        QByteArray& part, QByteArrayView bitmap, int partNumber, const QByteArray& field1, const QByteArray& field2);
    static void BuildPictureMessageParts(
        QByteArray& part, const QByteArray& text, QByteArrayView bitmap, int partNumber);
    static void BuildPictureMessageParts2(
        QByteArray& part, const QByteArray& text, QByteArrayView bitmap, int partNumber);

private:
    SmsPduSwitches m_switches;
};
