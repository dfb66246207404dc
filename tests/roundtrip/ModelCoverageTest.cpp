// Every page of the program against the simulated device's built-in model: after the
// full read of the login, which controls hold a value, and which controls each line of
// the model fills. Each model line is fed once more with its value changed (digits and
// letters swapped for others of their kind, so parsers still accept it) and then put
// back; the controls that changed are the ones that line fills. A line no control
// follows is read by nobody, or only into a member nothing shows.
//
// The map (line key -> controls) and the controls still blank after the read are a
// golden file; GWX_UPDATE_GOLDEN=1 rewrites it. Review a change of it: a control that
// falls out of the map lost its reader, a blank control a page fills from the device
// means the model lacks its line.
#include "LanguageFile.h"
#include "TestText.h"
#include "pages/SimWindow.h"
#include "tools/PageComm.h"
#include "tools/PageEvents.h"
#include "ui/HiddenLineList.h"
#include "ui/ListCtrl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <algorithm>

namespace
{

// Lines of the model that no control follows, by the start of their key, each with the
// reason the device still sends them.
struct Unread {
    const char* prefix;
    const char* reason;
};
constexpr Unread kUnreadAllowed[] = {
    // The wireless host's page is never handed a line: its options, its daytime window
    // and its remote control stay as the user typed them.
    { "$H42", "wireless host options" },
    { "$SYSDAYLIGHT", "wireless host daytime window" },
    { "$RF_WCTRL", "wireless host remote control" },
    // The OLED page has a parser that the receive path does not call.
    { "$H31", "OLED display settings" },
    // The MMS centre page reads nothing back.
    { "$MMSC_", "MMS centre settings" },
    { "$MMSPWD", "MMS centre password" },
    // Readings the external temperature page passes over.
    { "$ETEMP", "external temperature reading" },
    { "*ETMPC", "external temperature reading" },
    // The sensor names list never holds a row to write into.
    { "$ISNAME ", "sensor name" },
    { "$ISLCDNAME ", "sensor display name" },
    // Kept by the page for an editor, not shown.
    { "$AINVER", "analog board version, kept for the sensor row editor" },
    { "$M2MD_MQTTPWD", "MQTT password: the server list shows only a mask" },
    // The control phone list keeps no ability columns.
    { "$PRIOSRABI", "phone abilities" },
};

const Unread* allowedUnread(const QByteArray& key)
{
    for (const Unread& allowed : kUnreadAllowed) {
        if (key.startsWith(allowed.prefix))
            return &allowed;
    }
    return nullptr;
}

// What the window shows, control by control. A control is named "Class:id" (an
// unregistered one by its kind and place among its page's controls); its entries are
// its value, "!" the caption of a label or a button, and for a table "#rows" and one
// "[row,column]" entry per cell. Whether a control is shown or enabled is left out:
// some pages follow their boxes on a timer, so it would not say which line did it.
struct Probe {
    QString name;
    QWidget* widget = nullptr;
    enum Kind { Value, Caption, Table } kind = Value;
};
using Values = QList<QString>; // one probe's entries, in the order entryName gives
using Snapshot = QList<Values>; // one list per probe

QString entryName(const Probe& probe, const Values& values, qsizetype i)
{
    switch (probe.kind) {
    case Probe::Value:
        return probe.name;
    case Probe::Caption:
        return probe.name + QLatin1Char('!');
    case Probe::Table: {
        if (i < 2)
            return i == 0 ? probe.name + QStringLiteral("#rows") : probe.name + QStringLiteral("#columns");
        const int columns = std::max(1, values.value(1).toInt());
        return QStringLiteral("%1[%2,%3]").arg(probe.name).arg((i - 2) / columns).arg((i - 2) % columns);
    }
    }
    return probe.name;
}

// The probes of a dialog's own controls (those of a page inside it belong to the page;
// a combo's own edit is the combo's).
void addProbes(QList<Probe>& probes, const QString& owner, CDialog* dialog, const QSet<QWidget*>& owners)
{
    QHash<QString, int> ordinals;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        QWidget* up = w->parentWidget();
        while (up && up != dialog && !owners.contains(up))
            up = up->parentWidget();
        if (up != dialog || w->window() != dialog->window())
            continue; // another page's, or a popup window of its own
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        Probe probe { {}, w, Probe::Value };
        if (qobject_cast<QTableWidget*>(w))
            probe.kind = Probe::Table;
        else if (qobject_cast<QLabel*>(w))
            probe.kind = Probe::Caption;
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->isCheckable())
            probe.kind = Probe::Caption;
        else if (!qobject_cast<QListWidget*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)
            && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractButton*>(w)
            && !qobject_cast<QAbstractSpinBox*>(w))
            continue;
        if (const int id = dialog->GetDlgCtrlID(w)) {
            probe.name = QStringLiteral("%1:%2").arg(owner).arg(id);
        } else {
            const QString kind = QString::fromLatin1(w->metaObject()->className());
            probe.name = QStringLiteral("%1:%2#%3").arg(owner, kind).arg(ordinals[kind]++);
        }
        probes.append(probe);
    }
}

