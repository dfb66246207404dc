#include "sim/SimModel.h"

#include "link/Gbk.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace sim
{

namespace
{

const QByteArray kBoot = "boot ";
const QByteArray kLive = "live ";
const QByteArray kDump = "dump ";
const QByteArray kCommand = "command ";
const QByteArray kArrow = " => ";
// A key without a stored line: in a group, listed but not sent until a command sets
// it; in a command, the key's line is removed.
const QByteArray kAbsent = "!";
const QByteArray kAssignmentSeparator = " ; ";

// The leading command word of a pattern: what it matches literally before its first
// regular-expression sign.
int wordLength(const QByteArray& pattern)
{
    static const QByteArray specials = "\\.^$|?*+()[]{}";
    int n = 0;
    while (n < pattern.size() && !specials.contains(pattern[n])) {
        ++n;
    }
    return n;
}

// Index of the first of the given bytes outside "{...}", or -1.
int findOutsideBraces(const QByteArray& text, const QByteArray& bytes)
{
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && depth > 0) {
            --depth;
        } else if (depth == 0 && bytes.contains(text[i])) {
            return i;
        }
    }
    return -1;
}

} // namespace

std::optional<QByteArray> utf8ToGbk(const QByteArray& utf8)
{
    // The codec turns what GBK cannot hold into '?', so a text that does not come back
    // unchanged had such a character (or was not UTF-8).
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes = gbk::fromUnicode(text);
    if (gbk::toUnicode(bytes) != text) {
        return std::nullopt;
    }
    return bytes;
}

SimModel SimModel::builtIn(QString* error)
{
    SimModel model;
    QString why;
    if (!model.loadDirectory(QStringLiteral(":/sim/model"), &why) && error) {
        *error = why;
    }
    return model;
}

bool SimModel::loadDirectory(const QString& folder, QString* error)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        *error = QStringLiteral("%1: no model files").arg(folder);
        return false;
    }
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        if (!loadText(file.readAll(), name, error)) {
            return false;
        }
    }
    return true;
}

bool SimModel::loadText(const QByteArray& utf8, const QString& name, QString* error)
{
    const QList<QByteArray> lines = utf8.split('\n');
    QByteArray group;
    for (int i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1:%2").arg(name).arg(i + 1);
        QByteArray raw = lines[i];
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (raw.isEmpty() || raw.startsWith('#')) {
            continue;
        }
        const std::optional<QByteArray> text = utf8ToGbk(raw);
        if (!text) {
            *error = where + QStringLiteral(": text without a GBK form");
            return false;
        }
        if (text->startsWith(kBoot)) {
            m_boot.append(text->mid(kBoot.size()));
        } else if (text->startsWith(kLive)) {
            m_live.append(text->mid(kLive.size()));
        } else if (text->startsWith(kDump)) {
            group = text->mid(kDump.size()).trimmed();
            if (group.isEmpty() || group.contains(' ')) {
                *error = where + QStringLiteral(": a dump request is one word");
                return false;
            }
            if (!m_groups.contains(group)) {
                m_groups.insert(group, {});
                m_groupOrder.append(group);
            }
        } else if (text->startsWith(kCommand)) {
            if (!parseCommand(text->mid(kCommand.size()), where, error)) {
                return false;
            }
        } else if (!group.isEmpty() && text->startsWith(kAbsent)) {
            const QByteArray key = text->mid(kAbsent.size()).trimmed();
            if (key.isEmpty()) {
                *error = where + QStringLiteral(": \"!\" needs a key");
                return false;
            }
            QList<QByteArray>& keys = m_groups[group];
            if (!keys.contains(key)) {
                keys.append(key);
            }
        } else if (!group.isEmpty()) {
            const StoredLine stored = splitKey(*text);
            QList<QByteArray>& keys = m_groups[group];
            if (!keys.contains(stored.key)) {
                keys.append(stored.key);
            }
            m_initial.insert(stored.key, stored.line);
        } else {
            *error = where + QStringLiteral(": an answer line outside a dump group");
            return false;
        }
    }
    return true;
}

StoredLine SimModel::splitKey(const QByteArray& text)
{
    const int bar = text.indexOf('|');
    if (bar >= 0) {
        return { text.left(bar), text.left(bar) + text.mid(bar + 1) };
    }
    int end = text.size();
    for (char separator : { ' ', ',' }) {
        const int at = text.indexOf(separator);
        if (at >= 0) {
            end = std::min(end, at);
        }
    }
    return { text.left(end), text };
}

