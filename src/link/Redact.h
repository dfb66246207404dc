// Display copies of command lines and device answers with their secrets masked.
// The bytes on the wire and in scripts never pass through here; only what the tool
// shows (the last command, status and progress texts, logs it keeps) does.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The line with the value after every secret-bearing word replaced by "******".
// A word is a command word or answer key such as "%PW"; its value runs from the
// first non-blank after the word to the end of the line (CR, LF or the end).
// Words match without regard to ASCII case, since typed commands may be lower case.
QByteArray RedactForDisplay(QByteArrayView line);

// Adds a word to the table (a page adds the words of its own secret settings).
// The table starts with "%PW", the device password command.
void AddRedactedWord(QByteArray word);
