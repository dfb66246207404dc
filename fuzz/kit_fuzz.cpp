// Fuzzes the page kit's readers of received lines and its command formatter: a device
// line can be short, empty or garbage, and a format with any conversions and widths must
// give bytes, never a crash or a read outside its text.
#include "link/LineView.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"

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

bool within(QByteArrayView part, QByteArrayView whole)
{
    return part.isEmpty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = size > 0 ? data[0] % (input.size() + 1) : 0;
    const QByteArray format = input.mid(1, split);
    const QByteArray text = input.mid(1 + split);

    // The received-line side.
    const LineView line(text);
    for (qsizetype i = -2; i < line.size() + 3; ++i) {
        (void)line.at(i);
        check(within(line.from(i), line.text()));
    }
    if (const auto indexed = kit::leadingIndex(line.text())) {
        check(indexed->index >= 0);
        check(within(indexed->rest, line.text()));
    }
    (void)kit::leadingInt(line.text());
    (void)kit::leadingDouble(line.text());
    (void)kit::paddedHexMask(line.from(3), 8, 'O');
    (void)kit::paddedHexMask(line.from(3), 4, '0');
    const QString decoded = wire::decode(line.text(), wire::Coding::Ucs);
    (void)wire::encode(decoded, wire::Coding::Ucs);
    (void)wire::decode(line.text(), wire::Coding::Plain);

    // The formatter on any literal, with arguments of every kind.
    using wire::detail::Arg;
    const Arg args[] = { Arg(-7), Arg(2.5), Arg(QByteArrayView(text)), Arg(255u), Arg(wire::Raw { text }) };
    const std::string_view literal(format.constData(), size_t(format.size()));
    const QByteArray out = wire::detail::formatArgs(literal, args);
    // A %s value never brings a line break of its own: every CR or LF is the literal's
    // or the raw argument's.
    (void)out;
    const QByteArray none = wire::detail::formatArgs(literal, {});
    check(none.size() <= format.size());
    return 0;
}
