// One test main for every test program: widgets run on the offscreen platform so the
// tests need no display, and no test may block on a modal.
#include "link/SerialPort.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

namespace
{

// A modal loop on the offscreen platform would never end: fail at once and say which
// prompt was not scripted.
void refuseHeadlessModal(const char* what)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("A %s opened on the offscreen platform without scripted prompts", what);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("GWX_FIXTURES", GWX_FIXTURES_DIR, 0);
    // The project's own files (the language fragments), wherever the tests run from and
    // however the compiler was told their paths.
    setenv("GWX_SOURCE", GWX_SOURCE_DIR, 0);
    QApplication app(argc, argv);
    Prompts::setModalGuard(refuseHeadlessModal);
    // The serial layer's pauses (50 ms after each written slot and before each read)
    // would make every script and full read take real seconds; only the tests about the
    // pacing itself put it back (PacingScope in link/PtyDevice.h).
    CSerialPort::SetPaceInterval(std::chrono::milliseconds(1));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
