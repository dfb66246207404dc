#include "link/Gbk.h"

#include <QtEndian>
#include <cerrno>
#include <iconv.h>

namespace
{

// One converter per direction and thread: iconv_t keeps shift state, so it must not be
// shared between threads, and opening one per call costs more than the conversion.
class Converter
{
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

    // Converts in as far as it can; returns errno of the stop (0 when all went through).
    int run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        char* src = const_cast<char*>(in);
        const size_t rc = iconv(m_cd, &src, &inLeft, &out, &outLeft);
        in = src;
        return rc == static_cast<size_t>(-1) ? errno : 0;
    }

private:
    iconv_t m_cd;
};

Converter& toGbk()
{
    thread_local Converter c("GBK", "UTF-16LE");
    return c;
}

Converter& fromGbk()
{
    thread_local Converter c("UTF-16LE", "GBK");
    return c;
}

bool isHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

namespace gbk
{

QByteArray fromUnicode(QStringView text)
{
    QByteArray result;
    if (text.isEmpty())
        return result;
    Converter& cv = toGbk();
    if (!cv.valid())
        return QByteArray(text.size(), '?');
    cv.reset();

    // iconv wants little-endian UTF-16 bytes whatever the host order.
    QByteArray units(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), units.data() + 2 * i);

    result.resize(text.size() * 2 + 4);
    const char* in = units.constData();
    size_t inLeft = static_cast<size_t>(units.size());
    char* out = result.data();
    size_t outLeft = static_cast<size_t>(result.size());
    while (inLeft > 0) {
        const int err = cv.run(in, inLeft, out, outLeft);
        if (err == 0)
            break;
        if (err == E2BIG) {
            const qsizetype used = out - result.data();
            result.resize(result.size() * 2);
            out = result.data() + used;
            outLeft = static_cast<size_t>(result.size() - used);
            continue;
        }
        // Unmappable or broken: one '?' for the character (a whole surrogate pair counts
        // as one), then go on after it.
        if (outLeft < 1) {
            const qsizetype used = out - result.data();
            result.resize(result.size() + 16);
            out = result.data() + used;
            outLeft = static_cast<size_t>(result.size() - used);
        }
        *out++ = '?';
        --outLeft;
        const qsizetype index = (in - units.constData()) / 2;
        size_t skip = 2;
        if (inLeft >= 4 && isHighSurrogate(text[index].unicode()) && isLowSurrogate(text[index + 1].unicode()))
            skip = 4;
        in += skip;
        inLeft -= skip;
        cv.reset();
    }
    result.truncate(out - result.data());
    return result;
}

namespace
{

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace

QString toUnicode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    Converter& cv = fromGbk();
    if (!cv.valid())
        return QString(bytes.size(), u'?');
    // GBK keeps ASCII as it is, and nearly every line the device sends is ASCII.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    cv.reset();

    // Every GBK byte gives at most one UTF-16 unit.
    QByteArray units(bytes.size() * 2 + 4, Qt::Uninitialized);
    const char* in = bytes.data();
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* out = units.data();
    size_t outLeft = static_cast<size_t>(units.size());
    while (inLeft > 0) {
        const int err = cv.run(in, inLeft, out, outLeft);
        if (err == 0)
            break;
        // EILSEQ: skip the bad byte; EINVAL: a lead byte without its trail ends the text.
        qToLittleEndian<quint16>(u'?', out);
        out += 2;
        outLeft -= 2;
        if (err == EINVAL)
            break;
        ++in;
        --inLeft;
        cv.reset();
    }
    const qsizetype count = (out - units.data()) / 2;
    QString result(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i)
        result[i] = QChar(qFromLittleEndian<quint16>(units.constData() + 2 * i));
    return result;
}

} // namespace gbk
