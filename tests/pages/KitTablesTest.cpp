// Tables and records declared once: the list a spec builds, and what a record line
// writes into it (split rules, row rules, cells from fields), short and hostile lines
// included.
#include "TestText.h"
#include "link/IniFile.h"
#include "pages/kit/Cells.h"
#include "pages/kit/Controls.h"
#include "pages/kit/Table.h"
#include "ui/DataTipListCtrl.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

// The third width is 0, so that column exists with no width; column 0's 40 is also the width
// fitColumn must not go below.
constexpr int kWidths[] = { 40, 80, 0 };
// Icon resource ids; the built list holds one picture per id, and the spec's rowImage and
// firstRowImage index into this array.
constexpr int kImages[] = { 231, 174 };

// Writes a gsm.ini whose section T holds the headings under C0 to C2 and the row prefix under NO;
// the temp dir lives as long as the fixture, so the file stays readable through ini.
struct KitTable : ::testing::Test {
    KitTable()
    {
        QFile file(dir.filePath(QStringLiteral("gsm.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[T]\nC0=Row\nC1=Value\nC2=Hidden\nNO=No.\n");
        file.close();
        ini.SetFileName(dir.filePath(QStringLiteral("gsm.ini")));
    }
    QString cell(int row, int column) const { return list.GetItemText(row, column); }

    QTemporaryDir dir;
    CIniFile ini;
    CDataTipListCtrl list;
};

} // namespace

TEST_F(KitTable, ASpecBuildsColumnsRowsAndPictures)
{
    // Headings come from keys made by headingPattern with the column index ("C1" gives "Value");
    // each row label is the NO text followed by rowLabel, so row 3 reads "No.03". Row 0 gets
    // picture 1, the other rows picture 0.
    const kit::TableSpec spec { .section = "T",
        .headingPattern = "C%d",
        .widths = kWidths,
        .rows = 4,
        .rowLabel = "%2.2d",
        .rowPrefixKey = "NO",
        .images = kImages,
        .rowImage = 0,
        .firstRowImage = 1,
        .headingTips = true };
    kit::buildTable(list, ini, spec);
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnHeading(1), "Value");
    EXPECT_EQ(list.GetColumnWidth(2), 0);
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(cell(0, 0), "No.00");
    EXPECT_EQ(cell(3, 0), "No.03");
    EXPECT_EQ(list.GetItemImage(0), 1);
    EXPECT_EQ(list.GetItemImage(2), 0);
    EXPECT_EQ(list.GetImageList().size(), 2);
    // built again: nothing doubles
    kit::buildTable(list, ini, spec);
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetItemCount(), 4);
}

// Fields splits at commas and spaces, so a leading space gives an empty first field; Commas splits
// only at commas and keeps spaces. The result has fields entries, padded with empty ones, each
// keeps at most size - 1 bytes, and the text ends at a NUL byte.
TEST(KitRecords, SplitRulesAsTheDeviceLinesNeedThem)
{
    struct Case {
        const char* text;
        kit::Split split;
        int fields;
        int size;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        { "3,12,5,0,60", kit::Split::Fields, 5, 64, { "3", "12", "5", "0", "60" } },
        { " 3,12", kit::Split::Fields, 3, 64, { "", "3", "12" } }, // a leading separator
        { "1,,2", kit::Split::Fields, 3, 64, { "1", "", "2" } },
        { "1 a b,c", kit::Split::Commas, 3, 64, { "1 a b", "c", "" } },
        { "1,abcdef,x", kit::Split::Fields, 2, 4, { "1", "abc" } }, // size - 1 kept, rest ignored
        { "", kit::Split::Fields, 2, 8, { "", "" } },
        { QByteArrayLiteral("1,a\0b").constData(), kit::Split::Fields, 2, 8, { "1", "a" } },
    };
    for (const Case& c : cases) {
        const kit::Record record {
            .key = "$X", .at = 0, .split = c.split, .fields = c.fields, .indexSize = c.size, .valueSize = c.size
        };
        EXPECT_EQ(kit::splitRecord(c.text, record), c.expected) << c.text;
    }
}

