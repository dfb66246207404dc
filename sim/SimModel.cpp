/*
 * Parses the simulator's model files into boot lines, live lines, dump groups with their factory
 * stored lines, and setting-command rules, then applies a command to a store. loadDirectory reads
 * the files in name order and hands each to loadText, which turns every line into GBK and sorts it
 * by its leading word. Command lines go to parseCommand, which compiles the pattern and has
 * parseTemplate split each assignment into key and rest segments. apply tries the rules longest
 * command word first and expands those segments from the match. A matching rule counts only when
 * every one of its assignments yields a line; otherwise the next rule is tried.
 */
#include "sim/SimModel.h"

#include "link/Gbk.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace sim
{

namespace
{

// Each model line starts with one of these words and its blank; what follows the prefix is the
// content.
const QByteArray kBoot = "boot ";
const QByteArray kLive = "live ";
const QByteArray kDump = "dump ";
const QByteArray kCommand = "command ";
const QByteArray kArrow = " => ";
// A key without a stored line: in a group, listed but not sent until a command sets
// it; in a command, the key's line is removed.
const QByteArray kAbsent = "!";
// The blanks around ';' mean a bare ';' inside a value does not split the assignments.
const QByteArray kAssignmentSeparator = " ; ";
// Ends the part of a line an assignment changes: "$H31FLAG[3]={1}".
const QByteArray kFieldEnd = "]=";

// The leading command word of a pattern: what it matches literally before its first
// regular-expression sign.
int wordLength(const QByteArray& pattern)
{
    // A backslash counts as special, so "PWDREBIND(\\d+)" gives 9 and "P\\d\\d" gives 1.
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
    // Braces nest, and a '}' with no open '{' does not lower the depth. For example,
    // findOutsideBraces("K{1,2} x", " ,") returns 6, the blank, not the comma at 3.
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

// loadDirectory writes to its error pointer without a null check, so a local string is passed and
// copied out only when the caller gave one. The model is returned even after a failure, holding
// whatever files loaded before it.
SimModel SimModel::builtIn(QString* error)
{
    SimModel model;
    QString why;
    if (!model.loadDirectory(QStringLiteral(":/sim/model"), &why) && error) {
        *error = why;
    }
    return model;
}

// Loading stops at the first unreadable or malformed file, but files already added stay in the
// model.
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
    // Splitting on '\n' and chopping a trailing '\r' accepts both LF and CRLF files. Reported line
    // numbers count from 1.
    const QList<QByteArray> lines = utf8.split('\n');
    // The current dump group starts empty for each file, so an answer line before the file's first
    // "dump" is an error.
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
        // The prefixes are checked before group membership, so a line beginning "boot " is always
        // a banner, even inside a group.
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
            // A dump word seen again, even in another file, reopens its group. The group keeps its
            // first place in m_groupOrder, and its new keys are appended.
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
            // A key is listed once per group, but insert overwrites, so a later line for the same
            // key replaces the factory line, even from another group.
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
    // "$H31|FLAG 1" gives key "$H31" and line "$H31FLAG 1". "$A,1 2" gives key "$A", because the
    // comma comes before the blank. A line with no separator is all key.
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
    // A result of 0 also rejects an empty pattern.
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
    // The text is cut at every " ; ", and the piece after the last cut becomes the final
    // assignment.
    for (int at; (at = assignments.indexOf(kAssignmentSeparator)) >= 0;) {
        parts.append(assignments.left(at));
        assignments.remove(0, at + kAssignmentSeparator.size());
    }
    parts.append(assignments);
    for (const QByteArray& part : parts) {
        Template assignment;
        QString why;
        // Templates may name capture 0 (the whole match) up to the pattern's captureCount.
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
    // A leading "!" makes the assignment remove the key's line; it then may not carry a value.
    const bool remove = line.startsWith(kAbsent);
    out->edit = remove ? Edit::Remove : Edit::Whole;
    const QByteArray text = remove ? line.mid(kAbsent.size()).trimmed() : line;
    if (text.isEmpty()) {
        *why = QStringLiteral("\"!\" needs a key");
        return false;
    }
    // A '[' in the key (before any separator) marks a part of the line.
    const int bracket = findOutsideBraces(text, "[");
    const int keyEnd = findOutsideBraces(text, " ,|");
    const int bar = findOutsideBraces(text, "|");
    // A '[' before any key separator marks a part edit. "$H31FLAG[3]={1}" gives Field 3, key
    // "$H31FLAG" and rest "{1}". "X[bit5]=1" gives Bit 5.
    if (bracket >= 0 && (keyEnd < 0 || bracket < keyEnd)) {
        // KEY[N]=VALUE or KEY[bitN]=VALUE: one part of the key's line.
        const int close = text.indexOf(kFieldEnd, bracket);
        static const QRegularExpression form(QStringLiteral("\\A(bit)?(\\d+)\\z"));
        const QRegularExpressionMatch m = close < 0
            ? QRegularExpressionMatch()
            : form.match(QString::fromLatin1(text.mid(bracket + 1, close - bracket - 1)));
        if (!m.hasMatch() || remove) {
            *why = QStringLiteral("a part of a line is KEY[N]=VALUE or KEY[bitN]=VALUE");
            return false;
        }
        out->edit = m.captured(1).isEmpty() ? Edit::Field : Edit::Bit;
        out->index = m.captured(2).toInt();
        if ((out->edit == Edit::Field && out->index < 1) || (out->edit == Edit::Bit && out->index > 31)) {
            *why = QStringLiteral("fields count from 1, bits go from 0 to 31");
            return false;
        }
        keyText = text.left(bracket);
        restText = text.mid(close + kFieldEnd.size());
    } else if (bar >= 0) {
        keyText = text.left(bar);
        restText = text.mid(bar + 1);
    } else {
        // Here the rest keeps its leading blank or comma, so a Whole edit yields key plus
        // separator plus value.
        const int separator = findOutsideBraces(text, " ,");
        keyText = separator >= 0 ? text.left(separator) : text;
        restText = separator >= 0 ? text.mid(separator) : QByteArray();
    }
    // Splits a part into literal runs and capture segments. Text after the last '}' or with no
    // braces becomes one literal, and a lone '}' stays literal.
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
            // {n}, {n:d}, {n:0Wd}, each optionally followed by +K or -K inside the braces;
            // {n:X}, the capture in capitals.
            static const QRegularExpression form(QStringLiteral("\\A(\\d+)(?::(?:(0\\d+)?d([+-]\\d+)?|(X)))?\\z"));
            const QString field = QString::fromLatin1(part.mid(open + 1, close - open - 1));
            const QRegularExpressionMatch m = form.match(field);
            if (!m.hasMatch() || m.captured(1).toInt() > captures) {
                *why = QStringLiteral("\"{%1}\" names no capture of the pattern").arg(field);
                return false;
            }
            Segment segment;
            segment.capture = m.captured(1).toInt();
            segment.capitals = !m.captured(4).isEmpty();
            // Empty captures convert to 0, so a width or offset left out means none.
            segment.number = field.contains(QLatin1Char(':')) && !segment.capitals;
            segment.width = m.captured(2).toInt();
            segment.offset = m.captured(3).toLongLong();
            segments->append(segment);
            i = close + 1;
        }
        return true;
    };
    if (remove && !restText.isEmpty()) {
        *why = QStringLiteral("a removed key takes no line");
        return false;
    }
    return parse(keyText, &out->key) && parse(restText, &out->rest);
}

std::optional<QByteArray> SimModel::expand(const QList<Segment>& segments, const QRegularExpressionMatch& match)
{
    QByteArray out;
    for (const Segment& segment : segments) {
        // A capture of -1 marks a literal segment.
        if (segment.capture < 0) {
            out += segment.literal;
            continue;
        }
        const QByteArray captured = match.captured(segment.capture).toLatin1();
        if (!segment.number) {
            out += segment.capitals ? captured.toUpper() : captured;
            continue;
        }
        bool ok = false;
        // A number segment whose capture is not decimal fails the whole expansion, so apply moves
        // on to the next rule. For example, capture "7" with offset -1 and width 2 gives "06";
        // rightJustified pads but never shortens.
        const qint64 value = captured.toLongLong(&ok, 10);
        if (!ok) {
            return std::nullopt;
        }
        out += QByteArray::number(value + segment.offset).rightJustified(segment.width, '0');
    }
    return out;
}

std::optional<QByteArray> SimModel::edited(
    const QByteArray& key, const QByteArray& current, const Template& assignment, const QByteArray& value)
{
    // The value is what follows the key and its one separator; a line that does not
    // exist yet is made with a blank.
    QByteArray separator = " ";
    QByteArray fields;
    // For key "$PWR" and current "$PWR 12,3", fields is "12,3" and separator is " ".
    if (!current.isEmpty()) {
        fields = current.mid(key.size());
        separator = fields.startsWith(' ') || fields.startsWith(',') ? fields.left(1) : QByteArray();
        fields.remove(0, separator.size());
    }
    // Editing field 3 of "$PWR 12,3" with "7" pads the list to ["12","3",""], then gives "$PWR
    // 12,3,7".
    if (assignment.edit == Edit::Field) {
        QList<QByteArray> parts = fields.split(',');
        while (parts.size() < assignment.index) {
            parts.append(QByteArray());
        }
        parts[assignment.index - 1] = value;
        return key + separator + parts.join(',');
    }
    // A bit of a hexadecimal number, which keeps its width (eight digits when new).
    bool ok = true;
    // An absent line counts as 0; text that is not hexadecimal makes the edit fail.
    const quint32 number = fields.isEmpty() ? 0 : fields.toUInt(&ok, 16);
    bool numberOk = false;
    const qint64 on = value.trimmed().toLongLong(&numberOk, 10);
    if (!ok || !numberOk) {
        return std::nullopt;
    }
    // For fields "0000000A", setting bit 0 with "1" gives 0xB and writes "0000000B", keeping eight
    // digits.
    const quint32 mask = quint32(1) << assignment.index;
    const quint32 result = on != 0 ? number | mask : number & ~mask;
    const int width = fields.isEmpty() ? 8 : int(fields.size());
    return key + separator + QByteArray::number(result, 16).toUpper().rightJustified(width, '0');
}

std::optional<QList<StoredLine>> SimModel::apply(
    const QByteArray& command, const QHash<QByteArray, QByteArray>& store) const
{
    const QString text = QString::fromLatin1(command);
    for (const Rule& rule : m_rules) {
        const QRegularExpressionMatch match = rule.pattern.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        QList<StoredLine> changes;
        // Two edits of one line in a command build on each other.
        QHash<QByteArray, QByteArray> changed;
        // The first assignment that fails to expand or edit stops the loop. changes is then
        // shorter than rule.assignments, so this rule is dropped.
        for (const Template& assignment : rule.assignments) {
            const std::optional<QByteArray> key = expand(assignment.key, match);
            const std::optional<QByteArray> rest = expand(assignment.rest, match);
            if (!key || !rest) {
                break;
            }
            std::optional<QByteArray> line;
            switch (assignment.edit) {
            case Edit::Whole:
                // A value left empty is sent as the key alone, as the dumps show it.
                line = *key + (*rest == " " || *rest == "," ? QByteArray() : *rest);
                break;
            case Edit::Remove:
                line = QByteArray();
                break;
            case Edit::Field:
            case Edit::Bit:
                line
                    = edited(*key, changed.contains(*key) ? changed.value(*key) : store.value(*key), assignment, *rest);
                break;
            }
            if (!line) {
                break;
            }
            changed.insert(*key, *line);
            changes.append({ *key, *line });
        }
        // The rule is taken only when every assignment produced a line; otherwise the loop tries
        // the next rule.
        if (changes.size() == rule.assignments.size()) {
            return changes;
        }
    }
    return std::nullopt;
}

} // namespace sim