Values valuesOf(const Probe& probe)
{
    QWidget* w = probe.widget;
    if (auto* table = qobject_cast<QTableWidget*>(w)) {
        Values out { QString::number(table->rowCount()), QString::number(table->columnCount()) };
        auto* list = qobject_cast<CListCtrl*>(table);
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                QString value;
                if (QTableWidgetItem* item = table->item(r, c)) {
                    value = item->text();
                    if (item->flags() & Qt::ItemIsUserCheckable)
                        value += QStringLiteral("|check%1").arg(int(item->checkState()));
                }
                if (list && list->GetItemImage(r, c) >= 0)
                    value += QStringLiteral("|image%1").arg(list->GetItemImage(r, c));
                out.append(value);
            }
        }
        return out;
    }
    QString value;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        value = items.join(QLatin1Char('\n'));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        value = edit->text();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        value = text->toPlainText();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        value = rich->toPlainText();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->currentIndex() >= 0 || !combo->currentText().isEmpty())
            value = QStringLiteral("%1:%2").arg(combo->currentIndex()).arg(combo->currentText());
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        value = spin->text();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        value = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        value = button->isCheckable() ? (button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"))
                                      : button->text();
    }
    return { value };
}

// Digits and letters become others of their kind: 0 and 1 swap, 2 to 9 step down, and
// letters swap in pairs (a-b, c-d, ... so a hexadecimal digit stays one). Other bytes
// (blanks, signs, GBK) stay.
QByteArray changed(QByteArrayView value)
{
    QByteArray out(value.data(), value.size());
    for (char& c : out) {
        if (c == '0' || c == '1')
            c = c == '0' ? '1' : '0';
        else if (c >= '2' && c <= '9')
            c = char(c - 1);
        else if (c >= 'a' && c <= 'z')
            c = char('a' + ((c - 'a') ^ 1));
        else if (c >= 'A' && c <= 'Z')
            c = char('A' + ((c - 'A') ^ 1));
    }
    return out;
}

QByteArray stemOf(const QByteArray& key)
{
    qsizetype end = key.size();
    while (end > 0 && key[end - 1] >= '0' && key[end - 1] <= '9')
        --end;
    return key.left(end);
}

class ModelCoverage : public pagetest::SimWindow
{
protected:
    void SetUp() override
    {
        // The pages take their captions, combo items and type texts from the language
        // file as the program ships it (the fragments of res/lang joined), beside them.
        startWithShippedTexts([this] { return m_output.contains("DUMPR END"); });
        QList<QPair<QString, CDialog*>> owners { { QStringLiteral("CVarnexDlg"), m_dlg.get() } };
        for (const PageInfo& info : pagetables::kPages) {
            CDialog* page = m_dlg->Pages().Dialog(info.id);
            ASSERT_NE(page, nullptr) << info.className;
            owners.append({ QString::fromLatin1(info.className), page });
        }
        QSet<QWidget*> widgets;
        for (const auto& owner : owners)
            widgets.insert(owner.second);
        for (const auto& [name, dialog] : owners)
            addProbes(m_probes, name, dialog, widgets);
        track();
    }

    // The views that take what arrived only when they are shown, brought up to what the
    // user would see.
    void catchUp() const
    {
        if (auto* comm = static_cast<CPageComm*>(m_dlg->Pages().Dialog(PageId::Comm)))
            comm->CatchUp();
        if (auto* events = static_cast<CPageEvents*>(m_dlg->Pages().Dialog(PageId::Events)))
            events->CatchUp();
        m_dlg->m_listLines->Flush();
    }

