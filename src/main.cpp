// The program gwx7300: the configuration tool's main window on a serial port.
#include "app/VarnexApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gwx7300"));
    QApplication::setApplicationDisplayName(QStringLiteral("GWX7300 Configuration Tool"));
    QApplication::setDesktopFileName(QStringLiteral("gwx7300"));
    theApp.InitInstance();
    return 0;
}
