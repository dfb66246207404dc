// Kit pieces the table pages and their row editors share: a masked column whose secret
// stays with its row, and a row editor built from its form and buttons.
#include "pages/kit/Editor.h"
#include "pages/kit/RowSecrets.h"
#include "ui/ListCtrl.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <gmock/gmock.h>

namespace
{

struct KitSecrets : ::testing::Test {
    KitSecrets()
    {
        for (int c = 0; c < 2; ++c)
            list.InsertColumn(c, QString::number(c));
        for (int r = 0; r < 2; ++r)
            list.InsertItem(r, QString::number(r));
        secrets = { QStringLiteral("stale0"), QStringLiteral("stale1") };
        kit::keepSecrets(list, secrets);
    }
    CListCtrl list;
    std::array<QString, 2> secrets;
};

} // namespace

TEST_F(KitSecrets, AColumnShowsAMaskWhileTheRowKeepsTheSecretWhole)
{
    EXPECT_EQ(kit::storedSecret(list, 0), QString()); // kept secrets start empty
    EXPECT_EQ(kit::storedSecret(list, 1), QString());

    kit::showSecret(list, 1, 1, secrets[1], QStringLiteral("s3cret,with;marks"), "***");
    EXPECT_EQ(list.GetItemText(1, 1), "***");
    EXPECT_EQ(kit::storedSecret(list, 1), "s3cret,with;marks");

    // An empty secret empties the cell and the slot alike.
    kit::showSecret(list, 1, 1, secrets[1], QString(), "***");
    EXPECT_EQ(list.GetItemText(1, 1), QString());
    EXPECT_EQ(kit::storedSecret(list, 1), QString());
}

TEST_F(KitSecrets, ARowOutsideTheListChangesNothing)
{
    QString outside = QStringLiteral("untouched");
    for (int row : { -1, 2, 99 })
        kit::showSecret(list, row, 1, outside, QStringLiteral("x"), "***");
    EXPECT_EQ(outside, "untouched");
    EXPECT_EQ(list.GetItemText(0, 1), QString());
    EXPECT_EQ(list.GetItemText(1, 1), QString());
    EXPECT_EQ(kit::storedSecret(list, 5), QString());
}

namespace
{

constexpr int kEdit = 1500;
constexpr kit::Control kForm[] = { { .id = kEdit, .kind = kit::Kind::Edit } };

} // namespace

TEST(KitEditor, BuildsTheFormAboveCancelAndOkWithOkTheDefault)
{
    CDialog dialog;
    kit::buildEditor(dialog, kForm, kit::kCancelOkButtons);
    auto* ok = dialog.GetDlgItemAs<QPushButton>(IDOK);
    auto* cancel = dialog.GetDlgItemAs<QPushButton>(IDCANCEL);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(dialog.GetDlgItemAs<QLineEdit>(kEdit), nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());

    auto* column = qobject_cast<QVBoxLayout*>(dialog.layout());
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->count(), 2);
    auto* form = column->itemAt(0)->layout();
    ASSERT_NE(form, nullptr);
    EXPECT_GE(form->indexOf(dialog.GetDlgItem(kEdit)), 0);
    auto* row = column->itemAt(1)->layout();
    ASSERT_NE(row, nullptr);
    // The buttons stand at the right, in the order given.
    EXPECT_LT(row->indexOf(cancel), row->indexOf(ok));
    EXPECT_NE(row->itemAt(0)->spacerItem(), nullptr);
}