    // Everything read afresh.
    Snapshot snapshot() const
    {
        catchUp();
        Snapshot shot;
        shot.reserve(m_probes.size());
        for (const Probe& probe : m_probes)
            shot.append(valuesOf(probe));
        return shot;
    }

    // The same, read again only where it may have changed: a control that tells of its
    // changes (an edit, a box, a table's model) only when it did. Reading every control
    // after every line would be most of the test's time under the sanitizers. An entry
    // that did not change keeps its data, so comparing it costs nothing.
    Snapshot current()
    {
        catchUp();
        if (m_current.size() != m_probes.size()) {
            m_current = snapshot();
            return m_current;
        }
        for (qsizetype p = 0; p < m_probes.size(); ++p) {
            if ((m_tracked[p] && !m_dirty[p]) || m_ignored.contains(p))
                continue;
            m_dirty[p] = false;
            Values values = valuesOf(m_probes[p]);
            if (values != m_current[p])
                m_current[p] = std::move(values);
        }
        return m_current;
    }

    // Captions (labels, push buttons) have no change signal and are read every time.
    void track()
    {
        m_dirty.fill(false, m_probes.size());
        m_tracked.fill(true, m_probes.size());
        for (qsizetype p = 0; p < m_probes.size(); ++p) {
            QWidget* w = m_probes[p].widget;
            const auto mark = [this, p] { m_dirty[p] = true; };
            if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
                QAbstractItemModel* model = view->model();
                QObject::connect(model, &QAbstractItemModel::dataChanged, model, mark);
                QObject::connect(model, &QAbstractItemModel::rowsInserted, model, mark);
                QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, mark);
                QObject::connect(model, &QAbstractItemModel::columnsInserted, model, mark);
                QObject::connect(model, &QAbstractItemModel::columnsRemoved, model, mark);
                QObject::connect(model, &QAbstractItemModel::modelReset, model, mark);
                QObject::connect(model, &QAbstractItemModel::layoutChanged, model, mark);
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                QObject::connect(edit, &QLineEdit::textChanged, edit, mark);
            } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
                QObject::connect(text, &QPlainTextEdit::textChanged, text, mark);
            } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
                QObject::connect(rich, &QTextEdit::textChanged, rich, mark);
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                QObject::connect(combo, &QComboBox::currentIndexChanged, combo, mark);
                QObject::connect(combo, &QComboBox::currentTextChanged, combo, mark);
                QObject::connect(combo->model(), &QAbstractItemModel::dataChanged, combo, mark);
            } else if (auto* box = qobject_cast<QAbstractButton*>(w); box && box->isCheckable()) {
                QObject::connect(box, &QAbstractButton::toggled, box, mark);
            } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && spin->findChild<QLineEdit*>()) {
                QObject::connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, spin, mark);
            } else {
                m_tracked[p] = false;
            }
        }
    }

    // One line through the window's receive path, as the device ends it.
    void feed(const QByteArray& line)
    {
        const QByteArray bytes = line + "\r\n";
        m_dlg->OnCommData(bytes.constData(), int(bytes.size()));
        ASSERT_TRUE(pagetest::pumpUntil([this] { return settled(); })) << testkit::visible(line);
    }

    // The entries that differ between two snapshots, by control (but those skipped).
    QMap<QString, QStringList> differences(
        const Snapshot& before, const Snapshot& after, const QSet<QString>& skip = {}) const
    {
        QMap<QString, QStringList> out;
        for (qsizetype p = 0; p < m_probes.size(); ++p) {
            if (before[p] == after[p] || skip.contains(m_probes[p].name))
                continue;
            const qsizetype n = std::max(before[p].size(), after[p].size());
            for (qsizetype i = 0; i < n; ++i) {
                if (before[p].value(i) != after[p].value(i))
                    out[m_probes[p].name].append(entryName(m_probes[p], after[p].size() > i ? after[p] : before[p], i));
            }
        }
        return out;
    }

    // The controls and table columns that hold nothing, marked when hidden. A check box
    // off, or a spin box at its minimum, is a value; an empty edit, a combo without a
    // choice, a table without rows or a column without a single value is not.
    QStringList blanks(const Snapshot& shot) const
    {
        QStringList out;
        for (qsizetype p = 0; p < m_probes.size(); ++p) {
            const Probe& probe = m_probes[p];
            const Values& values = shot[p];
            const QString hidden = probe.widget->isHidden() ? QStringLiteral(" (hidden)") : QString();
            if (probe.kind == Probe::Value && values.value(0).isEmpty()) {
                out << probe.name + hidden;
            } else if (probe.kind == Probe::Table && values.value(0).toInt() == 0) {
                out << probe.name + QStringLiteral(" no rows") + hidden;
            } else if (probe.kind == Probe::Table) {
                const int columns = values.value(1).toInt();
                for (int c = 0; c < columns; ++c) {
                    bool blank = true;
                    for (qsizetype i = 2 + c; i < values.size() && blank; i += columns)
                        blank = values[i].isEmpty();
                    if (blank)
                        out << QStringLiteral("%1 column %2").arg(probe.name).arg(c) + hidden;
                }
            }
        }
        out.sort();
        return out;
    }

    QList<Probe> m_probes;
    Snapshot m_current;
    QList<bool> m_dirty; // a tracked control told of a change since it was read
    QList<bool> m_tracked;
    QSet<qsizetype> m_ignored; // probes no longer read (they follow every line)
};

