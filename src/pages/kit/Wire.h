// What goes on the wire. The page code keeps the command literals as the device tools
// write them ("%%CS%d%s\r": a doubled percent sign is one on the wire) and formats them
// here into bytes:
//
//     sender.SendLine(false, wire::format("%%P%2.2d%s\r", row, wire::name(text)), nullptr, 3000);
//
// - Only string literals are formats (a text from the device, the user, a file or the
//   language file can never be one), and the literal is checked against its arguments
//   when the page is compiled: a wrong count or kind does not build.
// - Numbers are written the same in every locale ("%.2f" of 2.5 is "2.50").
// - A %s value loses every CR, LF and NUL, so typed text can never end a command early
//   and start another; wire::Raw passes a value as it is, for the few commands that
//   carry line breaks on purpose. UCS-2 hex text holds none and is unaffected.
// - Texts are GBK bytes; a QString argument is coded to GBK.
//
// Conversions: %% %d %i %u %x %X %o %c %s %f %e %g, with the flags - 0 + blank #, a
// width and a precision (%2.2d, %8.8x, %.2f, %-10s); length letters (l, ll, h) are
// accepted and ignored.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace wire
{

// A %s value that keeps its line breaks.
struct Raw {
    QByteArray bytes;
};

namespace detail
{

enum class Kind : unsigned char { Int, Real, Text };

template<class T> consteval Kind kindOf()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return Kind::Int;
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
        return Kind::Int;
    else if constexpr (std::is_floating_point_v<U>)
        return Kind::Real;
    else
        return Kind::Text;
}

// True when the literal's conversions take exactly the given kinds, in order.
constexpr bool matches(std::string_view literal, const Kind* kinds, std::size_t count)
{
    std::size_t next = 0;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '%')
            continue;
        if (++i >= literal.size())
            return false;
        if (literal[i] == '%')
            continue;
        while (i < literal.size()
            && (literal[i] == '-' || literal[i] == '0' || literal[i] == '+' || literal[i] == ' ' || literal[i] == '#'))
            ++i;
        while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
            ++i;
        if (i < literal.size() && literal[i] == '.') {
            ++i;
            while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
                ++i;
        }
        while (i < literal.size() && (literal[i] == 'l' || literal[i] == 'h'))
            ++i;
        if (i >= literal.size() || next >= count)
            return false;
        Kind want = Kind::Int;
        switch (literal[i]) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            want = Kind::Int;
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            want = Kind::Real;
            break;
        case 's':
            want = Kind::Text;
            break;
        default:
            return false;
        }
        if (kinds[next++] != want)
            return false;
    }
    return next == count;
}

// One formatted value.
class Arg
{
public:
    Arg() = default;
    template<class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) Arg(T value)
        : m_kind(Kind::Int)
        , m_int(static_cast<std::int64_t>(value))
        , m_wide(sizeof(T) > 4)
        , m_signed(std::is_signed_v<T>)
    {
    }
    Arg(double value)
        : m_kind(Kind::Real)
        , m_real(value)
    {
    }
    Arg(float value)
        : Arg(static_cast<double>(value))
    {
    }
    Arg(QByteArrayView text)
        : m_kind(Kind::Text)
        , m_text(text)
    {
    }
    Arg(const QByteArray& text)
        : Arg(QByteArrayView(text))
    {
    }
    Arg(const char* text)
        : Arg(QByteArrayView(text))
    {
    }
    Arg(const QString& text);
    Arg(const Raw& raw)
        : m_kind(Kind::Text)
        , m_text(raw.bytes)
        , m_raw(true)
    {
    }

    QByteArrayView text() const { return m_owns ? QByteArrayView(m_owned) : m_text; }

    Kind m_kind = Kind::Int;
    std::int64_t m_int = 0;
    double m_real = 0;
    QByteArrayView m_text;
    QByteArray m_owned; // a QString's GBK bytes
    bool m_owns = false;
    bool m_wide = false;
    bool m_signed = true;
    bool m_raw = false;
};

QByteArray formatArgs(std::string_view literal, std::span<const Arg> args);

} // namespace detail

// A format literal checked against the kinds of its arguments when the page is built.
template<class... Args> class Literal
{
public:
    template<std::size_t N>
    consteval Literal(const char (&text)[N])
        : m_text(text, N - 1)
    {
        constexpr detail::Kind kinds[] = { detail::kindOf<Args>()..., detail::Kind::Int };
        if (!detail::matches(m_text, kinds, sizeof...(Args)))
            throw "the format literal does not match its arguments";
    }
    constexpr std::string_view text() const { return m_text; }

private:
    std::string_view m_text;
};

// The literal formatted with its arguments, as bytes for the device or a script.
template<class... Args> QByteArray format(Literal<std::type_identity_t<Args>...> literal, const Args&... args)
{
    const detail::Arg list[] = { detail::Arg(args)..., detail::Arg() };
    return detail::formatArgs(literal.text(), std::span<const detail::Arg>(list, sizeof...(Args)));
}

// How a text is coded between the tool and the device.
enum class Coding {
    Plain, // GBK bytes
    Name, // UCS-2 hex when the language file says CHARSET=UCS (g_bUcsCharset), else GBK
    Ucs, // always UCS-2 hex
};

// A text for a %s field: GBK, or UCS-2 hex for Name when the switch is on and for Ucs.
QByteArray encode(const QString& text, Coding coding);
inline QByteArray name(const QString& text)
{
    return encode(text, Coding::Name);
}
inline QByteArray ucs(const QString& text)
{
    return encode(text, Coding::Ucs);
}
// A value from a device line, decoded for a control or a cell.
QString decode(QByteArrayView value, Coding coding = Coding::Plain);

// Typed text as a plain %s value takes it: GBK with CR, LF and NUL removed.
QByteArray typed(const QString& text);

} // namespace wire
