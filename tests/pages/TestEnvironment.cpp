// Every page test runs with XDG_CONFIG_HOME in a temporary folder and in a temporary
// current folder without a language file of its own, so nothing here touches the user's
// settings and captions come from the fixture the test writes.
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

[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new PrivateConfigHome);

} // namespace