bool SimModel::parseCommand(const QByteArray& text, const QString& where, QString* error)
{
    const int arrow = text.indexOf(kArrow);
    if (arrow <= 0) {
        *error = where + QStringLiteral(": a command needs a pattern, \" => \" and its lines");
        return false;
    }
    const QByteArray source = text.left(arrow);
    Rule rule;
    // Device bytes are matched one to one as Latin-1 characters.
    rule.pattern = QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(QString::fromLatin1(source)));
    if (!rule.pattern.isValid()) {
        *error = where + QStringLiteral(": ") + rule.pattern.errorString();
        return false;
    }
    rule.wordLength = wordLength(source);
    QList<QByteArray> parts;
    QByteArray assignments = text.mid(arrow + kArrow.size());
    for (int at; (at = assignments.indexOf(kAssignmentSeparator)) >= 0;) {
        parts.append(assignments.left(at));
        assignments.remove(0, at + kAssignmentSeparator.size());
    }
    parts.append(assignments);
    for (const QByteArray& part : parts) {
        Template assignment;
        QString why;
        if (!parseTemplate(part.trimmed(), rule.pattern.captureCount(), &assignment, &why)) {
            *error = where + QStringLiteral(": ") + why;
            return false;
        }
        rule.assignments.append(assignment);
    }
    // Longer command words first, so "PWDREBIND" is tried before "P" and two digits.
    const auto at = std::find_if(
        m_rules.begin(), m_rules.end(), [&rule](const Rule& other) { return other.wordLength < rule.wordLength; });
    m_rules.insert(at, rule);
    return true;
}

bool SimModel::parseTemplate(const QByteArray& line, int captures, Template* out, QString* why)
{
    if (line.isEmpty()) {
        *why = QStringLiteral("an empty stored line");
        return false;
    }
    QByteArray keyText;
    QByteArray restText;
    out->remove = line.startsWith(kAbsent);
    const QByteArray text = out->remove ? line.mid(kAbsent.size()).trimmed() : line;
    if (text.isEmpty()) {
        *why = QStringLiteral("\"!\" needs a key");
        return false;
    }
    const int bar = findOutsideBraces(text, "|");
    if (bar >= 0) {
        keyText = text.left(bar);
        restText = text.mid(bar + 1);
    } else {
        const int separator = findOutsideBraces(text, " ,");
        keyText = separator >= 0 ? text.left(separator) : text;
        restText = separator >= 0 ? text.mid(separator) : QByteArray();
    }
    const auto parse = [captures, why](const QByteArray& part, QList<Segment>* segments) {
        int i = 0;
        while (i < part.size()) {
            const int open = part.indexOf('{', i);
            if (open < 0) {
                segments->append({ part.mid(i) });
                return true;
            }
            if (open > i) {
                segments->append({ part.mid(i, open - i) });
            }
            const int close = part.indexOf('}', open);
            if (close < 0) {
                *why = QStringLiteral("an unclosed \"{\"");
                return false;
            }
            // {n}, {n:d}, {n:0Wd}, each optionally followed by +K or -K inside the braces.
            static const QRegularExpression form(QStringLiteral("\\A(\\d+)(?::(0\\d+)?d([+-]\\d+)?)?\\z"));
            const QString field = QString::fromLatin1(part.mid(open + 1, close - open - 1));
            const QRegularExpressionMatch m = form.match(field);
            if (!m.hasMatch() || m.captured(1).toInt() > captures) {
                *why = QStringLiteral("\"{%1}\" names no capture of the pattern").arg(field);
                return false;
            }
            Segment segment;
            segment.capture = m.captured(1).toInt();
            segment.number = field.contains(QLatin1Char(':'));
            segment.width = m.captured(2).toInt();
            segment.offset = m.captured(3).toLongLong();
            segments->append(segment);
            i = close + 1;
        }
        return true;
    };
    if (out->remove && !restText.isEmpty()) {
        *why = QStringLiteral("a removed key takes no line");
        return false;
    }
    return parse(keyText, &out->key) && parse(restText, &out->rest);
}

std::optional<QByteArray> SimModel::expand(const QList<Segment>& segments, const QRegularExpressionMatch& match)
{
    QByteArray out;
    for (const Segment& segment : segments) {
        if (segment.capture < 0) {
            out += segment.literal;
            continue;
        }
        const QByteArray captured = match.captured(segment.capture).toLatin1();
        if (!segment.number) {
            out += captured;
            continue;
        }
        bool ok = false;
        const qint64 value = captured.toLongLong(&ok, 10);
        if (!ok) {
            return std::nullopt;
        }
        out += QByteArray::number(value + segment.offset).rightJustified(segment.width, '0');
    }
    return out;
}

std::optional<QList<StoredLine>> SimModel::apply(const QByteArray& command) const
{
    const QString text = QString::fromLatin1(command);
    for (const Rule& rule : m_rules) {
        const QRegularExpressionMatch match = rule.pattern.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        QList<StoredLine> changes;
        for (const Template& assignment : rule.assignments) {
            const std::optional<QByteArray> key = expand(assignment.key, match);
            const std::optional<QByteArray> rest = expand(assignment.rest, match);
            if (!key || !rest) {
                break;
            }
            changes.append({ *key, assignment.remove ? QByteArray() : *key + *rest });
        }
        if (changes.size() == rule.assignments.size()) {
            return changes;
        }
    }
    return std::nullopt;
}

} // namespace sim
