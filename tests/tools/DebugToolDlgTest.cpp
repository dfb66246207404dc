// The production-test console: its clear empties both panes, and clearing an empty
// console leaves it empty and hidden.
#include "tools/DebugToolDlg.h"

#include "ui/ListCtrl.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(DebugToolDlg, ClearEmptiesTheListAndTheLogAndShowsNothing)
{
    QWidget owner;
    CDebugToolDlg dlg(&owner);
    ASSERT_TRUE(dlg.Create(&owner));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.m_list->GetColumnCount(), 2);

    dlg.ClearLog();
    EXPECT_EQ(dlg.m_list->GetItemCount(), 0);
    EXPECT_TRUE(dlg.m_editLog->toPlainText().isEmpty());
    EXPECT_FALSE(dlg.isVisible());

    dlg.m_list->InsertItem(0, QStringLiteral("item"));
    dlg.m_editLog->setPlainText(QStringLiteral("log"));
    dlg.m_btnClear->click();
    EXPECT_EQ(dlg.m_list->GetItemCount(), 0);
    EXPECT_TRUE(dlg.m_editLog->toPlainText().isEmpty());
    EXPECT_FALSE(dlg.isVisible());
}
