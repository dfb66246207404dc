// What page tests share: a page on its own in a host window with a recording link, and
// its script block as the file holds it.
#pragma once

#include "RecordingLink.h"
#include "TestText.h"
#include "app/PageHooks.h"
#include "platform/StdioFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace pagetest
{

// The page's script block, byte for byte as the script file holds it.
inline QByteArray scriptOf(PageHooks& page)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.txt"));
    CStdioFile file;
    EXPECT_TRUE(file.Open(path, CStdioFile::Mode::Write));
    page.ExportScript(file);
    EXPECT_TRUE(file.Commit());
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
}

// A page created in a host window, talking to a recording link.
template<class Page> struct OnLink : ::testing::Test {
    OnLink()
    {
        page.m_pLink = &link;
        page.CreateChild(&host);
    }
    QWidget host;
    RecordingLink link;
    Page page;
};

} // namespace pagetest
