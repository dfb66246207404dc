/*
 * Sorts each script line into skipped, note, command or ignored. It remembers the last non-empty
 * line so that an immediate repeat is skipped.
 */
#include "app/ScriptLines.h"

#include "platform/StdioFile.h"

ScriptLines::Step ScriptLines::Take(QByteArrayView rawLine)
{
    Step step;
    const qsizetype nul = rawLine.indexOf('\0');
    if (nul >= 0)
        rawLine = rawLine.first(nul);
    if (rawLine.isEmpty())
        return step;
    step.text = CStdioFile::StripLineEnds(rawLine);
    if (step.text.isEmpty())
        return step;
    // A line repeated right after itself is sent once; the comparison is exact.
    if (step.text == m_previous)
        return step;
    // Empty lines never get this far, so "A", a blank line, "A" still skips the second "A".
    m_previous = step.text;
    if (step.text.startsWith("\\\\"))
        step.kind = Kind::Note;
    else if (step.text.startsWith('%'))
        step.kind = Kind::Command;
    else
        step.kind = Kind::Ignored;
    return step;
}
