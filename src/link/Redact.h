// Display copies of command lines and device answers with their secrets masked.
// The bytes on the wire and in scripts never pass through here; only what the tool
// shows (the last command, status and progress texts, logs it keeps) does.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The line with the secret after every secret-bearing word replaced by "******". A word
// is a command word or answer key such as "%PW" or "$PINC"; where the secret is one field
// of several, only that field (and what follows it) is masked:
//   "%PW123456"                    -> "%PW******" (not "%PWDREBIND1", another command)
//   "%GMQTT_PWD2=secret"           -> "%GMQTT_PWD2=******"
//   "$M2MD_MQTTPWD2 secret"        -> "$M2MD_MQTTPWD2 ******"
//   "%WIFIAPSET1,3,Office,secret"  -> "%WIFIAPSET1,3,Office,******"
// A masked value runs to the end of the line (CR, LF or the end). Words match without
// regard to ASCII case, since typed commands may be lower case.
QByteArray RedactForDisplay(QByteArrayView line);

// Adds a word whose whole value is secret (a page adds the words of its own secret
// settings). A word already in the table keeps its rule.
void AddRedactedWord(QByteArray word);
