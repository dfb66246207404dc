#include "link/Redact.h"

#include <QList>
#include <mutex>

namespace
{

const QByteArray kMask = "******";

struct WordTable {
    std::mutex mutex;
    QList<QByteArray> words { QByteArray("%PW") };
};

WordTable& table()
{
    static WordTable t;
    return t;
}

bool matchesAt(QByteArrayView line, qsizetype at, const QByteArray& word)
{
    if (line.size() - at < word.size())
        return false;
    return line.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

void AddRedactedWord(QByteArray word)
{
    if (word.isEmpty())
        return;
    WordTable& t = table();
    std::lock_guard lock(t.mutex);
    if (!t.words.contains(word))
        t.words.append(std::move(word));
}

QByteArray RedactForDisplay(QByteArrayView line)
{
    WordTable& t = table();
    std::lock_guard lock(t.mutex);
    QByteArray out;
    out.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        const QByteArray* hit = nullptr;
        for (const QByteArray& word : t.words) {
            if (matchesAt(line, i, word) && (!hit || word.size() > hit->size()))
                hit = &word;
        }
        if (!hit) {
            out.append(line[i]);
            ++i;
            continue;
        }
        out.append(line.sliced(i, hit->size()));
        i += hit->size();
        while (i < line.size() && line[i] == ' ')
            out.append(line[i++]);
        const qsizetype valueStart = i;
        while (i < line.size() && line[i] != '\r' && line[i] != '\n')
            ++i;
        if (i > valueStart)
            out.append(kMask);
    }
    return out;
}
