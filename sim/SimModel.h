// The simulated device's data: boot banners, live lines, dump groups (which dump request
// answers with which "$" lines) and setting commands (which command updates which stored
// line). Loaded from text files, so each page adds its own file; sim/README.md gives the
// format. Texts are held as the device's GBK bytes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

namespace sim
{

// One stored line: its key (what a later assignment replaces) and the whole line.
struct StoredLine {
    QByteArray key;
    QByteArray line;
    bool operator==(const StoredLine&) const = default;
};

class SimModel
{
public:
    // The model compiled into the program (sim/model/*.txt).
    static SimModel builtIn(QString* error = nullptr);

    // Loads every *.txt of a folder, in name order. False with "file:line: reason".
    bool loadDirectory(const QString& folder, QString* error);
    // Adds one file's text (UTF-8); name is used in error messages.
    bool loadText(const QByteArray& utf8, const QString& name, QString* error);

    // Splits an answer line into key and line: the key ends before the first '|' when
    // the line holds one (the '|' is removed), else before the first blank or comma.
    static StoredLine splitKey(const QByteArray& text);

    const QList<QByteArray>& bootLines() const { return m_boot; }
    const QList<QByteArray>& liveLines() const { return m_live; }
    bool hasGroup(const QByteArray& request) const { return m_groups.contains(request); }
    QList<QByteArray> groupKeys(const QByteArray& request) const { return m_groups.value(request); }
    const QList<QByteArray>& groupOrder() const { return m_groupOrder; }
    // Every stored line as the files give it: the factory state.
    const QHash<QByteArray, QByteArray>& initialLines() const { return m_initial; }
    // Replaces (or adds) the factory line of a key, so a test can derive a device that
    // holds other values.
    void setInitialLine(const StoredLine& stored) { m_initial.insert(stored.key, stored.line); }

    // The stored lines a setting command (without its '%') changes, or nothing when no
    // rule takes it; an empty line removes its key's line. A rule that changes one field
    // of a line starts from the key's line in store. Rules with the longest leading
    // command word are tried first.
    std::optional<QList<StoredLine>> apply(
        const QByteArray& command, const QHash<QByteArray, QByteArray>& store = {}) const;

private:
    // A piece of a template: literal bytes, or capture n of the command's pattern,
    // optionally as a decimal number with a width (zero-filled) and an offset.
    struct Segment {
        QByteArray literal;
        int capture = -1;
        bool number = false;
        bool capitals = false; // the capture's letters in capitals
        int width = 0;
        qint64 offset = 0;
    };
    // What an assignment does to its key's line.
    enum class Edit {
        Whole, // the line becomes key and rest
        Remove, // the key's line goes: the device no longer reports it
        Field, // comma field `index` (from 1) of the value becomes rest
        Bit, // bit `index` of the hexadecimal value is set when rest is a number other than 0
    };
    struct Template {
        QList<Segment> key;
        QList<Segment> rest;
        Edit edit = Edit::Whole;
        int index = 0;
    };
    struct Rule {
        QRegularExpression pattern;
        QList<Template> assignments;
        int wordLength = 0;
    };

    static std::optional<QByteArray> expand(const QList<Segment>& segments, const QRegularExpressionMatch& match);
    // The key's line after a field or bit edit; nothing when the value cannot take it.
    static std::optional<QByteArray> edited(
        const QByteArray& key, const QByteArray& current, const Template& assignment, const QByteArray& value);

    bool parseCommand(const QByteArray& text, const QString& where, QString* error);
    static bool parseTemplate(const QByteArray& text, int captures, Template* out, QString* why);

    QList<QByteArray> m_boot;
    QList<QByteArray> m_live;
    QHash<QByteArray, QList<QByteArray>> m_groups;
    QList<QByteArray> m_groupOrder;
    QHash<QByteArray, QByteArray> m_initial;
    QList<Rule> m_rules;
};

// UTF-8 to the device's GBK; nothing when a character has no GBK form.
std::optional<QByteArray> utf8ToGbk(const QByteArray& utf8);

} // namespace sim
