// The line rules of script execution: which lines of a script file go to the device,
// which are shown as notes, and which are passed over. Kept apart from the main window
// so the rules can be tested and fuzzed on their own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class ScriptLines
{
public:
    enum class Kind {
        Skipped, // empty, empty once its CR and LF are gone, or the same as the line before
        Note, // begins with two backslashes: shown, not sent
        Command, // begins with "%": shown and sent with CR appended
        Ignored, // anything else ("//Page" comments, one backslash, a leading blank)
    };
    struct Step {
        Kind kind = Kind::Skipped;
        QByteArray text; // the line without any CR or LF
    };

    // One line as the text-mode reader returns it (CStdioFile::ReadString). A line is
    // text: it ends at its first NUL byte, as it does for the device's C strings.
    Step Take(QByteArrayView rawLine);

private:
    QByteArray m_previous;
};
