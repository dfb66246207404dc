#include "link/Redact.h"

#include <QList>
#include <array>
#include <mutex>

namespace
{

const QByteArray kMask = "******";

// Where the secret starts after the word.
enum class Field {
    Value, // right after the word and any blanks
    Digits, // the same, but the word followed by a letter is another word ("%PWDREBIND")
    AfterIndex, // after a channel number and its separator ("2=", "2 ")
    FourthComma, // the fourth comma-separated field ("row,security,ssid,key")
};

struct Word {
    QByteArray text;
    Field field;
};

struct WordTable {
    std::mutex mutex;
    QList<Word> words {
        // Commands.
        { "%PW", Field::Digits },
        { "%PIN", Field::Value },
        { "%PUK", Field::Value },
        { "%M2MPWD", Field::Value },
        { "%GMQTT_PWD", Field::AfterIndex },
        { "%HTTPPOSTPWD", Field::Value },
        { "%MMSPWD", Field::Value },
        { "%MWIFIPWD", Field::Value },
        { "%WIFIAPSET", Field::FourthComma },
        // The device's answers with the same secrets.
        { "$PINC", Field::Value },
        { "$PUKC", Field::Value },
        { "$M2M_PWD", Field::Value },
        { "$M2M_HTTP_PWD", Field::Value },
        { "$M2MD_MQTTPWD", Field::AfterIndex },
        { "$MWIFI_AP_PWD", Field::Value },
        { "$WIFI_AP", Field::FourthComma },
    };
    // The bytes, in either case, that begin some word: most bytes of a line begin
    // none and are passed over at once.
    std::array<bool, 256> starts = startsOf(words);

    static std::array<bool, 256> startsOf(const QList<Word>& words)
    {
        std::array<bool, 256> made {};
        for (const Word& word : words) {
            const auto c = static_cast<unsigned char>(word.text[0]);
            made[c] = true;
            if (c >= 'A' && c <= 'Z')
                made[c - 'A' + 'a'] = true;
            if (c >= 'a' && c <= 'z')
                made[c - 'a' + 'A'] = true;
        }
        return made;
    }
};

WordTable& table()
{
    static WordTable t;
    return t;
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isLetter(char c)
{
    c = lower(c);
    return c >= 'a' && c <= 'z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool matchesAt(QByteArrayView line, qsizetype at, const QByteArray& word)
{
    if (line.size() - at < word.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k) {
        if (lower(line[at + k]) != lower(word[k]))
            return false;
    }
    return true;
}

// Where the secret starts, from i (just after the word); -1 when the word is not one
// of ours after all.
qsizetype secretStart(QByteArrayView line, qsizetype i, Field field)
{
    const qsizetype n = line.size();
    auto skipBlanks = [&] {
        while (i < n && line[i] == ' ')
            ++i;
    };
    switch (field) {
    case Field::Digits:
        if (i < n && (isLetter(line[i]) || line[i] == '_'))
            return -1;
        skipBlanks();
        return i;
    case Field::Value:
        skipBlanks();
        return i;
    case Field::AfterIndex:
        skipBlanks();
        while (i < n && isDigit(line[i]))
            ++i;
        if (i < n && (line[i] == '=' || line[i] == ',' || line[i] == ' '))
            ++i;
        skipBlanks();
        return i;
    case Field::FourthComma:
        for (int commas = 0; commas < 3; ++i) {
            if (i >= n || isLineEnd(line[i]))
                return i;
            if (line[i] == ',')
                ++commas;
        }
        return i;
    }
    return i;
}

} // namespace

void AddRedactedWord(QByteArray word)
{
    if (word.isEmpty())
        return;
    WordTable& t = table();
    std::lock_guard lock(t.mutex);
    for (const Word& known : t.words) {
        if (known.text.compare(word, Qt::CaseInsensitive) == 0)
            return;
    }
    t.words.append(Word { std::move(word), Field::Value });
    t.starts = WordTable::startsOf(t.words);
}

QByteArray RedactForDisplay(QByteArrayView line)
{
    WordTable& t = table();
    std::lock_guard lock(t.mutex);
    QByteArray out;
    out.reserve(line.size());
    qsizetype i = 0;
    qsizetype copied = 0; // line[copied, i) is still to be copied
    while (i < line.size()) {
        if (!t.starts[static_cast<unsigned char>(line[i])]) {
            ++i;
            continue;
        }
        const Word* hit = nullptr;
        qsizetype start = -1;
        // Only a byte that begins some word can start a match.
        for (const Word& word : t.words) {
            if (lower(line[i]) != lower(word.text[0]) || !matchesAt(line, i, word.text))
                continue;
            if (hit && word.text.size() <= hit->text.size())
                continue;
            const qsizetype s = secretStart(line, i + word.text.size(), word.field);
            if (s >= 0) {
                hit = &word;
                start = s;
            }
        }
        if (!hit) {
            ++i;
            continue;
        }
        qsizetype end = start;
        while (end < line.size() && !isLineEnd(line[end]))
            ++end;
        out.append(line.sliced(copied, start - copied));
        if (end > start)
            out.append(kMask);
        i = copied = end;
    }
    out.append(line.sliced(copied));
    return out;
}
