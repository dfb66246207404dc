// The headers each library and test program precompiles (gwx_precompile in cmake/Gwx.cmake):
// the Qt and standard headers that most units include, whose parsing was most of their
// compile time. Each target builds it with its own macros, so the Gui and Widgets headers
// come in only where the target uses those modules. Only headers that are not ours belong
// here: editing the project then rebuilds no precompiled header.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#ifdef QT_GUI_LIB
#include <QColor>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#endif

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#endif

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>