// "Class:id" for its value, "Class:id!" for its caption, "[row,column]" for a few
// cells and a summary for many.
QString describe(const QString& control, const QStringList& entries)
{
    QList<QPair<int, int>> cells;
    QString out = control;
    for (const QString& entry : entries) {
        const qsizetype open = entry.indexOf(QLatin1Char('['));
        if (open >= 0) {
            const QStringList rc = entry.mid(open + 1).chopped(1).split(QLatin1Char(','));
            cells.append({ rc.value(0).toInt(), rc.value(1).toInt() });
        } else if (entry.endsWith(QLatin1Char('!'))) {
            out = entry;
        }
    }
    std::sort(cells.begin(), cells.end());
    if (cells.size() <= 4) {
        for (const auto& [r, c] : cells)
            out += QStringLiteral("[%1,%2]").arg(r).arg(c);
        return out;
    }
    int r0 = cells.front().first, r1 = r0, c0 = cells.front().second, c1 = c0;
    for (const auto& [r, c] : cells) {
        r0 = std::min(r0, r), r1 = std::max(r1, r), c0 = std::min(c0, c), c1 = std::max(c1, c);
    }
    return out
        + QStringLiteral("[%1 cells: rows %2-%3, columns %4-%5]").arg(cells.size()).arg(r0).arg(r1).arg(c0).arg(c1);
}

