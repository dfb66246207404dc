/*
 * Turns a checked format literal and its arguments into the bytes sent to the device, and codes
 * texts between QString and the device's GBK or UCS-2 hex. formatArgs walks the literal once,
 * reads each conversion's flags, width and precision into a Spec, and hands the next Arg to the
 * integer, real, text or character writer. Each writer ends in emitField, which places the sign,
 * prefix and padding. encode, decode and typed wrap the gbk conversions and use UCS-2 hex for Ucs,
 * and for Name while g_bUcsCharset is set.
 */
#include "pages/kit/Wire.h"

#include "link/Gbk.h"
#include "link/TextCoding.h"

#include <algorithm>
#include <charconv>

namespace wire
{

namespace detail
{

// The GBK bytes are kept inside the Arg, so text() views memory that lives as long as the Arg
// itself.
Arg::Arg(const QString& text)
    : m_kind(Kind::Text)
    , m_owned(gbk::fromUnicode(text))
    , m_owns(true)
{
}

namespace
{

// Widths and precisions beyond any a command uses are cut here.
constexpr int kMaxField = 1024;

// One parsed conversion: its flags, its width (0: none), its precision (-1: none) and its letter.
struct Spec {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    int width = 0;
    int precision = -1;
    char conversion = 'd';
};

void pad(QByteArray& out, qsizetype count, char c)
{
    if (count > 0)
        out.append(QByteArray(count, c));
}

// Puts body into out within the field: sign and prefix first, then zeros (when the
// field is zero-padded) or blanks on the side the flags say.
void emitField(QByteArray& out, const Spec& spec, QByteArrayView prefix, QByteArrayView body, bool zeroPadAllowed)
{
    // Example: "%05d" of -42 has prefix "-", body "42", length 3 and fill 2, which gives "-0042".
    // "%-5d" of 42 gives "42" followed by three blanks.
    const qsizetype length = prefix.size() + body.size();
    const qsizetype fill = spec.width > length ? spec.width - length : 0;
    if (spec.left) {
        out.append(prefix);
        out.append(body);
        pad(out, fill, ' ');
    } else if (spec.zero && zeroPadAllowed) {
        out.append(prefix);
        pad(out, fill, '0');
        out.append(body);
    } else {
        pad(out, fill, ' ');
        out.append(prefix);
        out.append(body);
    }
}

void formatInt(QByteArray& out, const Spec& spec, const Arg& arg)
{
    const char c = spec.conversion;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (c == 'd' || c == 'i') {
        std::int64_t v = arg.m_int;
        // An argument of 4 bytes or less is read again as 32-bit signed, so %d of an unsigned
        // 4294967295 prints -1.
        if (!arg.m_wide)
            v = static_cast<std::int32_t>(v);
        negative = v < 0;
        // Negating in unsigned arithmetic gives the magnitude even of the most negative 64-bit
        // value, whose signed negation would overflow.
        magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    } else {
        // The unsigned conversions see the argument's own bits, as printf does.
        magnitude = arg.m_wide ? static_cast<std::uint64_t>(arg.m_int)
                               : static_cast<std::uint32_t>(static_cast<std::uint64_t>(arg.m_int));
    }
    // Only x, X and o change the base. By this point, %u of an int -1 has already become
    // 4294967295.
    const int base = (c == 'x' || c == 'X') ? 16 : c == 'o' ? 8 : 10;
    char digits[72];
    auto end = std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr;
    QByteArray body(digits, end - digits);
    if (c == 'X')
        body = body.toUpper();
    // A precision is a minimum digit count: "%2.2d" of 5 is "05", and a precision of 0 on zero
    // prints no digits at all.
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            body.clear();
        if (body.size() < spec.precision)
            body.prepend(QByteArray(spec.precision - body.size(), '0'));
    }
    QByteArray prefix;
    if (c == 'd' || c == 'i') {
        if (negative)
            prefix = "-";
        else if (spec.plus)
            prefix = "+";
        else if (spec.space)
            prefix = " ";
    } else if (spec.alt && magnitude != 0) {
        // The # flag adds 0x or 0X, or a leading 0 for octal when the digits do not already start
        // with one. Zero itself gets no prefix.
        if (c == 'x')
            prefix = "0x";
        else if (c == 'X')
            prefix = "0X";
        else if (c == 'o' && !body.startsWith('0'))
            body.prepend('0');
    }
    // Giving a precision turns off zero padding of the width.
    emitField(out, spec, prefix, body, spec.precision < 0);
}

void formatReal(QByteArray& out, const Spec& spec, double value)
{
    const char c = spec.conversion;
    // With no precision, six digits are written, so "%f" of 2.5 is "2.500000".
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::chars_format format = std::chars_format::fixed;
    if (c == 'e' || c == 'E')
        format = std::chars_format::scientific;
    else if (c == 'g' || c == 'G')
        format = std::chars_format::general;
    char digits[kMaxField + 400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, format, precision);
    QByteArray body = result.ec == std::errc() ? QByteArray(digits, result.ptr - digits) : QByteArray("inf");
    if (c == 'E' || c == 'G' || c == 'F')
        body = body.toUpper();
    QByteArray prefix;
    // The sign is split from the digits so that zero padding can go between them: "%08.2f" of -1.5
    // is "-0001.50".
    if (body.startsWith('-')) {
        prefix = "-";
        body.remove(0, 1);
    } else if (spec.plus) {
        prefix = "+";
    } else if (spec.space) {
        prefix = " ";
    }
    // Only a body that starts with a digit may be zero-padded; any other body is padded with
    // blanks.
    const bool finite = !body.isEmpty() && body[0] >= '0' && body[0] <= '9';
    emitField(out, spec, prefix, body, finite);
}

void formatText(QByteArray& out, const Spec& spec, const Arg& arg)
{
    QByteArray body;
    const QByteArrayView text = arg.text();
    if (arg.m_raw) {
        body = text.toByteArray();
    } else {
        body.reserve(text.size());
        for (const char b : text) {
            // Unless the value is Raw, CR, LF and NUL are dropped before the precision applies:
            // "%.3s" of "ab\ncd" is "abc".
            if (b != '\r' && b != '\n' && b != '\0')
                body.append(b);
        }
    }
    if (spec.precision >= 0 && body.size() > spec.precision)
        body.truncate(spec.precision);
    emitField(out, spec, {}, body, false);
}

} // namespace

QByteArray formatArgs(std::string_view literal, std::span<const Arg> args)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(literal.size()) + 16);
    std::size_t next = 0;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '%') {
            out.append(literal[i]);
            continue;
        }
        // A lone % at the end of the literal is dropped.
        if (++i >= literal.size())
            break;
        if (literal[i] == '%') {
            out.append('%');
            continue;
        }
        Spec spec;
        // Flags come first, in any order, and may repeat.
        for (; i < literal.size(); ++i) {
            const char f = literal[i];
            if (f == '-')
                spec.left = true;
            else if (f == '0')
                spec.zero = true;
            else if (f == '+')
                spec.plus = true;
            else if (f == ' ')
                spec.space = true;
            else if (f == '#')
                spec.alt = true;
            else
                break;
        }
        while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
            spec.width = std::min(spec.width * 10 + (literal[i++] - '0'), kMaxField);
        if (i < literal.size() && literal[i] == '.') {
            spec.precision = 0;
            ++i;
            while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
                spec.precision = std::min(spec.precision * 10 + (literal[i++] - '0'), kMaxField);
        }
        // Length letters are skipped here; m_wide in the Arg decides whether 32 or 64 bits are
        // read.
        while (i < literal.size() && (literal[i] == 'l' || literal[i] == 'h'))
            ++i;
        if (i >= literal.size() || next >= args.size())
            break; // the literal was checked when the page was built
        spec.conversion = literal[i];
        const Arg& arg = args[next++];
        switch (spec.conversion) {
        case 'c': {
            // %c writes the low byte of the integer.
            const char byte = static_cast<char>(arg.m_int);
            emitField(out, spec, {}, QByteArrayView(&byte, 1), false);
            break;
        }
        case 's':
            formatText(out, spec, arg);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            formatReal(out, spec, arg.m_real);
            break;
        // d, i, u, x, X, o and any other letter all go to formatInt.
        default:
            formatInt(out, spec, arg);
            break;
        }
    }
    return out;
}

} // namespace detail

QByteArray encode(const QString& text, Coding coding)
{
    QByteArray bytes = gbk::fromUnicode(text);
    // Name becomes UCS-2 hex only while g_bUcsCharset is set; Plain always stays GBK.
    if (coding == Coding::Ucs || (coding == Coding::Name && g_bUcsCharset))
        TextToUcsHex(bytes, 0);
    return bytes;
}

QString decode(QByteArrayView value, Coding coding)
{
    // Decoding mirrors encode: the same two cases are read as UCS-2 hex, and every other case as
    // GBK.
    if (coding == Coding::Ucs || (coding == Coding::Name && g_bUcsCharset)) {
        QByteArray bytes = value.toByteArray();
        UcsHexToText(bytes);
        return gbk::toUnicode(bytes);
    }
    return gbk::toUnicode(value);
}

QByteArray typed(const QString& text)
{
    QByteArray bytes = gbk::fromUnicode(text);
    // These are the bytes formatText removes from a plain %s value, so a caller can see in advance
    // what that value will send.
    bytes.removeIf([](char b) { return b == '\r' || b == '\n' || b == '\0'; });
    return bytes;
}

} // namespace wire
