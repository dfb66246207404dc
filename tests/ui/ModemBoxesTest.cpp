/*
 * Writes two modem entries into a temporary registry file, then checks that CModemInfo fills a
 * combo box and a list box from that file and drops each box's earlier item.
 */
#include "link/ModemInfo.h"
#include "link/RegistryEx.h"

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ModemBoxesTest, FillsComboAndListBoxes)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("registry.ini");
    for (const auto& [index, name] : { std::pair { 0, "IP Virtual Modem" }, std::pair { 3, "Field Modem" } }) {
        CRegistryEx key(root);
        ASSERT_TRUE(key.Create(root, CModemInfo::ModemClassKey(index)));
        ASSERT_TRUE(key.WriteString("FriendlyName", name));
    }
    CModemInfo info(root);
    QComboBox combo;
    combo.addItem("stale");
    info.FillComboBox(&combo);
    // Only one item remains, because the entry named IP Virtual Modem is left out of both boxes.
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "Field Modem");
    QListWidget list;
    list.addItem("stale");
    info.FillListBox(&list);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), "Field Modem");
}
