// The event log page: one row for every event report ("$RTU:" line) the device sends
// while the program runs, its event name turned into short words from the language
// file and its time stamped with the PC's clock. It talks to no port, is not reset
// before a full read and writes nothing into scripts; no navigation item shows it.
#pragma once

#include "app/PageHooks.h"
#include "link/IniFile.h"
#include "platform/Dialog.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <deque>
#include <functional>

class CListCtrl;
class QPushButton;

// The quoted fields of one event report, as the device sent them. Field 0 is read
// and dropped; field 6 is kept with the PC time once its closing quote is read.
struct EventRecord {
    static constexpr int kFieldCount = 7;
    static constexpr int kFieldMax = 127;
    std::array<QByteArray, kFieldCount> fields;
    bool timeClosed = false; // field 6 was closed by its quote
};

// Walks the line with a quote counter: an opening quote starts a field, a closing
// quote ends it and the character after it (the separator) is skipped. Text outside
// quotes is dropped by the next opening quote; a field keeps its first 127 bytes.
EventRecord parseEventLine(QByteArrayView line);

// The event words of the language file, one per key of its section.
struct EventWords {
    QString di, ain, tmp100, humidity, power, wsensor, panic, def, undef, alarm, recover, sms;
    void load(CIniFile& ini);
    // The type, state and report words of an event name, joined with nothing between.
    QString describe(QByteArrayView name) const;
};

class CPageEvents : public CDialog, public PageHooks
{
    Q_OBJECT

public:
    enum {
        IDD = 208,
        kList = 4001,
        kBtnClear = 1029,
    };
    static constexpr int kIconClear = 173;
    static constexpr int kColumnCount = 6;
    // The log drops its oldest rows past this many, so a chatty device cannot grow it
    // for as long as the program runs.
    static constexpr int kMaxRows = 10000;

    CPageEvents();

    bool OnInitDialog() override;
    void OnOK() override { }
    void OnCancel() override { }

    // Nothing shows the page, so a row is put into the list only when the list is seen:
    // while the page is hidden the event is kept, with its time, as it was read, at most
    // kMaxRows of them, and CatchUp (run when the page is shown) makes their rows.
    void AddEvent(QByteArrayView line) override;
    void OnClear();
    // Brings the list up to the events that arrived while it was hidden.
    void CatchUp();

    CIniFile m_ini;
    EventWords m_words;
    CListCtrl* m_listEvents;
    QPushButton* m_btnClear;
    // The PC clock that stamps each row, in milliseconds since the epoch; the row shows
    // that instant's local time of day. Tests set their own.
    std::function<qint64()> m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Pending {
        EventRecord record;
        qint64 msecs; // when it came in (the local time is worked out for its row only)
    };
    void AppendRow(const Pending& event);

    std::deque<Pending> m_pending; // oldest first, at most kMaxRows
};
