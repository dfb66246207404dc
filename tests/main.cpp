// One test main for every test program: widgets run on the offscreen platform so the
// tests need no display, and no test may block on a modal.
#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("GWX_FIXTURES", GWX_FIXTURES_DIR, 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
