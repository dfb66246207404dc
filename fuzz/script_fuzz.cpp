// The script reader: any file is read as lines and every line gets one of the executor's
// outcomes. What goes to the device is always one command line starting with '%', a note
// starts with two backslashes, neither holds a CR, LF or NUL, and no line is taken twice
// in a row.
#include "app/ScriptLines.h"
#include "platform/StdioFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

// The input lives in an anonymous memory file, read back through its path as a script.
int memoryFile()
{
    static const int fd = ::memfd_create("script_fuzz", 0);
    return fd;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = memoryFile();
    check(fd >= 0);
    check(::ftruncate(fd, 0) == 0);
    check(::pwrite(fd, data, size, 0) == ssize_t(size));

    CStdioFile file;
    check(file.Open(QStringLiteral("/proc/self/fd/%1").arg(fd), CStdioFile::Mode::Read));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype expectedLines = bytes.count('\n') + ((size > 0 && !bytes.endsWith('\n')) ? 1 : 0);

    ScriptLines rules;
    QByteArray line;
    QByteArray previous;
    bool havePrevious = false;
    qsizetype lines = 0;
    while (file.ReadString(line)) {
        ++lines;
        check(!line.contains('\n'));
        const ScriptLines::Step step = rules.Take(line);
        if (step.kind == ScriptLines::Kind::Skipped)
            continue;
        check(!step.text.isEmpty());
        check(!step.text.contains('\r') && !step.text.contains('\n') && !step.text.contains('\0'));
        check(!havePrevious || step.text != previous);
        previous = step.text;
        havePrevious = true;
        if (step.kind == ScriptLines::Kind::Command)
            check(step.text.startsWith('%'));
        else if (step.kind == ScriptLines::Kind::Note)
            check(step.text.startsWith("\\\\"));
        else
            check(!step.text.startsWith('%') && !step.text.startsWith("\\\\"));
    }
    check(lines == expectedLines);
    return 0;
}
