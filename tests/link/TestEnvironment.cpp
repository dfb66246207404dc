// Every link test runs with XDG_CONFIG_HOME in a temporary folder, so nothing here can
// touch the user's real settings; tests that need a fresh store make their own.
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class PrivateConfigHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        setenv("XDG_CONFIG_HOME", m_dir->path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Registered before main runs, so it is in place before the first test.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new PrivateConfigHome);

} // namespace
