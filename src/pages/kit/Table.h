// A page's table declared once: its columns (heading keys and widths, hidden columns
// 0 wide), its rows and their labels, its pictures and its kind of list; and the
// records the device sends for it: a key, the byte where the record starts, how it is
// split into fields, which field numbers the row, and which field goes to which column.
//
//     constexpr kit::Column kColumns[] = { { "INDEX", 60 }, { nullptr, 1 }, { "ON_EVENT", 120 } };
//     constexpr int kImages[] = { 221 };
//     constexpr kit::TableSpec kTable { .section = "PageLink", .columns = kColumns, .rows = 12,
//                                       .images = kImages, .rowImage = 0 };
//     kit::buildTable(*m_listRules, m_ini, kTable);                      // OnInitDialog
//
//     constexpr kit::FieldCell kCells[] = { { 1, 1, kit::CellFrom::Number }, { 4, 5 } };
//     constexpr kit::Record kRecords[] = { { .key = "$ILOCK", .at = 6, .fields = 5, .indexSize = 64,
//                                            .valueSize = 64, .index = kit::Index::Leading, .cells = kCells } };
//     kit::applyRecords(*m_listRules, line, kRecords, kit::Match::First, kTable.rows, handler);   // ParseLine
//
// A record whose row is not one of the table's changes nothing.
#pragma once

#include "link/LineView.h"
#include "pages/kit/KeyRules.h"
#include "ui/ListCtrl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class CIniFile;

namespace kit
{

struct Column {
    const char* key = nullptr; // heading key in the table's section; none: an empty heading
    int width = 60; // pixels; 0: present but not shown
    int format = LVCFMT_LEFT;
};

struct TableSpec {
    const char* section = nullptr; // of the headings
    std::span<const Column> columns = {};
    // Or headings by a key pattern ("LISTC%d" for LISTC0, LISTC1...), one per width.
    const char* headingPattern = nullptr;
    std::span<const int> widths = {};
    int rows = 0;
    // Column 0 of row n: this literal with n ("%d": "0", "%2.2d": "00"), after the text
    // of rowPrefixKey (section rowPrefixSection) when one is named.
    const char* rowLabel = "%d";
    const char* rowPrefixKey = nullptr;
    const char* rowPrefixSection = nullptr;
    std::span<const int> images = {}; // icon resources of the image list
    int rowImage = -1; // image of every row; -1: none
    int firstRowImage = -1; // of row 0, when it differs from the others
    bool headingTips = false; // headings with tips (a data-tip list)
    bool stripes = false; // odd rows coloured (a colour list)
    bool gridLines = true;
    bool singleSelection = true;
};

// Columns, rows, pictures and style of the list as declared, headings read from
// ini. A list that has rows or columns already is emptied first.
void buildTable(CListCtrl& list, CIniFile& ini, const TableSpec& spec);
// The label of row n in column 0.
QString rowLabel(CIniFile& ini, const TableSpec& spec, int row);

// How a record's text is cut into fields: every blank or comma ends a field (Fields),
// or only a comma (Commas, so a value may hold blanks); runs of separators give empty
// fields, a field keeps at most its size - 1 characters, text after the last field is
// ignored.
enum class Split : unsigned char { Fields, Commas };
// How the row number is read from its field: every character a digit, or the record is
// ignored (AllDigits); or its leading number, none giving 0 (Leading).
enum class Index : unsigned char { AllDigits, Leading };
// What a cell gets from its field: the text, its leading number printed again, the
// text decoded as a name, or the page's lookup of its leading number.
enum class CellFrom : unsigned char { Text, Number, Name, Lookup };

struct FieldCell {
    int field;
    int column;
    CellFrom from = CellFrom::Text;
    int lookup = 0; // which of the page's lookups (CellFrom::Lookup)
};

struct Record {
    const char* key;
    int at; // byte of the line where the fields start
    Split split = Split::Fields;
    int fields = 2; // how many fields are cut
    int indexField = 0;
    int indexSize = 32;
    int valueSize = 32; // of every other field
    Index index = Index::AllDigits;
    std::span<const FieldCell> cells = {};
    int tag = 0; // the page's own name for the record, for its handler
};

// The fields of one record and the row they number.
struct RecordFields {
    qint64 row = -1;
    QList<QByteArray> fields;
    QByteArrayView field(int k) const
    {
        return k >= 0 && k < fields.size() ? QByteArrayView(fields[k]) : QByteArrayView();
    }
};

// Cuts text into count fields by the record's rules.
QList<QByteArray> splitRecord(QByteArrayView text, const Record& record);
// The record's fields and row from a line that holds its key; row -1 when the index
// field is not a number the rule takes.
RecordFields readRecord(const LineView& line, const Record& record);

// Called for every record found whose row is one of the table's, after its cells are
// set: the page's own work (pictures, item data, several columns from one field).
using RecordHandler = std::function<void(const Record& record, const RecordFields& fields)>;
// The text of a looked-up cell (an event name for an event number...).
using Lookup = std::function<QString(int lookup, int value)>;

// One record on text that already starts where its fields do (a parser that cut the
// key off itself): the cells of its row are set and handler runs, as applyRecords does.
// False when the row is not one of the table's.
bool applyRecord(CListCtrl& list, QByteArrayView text, const Record& record, int rows,
    const RecordHandler& handler = {}, const Lookup& lookup = {});

// A list whose rows never change (a fixed number of device entries) is exactly as wide
// as its columns and as tall as its rows as they are now, so it neither stretches across
// a wide page nor needs a scroll bar of its own.
void fitListToRows(CListCtrl& list);

// Widens column to its widest text when the declared width cuts one (names shown in a
// font the widths were not chosen for); a column never narrows.
void fitColumn(CListCtrl& list, int column, const QStringList& texts);

// Runs the records on one line: the first record whose key is in the line acts
// (Match::First) or every one does. Returns how many acted; a record whose row is not
// below rows counts as found but changes nothing.
int applyRecords(CListCtrl& list, const LineView& line, std::span<const Record> records, Match match, int rows,
    const RecordHandler& handler = {}, const Lookup& lookup = {});

} // namespace kit