TEST_F(ModelCoverage, EveryLineOfTheModelIsReadAndEveryFilledControlIsMapped)
{
    QString error;
    const sim::SimModel model = sim::SimModel::builtIn(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QHash<QByteArray, QByteArray>& lines = model.initialLines();
    // Every key a full read can send, in the order it sends them; keys without a factory
    // line (set by a command only) last, as nothing can take their line back.
    QList<QByteArray> keys, unset;
    QSet<QByteArray> seen;
    for (const QByteArray& group : model.groupOrder()) {
        if (group == "DUMPR")
            continue;
        for (const QByteArray& key : model.groupKeys(group)) {
            if (!seen.contains(key))
                (lines.contains(key) ? keys : unset).append(key);
            seen.insert(key);
        }
    }
    keys += unset;

    const Snapshot read = current();

    // Controls that follow every line (the terminal, the line log, the status line) tell
    // nothing about who reads a key.
    feed("$ZZNOBODY 12AB");
    feed("ZZNOBODY 34CD");
    const QList<QString> noisy = differences(read, current()).keys();
    const QSet<QString> noise(noisy.cbegin(), noisy.cend());
    for (qsizetype p = 0; p < m_probes.size(); ++p) {
        if (noise.contains(m_probes[p].name))
            m_ignored.insert(p);
    }

    // A key whose value has nothing to change (none, or only separators) is fed with the
    // value of a sibling of the same stem ("$CS2" with the number of "$CS0").
    QList<QByteArray> sorted = lines.keys();
    std::sort(sorted.begin(), sorted.end());
    const auto valueOf = [&](const QByteArray& key) -> QByteArray {
        const QByteArray own = lines.value(key).mid(key.size());
        if (changed(own) != own)
            return own;
        for (const QByteArray& other : sorted) {
            const QByteArray rest = lines.value(other).mid(other.size());
            if (other != key && stemOf(other) == stemOf(key) && changed(rest) != rest)
                return rest;
        }
        return " 1";
    };

    QByteArray map = "# Each line of the model (by key) and the controls its value shows in.\n";
    QList<QByteArray> unread;
    Snapshot before = current();
    int checked = 0;
    for (const QByteArray& key : keys) {
        const QByteArray line = key + changed(valueOf(key));
        feed(line);
        const Snapshot after = current();
        // Now and then, that the change signals missed nothing.
        if (++checked % 50 == 0) {
            const QMap<QString, QStringList> missed = differences(after, snapshot(), noise);
            EXPECT_TRUE(missed.isEmpty())
                << key.constData()
                << " changed without a signal: " << missed.keys().join(QLatin1Char(' ')).toStdString();
        }
        const QMap<QString, QStringList> controls = differences(before, after, noise);
        if (lines.contains(key))
            feed(lines.value(key));
        Snapshot restored = current();
        if (!differences(before, restored, noise).isEmpty()) {
            // Lines of one group can write the same cell (a code and a state both set a
            // row's picture): the group again, in the order the device sends it.
            for (const QByteArray& group : model.groupOrder()) {
                if (group != "DUMPR" && model.groupKeys(group).contains(key)) {
                    for (const QByteArray& other : model.groupKeys(group)) {
                        if (lines.contains(other))
                            feed(lines.value(other));
                    }
                }
            }
            restored = current();
        }
        before = restored;
        if (controls.isEmpty()) {
            unread.append(key);
            continue;
        }
        QStringList where;
        for (auto it = controls.cbegin(); it != controls.cend(); ++it)
            where << describe(it.key(), it.value());
        map += key + ' ' + where.join(QLatin1Char(' ')).toUtf8() + '\n';
    }

    map += "\n# Lines no control follows, and why the device sends them anyway.\n";
    for (const QByteArray& key : unread) {
        const Unread* allowed = allowedUnread(key);
        EXPECT_TRUE(allowed) << "no control follows " << testkit::visible(lines.value(key, key));
        map += key + (allowed ? QByteArray(" (") + allowed->reason + ')' : QByteArray()) + '\n';
    }
    for (const Unread& allowed : kUnreadAllowed) {
        EXPECT_TRUE(std::any_of(
            unread.cbegin(), unread.cend(), [&](const QByteArray& key) { return key.startsWith(allowed.prefix); }))
            << allowed.prefix << " lines are all read now: take them off the list";
    }

    map += "\n# Controls that follow every line, left out above.\n";
    QStringList noiseList(noise.cbegin(), noise.cend());
    noiseList.sort();
    for (const QString& control : noiseList)
        map += control.toUtf8() + '\n';

    map += "\n# Controls and table columns still blank after the full read.\n";
    for (const QString& blank : blanks(read))
        map += blank.toUtf8() + '\n';
    // Nor at the end.
    const QMap<QString, QStringList> missed = differences(current(), snapshot(), noise);
    EXPECT_TRUE(missed.isEmpty()) << "changed without a signal: " << missed.keys().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(testkit::matchesGolden(map, QStringLiteral("e2e/model-coverage.txt")));
}

// The live states of the full read as the I/O types page shows them: the model's
// "*IOI:0=1" and "*IOO:1=0" (letter, separator, index, separator, state) give both
// states of each kind, so a state line the page misreads shows here.
TEST_F(ModelCoverage, TheFullReadShowsBothLiveStatesOfInputsAndOutputs)
{
    CDialog* page = m_dlg->Pages().Dialog(PageId::DinSetup);
    ASSERT_NE(page, nullptr);
    auto* inputs = page->GetDlgItemAs<CListCtrl>(1766);
    auto* outputs = page->GetDlgItemAs<CListCtrl>(1767);
    ASSERT_TRUE(inputs && outputs);
    constexpr int kState = 2;
    QStringList shown;
    for (int r = 0; r < 4; ++r)
        shown << inputs->GetItemText(r, kState);
    for (int r = 0; r < 4; ++r)
        shown << outputs->GetItemText(r, kState);
    EXPECT_EQ(shown,
        QStringList({ "Input 0: closed", "Input 1: open", "Input 2: open", "Input 3: closed", "Output 0: on",
            "Output 1: off", "Output 2: off", "Output 3: off" }));
}

} // namespace
