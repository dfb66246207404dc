#include "pages/kit/Controls.h"

#include "link/IniFile.h"
#include "platform/Dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

static void initKitResources()
{
    Q_INIT_RESOURCE(kit);
}

namespace kit
{

QIcon icon(int resourceId)
{
    static const bool registered = [] {
        initKitResources();
        return true;
    }();
    (void)registered;
    QIcon result;
    for (int size : { 16, 32 }) {
        const QString path = QStringLiteral(":/kit/icons/icon-%1-%2.png").arg(resourceId).arg(size);
        if (QFile::exists(path))
            result.addFile(path, QSize(size, size));
    }
    if (!result.isNull())
        return result;
    QStyle* style = QApplication::style();
    switch (resourceId) {
    case kIconCancel:
        return style->standardIcon(QStyle::SP_DialogCancelButton);
    case kIconSave:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case kIconReload:
        return style->standardIcon(QStyle::SP_BrowserReload);
    default:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

void createControls(CDialog& page, QWidget* parent, std::span<const Control> controls)
{
    for (const Control& c : controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Label:
            w = new QLabel(parent);
            break;
        case Kind::Edit:
            w = new QLineEdit(parent);
            break;
        case Kind::ReadOnlyEdit: {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(true);
            w = edit;
            break;
        }
        case Kind::Check:
            w = new QCheckBox(parent);
            break;
        case Kind::Combo:
            w = new QComboBox(parent);
            break;
        case Kind::EditCombo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            w = combo;
            break;
        }
        case Kind::Group:
            w = new QGroupBox(parent);
            break;
        case Kind::Button: {
            auto* button = new QPushButton(parent);
            if (c.icon)
                button->setIcon(icon(c.icon));
            w = button;
            break;
        }
        case Kind::IconButton: {
            auto* button = new QToolButton(parent);
            button->setIcon(icon(c.icon));
            button->setAutoRaise(true);
            button->setIconSize(QSize(16, 16));
            w = button;
            break;
        }
        }
        page.RegisterControl(c.id, w);
    }
    for (const Control& c : controls) {
        if (c.kind == Kind::Label && c.buddy)
            page.SetDlgItemBuddy(c.id, c.buddy);
    }
}

QGridLayout* formLayout(CDialog& page, std::span<const Control> controls)
{
    auto* grid = new QGridLayout;
    int row = 0;
    QList<int> placed;
    for (const Control& c : controls) {
        if (c.kind == Kind::Group || c.kind == Kind::Button || c.kind == Kind::IconButton || placed.contains(c.id))
            continue;
        QWidget* w = page.GetDlgItem(c.id);
        if (c.kind == Kind::Label && c.buddy && page.GetDlgItem(c.buddy)) {
            grid->addWidget(w, row, 0);
            grid->addWidget(page.GetDlgItem(c.buddy), row, 1);
            placed.append(c.buddy);
        } else {
            grid->addWidget(w, row, 0, 1, 2);
        }
        placed.append(c.id);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return grid;
}

void loadCaptions(CDialog& page, CIniFile& ini, std::span<const Control> controls, const char* defaultSection)
{
    for (const Control& c : controls) {
        if (c.key) {
            const char* section = c.section ? c.section : defaultSection;
            page.SetDlgItemText(c.id, ini.GetString(QString::fromLatin1(c.key), QString::fromLatin1(section)));
        } else if (c.fixed) {
            page.SetDlgItemText(c.id, QString::fromUtf8(c.fixed));
        }
        if (c.tip)
            page.SetDlgItemToolTip(c.id, QString::fromUtf8(c.tip));
    }
}

void openLanguageFile(CIniFile& ini)
{
    ini.SetFileName(LanguageFilePath());
}

} // namespace kit