TEST_F(KitTable, RecordsWriteOnlyRowsTheTableHas)
{
    const kit::TableSpec spec { .section = "T", .headingPattern = "C%d", .widths = kWidths, .rows = 4 };
    kit::buildTable(list, ini, spec);
    // Each FieldCell sends a field to a column: field 1 to column 1 as a number, so "42x" shows
    // "42", and field 2 to column 2 as text. A Lookup cell shows what the lookup gives for its 7
    // and the field's value, "L7:12".
    constexpr kit::FieldCell cells[] = { { 1, 1, kit::CellFrom::Number }, { 2, 2 } };
    constexpr kit::FieldCell looked[] = { { 1, 1, kit::CellFrom::Lookup, 7 } };
    // at is where the fields start, here the key's length. Leading takes the row from the number
    // at the start of the first field, row 0 when there is none; AllDigits needs the whole field
    // to be digits. Negative, overflowing and rows not below 4 are ignored.
    const kit::Record records[] = {
        { .key = "$LEAD", .at = 5, .fields = 3, .index = kit::Index::Leading, .cells = cells },
        { .key = "$DIG", .at = 4, .fields = 3, .index = kit::Index::AllDigits, .cells = cells },
        { .key = "$LOOK", .at = 5, .fields = 2, .index = kit::Index::Leading, .cells = looked },
    };
    const auto lookup = [](int which, int value) { return QStringLiteral("L%1:%2").arg(which).arg(value); };
    int handled = 0;
    const auto handler = [&](const kit::Record&, const kit::RecordFields&) { ++handled; };
    struct Case {
        const char* line;
        int row;
        const char* c1;
        const char* c2;
    };
    const Case cases[] = {
        { "$LEAD1,42x,hi", 1, "42", "hi" },
        { "$LEADabc,7,z", 0, "7", "z" }, // no number: row 0
        { "$DIG2,9,y", 2, "9", "y" },
        { "$DIG3x,9,y", -1, "", "" }, // not all digits: ignored
        { "$DIG,9,y", -1, "", "" },
        { "$DIG4,9,y", -1, "", "" }, // no such row
        { "$DIG99999999999999999999,9,y", -1, "", "" },
        { "$LEAD-1,9,y", -1, "", "" },
        { "$LEAD", 0, "0", "" }, // a short line: empty fields, row 0
        { "$LOOK3,12", 3, "L7:12", "" },
    };
    for (const Case& c : cases) {
        // Columns 1 and 2 are blanked before each case, so only what this line wrote can show.
        kit::blank(list, 1, 2);
        handled = 0;
        // applyRecords returns 1 for every line here, even those whose row is ignored; only the
        // handler count tells whether a row was written.
        EXPECT_EQ(kit::applyRecords(list, LineView(c.line), records, kit::Match::First, 4, handler, lookup), 1)
            << c.line;
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(cell(r, 1), r == c.row ? QString::fromLatin1(c.c1) : QString()) << c.line << " row " << r;
            EXPECT_EQ(cell(r, 2), r == c.row ? QString::fromLatin1(c.c2) : QString()) << c.line << " row " << r;
        }
        EXPECT_EQ(handled, c.row >= 0 ? 1 : 0) << c.line;
    }
}

TEST_F(KitTable, ARecordOnTextPastItsKeyAndColumnsThatFitTheirNames)
{
    const kit::TableSpec spec { .section = "T", .headingPattern = "C%d", .widths = kWidths, .rows = 4 };
    kit::buildTable(list, ini, spec);
    constexpr kit::FieldCell cells[] = { { 1, 1 } };
    const kit::Record record { .key = "$R", .at = 2, .fields = 2, .index = kit::Index::Leading, .cells = cells };
    // applyRecord is given the text after the key, so the row number starts at byte 0; row 9 is
    // past the 4 rows and is refused.
    EXPECT_TRUE(kit::applyRecord(list, "2,two", record, 4));
    EXPECT_EQ(cell(2, 1), "two");
    EXPECT_FALSE(kit::applyRecord(list, "9,nine", record, 4));

    const QString longName(60, QLatin1Char('W'));
    // fitColumn widens a column past the pixel width of the longest name it is given.
    kit::fitColumn(list, 1, { QStringLiteral("a"), longName });
    EXPECT_GT(list.GetColumnWidth(1), QFontMetrics(list.font()).horizontalAdvance(longName));
    kit::fitColumn(list, 0, { QStringLiteral("a") });
    EXPECT_EQ(list.GetColumnWidth(0), 40) << "a column never narrows";
}
