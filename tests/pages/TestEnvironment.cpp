// Every page test runs with XDG_CONFIG_HOME in a temporary folder, so nothing touches the
// user's settings, and in a temporary current folder holding the language file as the
// program ships it (the fragments of res/lang joined), so pages show their real captions.
#include "LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class PageTestFolders : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_config = std::make_unique<QTemporaryDir>();
        m_work = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_config->isValid() && m_work->isValid());
        setenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit().constData(), 1);

        const QByteArray joined = testkit::joinedLanguageFile();
        ASSERT_FALSE(joined.isEmpty());
        QFile out(m_work->filePath(QStringLiteral("gsm.ini")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(joined);
        out.close();
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_work->path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previous);
        m_work.reset();
        m_config.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_previous;
};

[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new PageTestFolders);

} // namespace
