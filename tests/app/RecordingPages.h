// Pages that record every hook the main window calls on them, in one shared log, with
// the control ids the routing tables set by id. Registered under any set of page ids
// for the life of the object.
#pragma once

#include "TestText.h"
#include "app/PageRegistry.h"
#include "platform/Dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>
#include <span>

namespace apptest
{

// One log for every recording page at once, kept for the whole run: each entry is "<page id>
// <what>", so the order of calls across pages can be checked, and it is emptied only when a
// RecordingPages is constructed.
inline QStringList& HookLog()
{
    static QStringList log;
    return log;
}

class RecordingPage : public CDialog, public PageHooks
{
public:
    explicit RecordingPage(PageId id)
        : m_id(id)
    {
        // A checkbox under each of these ids and a line edit under each of the next, so that a
        // lookup by any of these ids finds a widget of the matching kind.
        for (int check : { 1312, 1614, 1789, 1226, 1103, 1768, 1771, 1104, 1575, 1576, 1497, 1502, 1723 })
            RegisterControl(check, new QCheckBox(this));
        for (int edit : { 1590, 1592, 1593, 1454, 1699, 1317, 1770, 1562, 1316, 1085 })
            RegisterControl(edit, new QLineEdit(this));
    }

    void ParseLine(QByteArrayView line) override { log(QStringLiteral("parse %1").arg(QString::fromLatin1(line))); }
    void OnRoute(RouteRow row, QByteArrayView text, int index) override
    {
        const int n = int(row);
        // Rows up to 7 log as R0 to R7 and later rows renumber from C1: row 9 with text "abc" and
        // index 3 logs "C2 [abc] 3".
        const QString name = n <= 7 ? QStringLiteral("R%1").arg(n) : QStringLiteral("C%1").arg(n - 7);
        log(QStringLiteral("%1 [%2] %3").arg(name, QString::fromLatin1(text)).arg(index));
    }
    void ResetControls() override { log(QStringLiteral("reset")); }
    void AddEvent(QByteArrayView line) override { log(QStringLiteral("event %1").arg(QString::fromLatin1(line))); }

private:
    // Prefixes the page's id, so page 5 parsing "x" logs "5 parse x".
    void log(const QString& what) { HookLog().append(QStringLiteral("%1 %2").arg(int(m_id)).arg(what)); }
    PageId m_id;
};

class RecordingPages
{
public:
    explicit RecordingPages(QList<PageId> ids)
        : m_ids(std::move(ids))
    {
        // Entries from an earlier set of pages do not carry into this one.
        HookLog().clear();
        for (PageId id : m_ids) {
            // The registry calls this each time it builds the page; the unique_ptr owns the new
            // page and the second member points at the same object as its hooks.
            PageRegistry::Register(id, [id] {
                auto* page = new RecordingPage(id);
                return PageInstance { std::unique_ptr<CDialog>(page), page };
            });
        }
    }
    // Every page of the program.
    RecordingPages()
        : RecordingPages(allIds())
    {
    }
    ~RecordingPages()
    {
        // Unregisters exactly the ids this object registered; copying is deleted so no second
        // object unregisters them again.
        for (PageId id : m_ids)
            PageRegistry::Unregister(id);
    }
    RecordingPages(const RecordingPages&) = delete;
    RecordingPages& operator=(const RecordingPages&) = delete;

    static QList<PageId> allIds()
    {
        QList<PageId> ids;
        // In the order of the program's page table.
        for (const PageInfo& info : pagetables::kPages)
            ids.append(info.id);
        return ids;
    }

private:
    QList<PageId> m_ids;
};

} // namespace apptest
