/*
 * Builds the modal editor dialogs. editorColumn installs the dialog's layout: a column ending in a
 * right-aligned row of the given button ids, with OK as the default button. Each caller inserts
 * its form at index 0, so the form stands above that row. buildEditor creates the controls before
 * laying them out, and the two text loaders open the language file and fill the captions.
 */
#include "pages/kit/Editor.h"

#include "link/IniFile.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace kit
{

namespace
{

QVBoxLayout* editorColumn(CDialog& dialog, const std::vector<int>& buttons)
{
    if (auto* ok = dialog.GetDlgItemAs<QPushButton>(IDOK))
        ok->setDefault(true);
    auto* row = new QHBoxLayout;
    // The stretch ahead of the buttons takes the spare width, which pushes them to the right edge.
    row->addStretch(1);
    for (int id : buttons)
        row->addWidget(dialog.GetDlgItem(id));
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(row);
    return column;
}

} // namespace

void layOutEditor(CDialog& dialog, QWidget* form, std::initializer_list<int> buttons)
{
    editorColumn(dialog, buttons)->insertWidget(0, form);
}

void layOutEditor(CDialog& dialog, QLayout* form, std::initializer_list<int> buttons)
{
    editorColumn(dialog, buttons)->insertLayout(0, form);
}

void loadEditorCaptions(CDialog& dialog, CIniFile& ini, std::span<const Control> form, const char* section)
{
    openLanguageFile(ini);
    loadCaptions(dialog, ini, form, section);
    loadCaptions(dialog, ini, kCancelSaveButtons, "Buttons");
}

void buildEditor(CDialog& dialog, std::span<const Control> form, std::span<const Control> buttons)
{
    createControls(dialog, &dialog, form);
    createControls(dialog, &dialog, buttons);
    std::vector<int> ids;
    for (const Control& button : buttons)
        ids.push_back(button.id);
    editorColumn(dialog, ids)->insertLayout(0, formLayout(dialog, form));
}

void loadEditorTexts(
    CDialog& dialog, std::span<const Control> form, std::span<const Control> buttons, const char* section)
{
    CIniFile ini;
    openLanguageFile(ini);
    loadCaptions(dialog, ini, form, section);
    loadCaptions(dialog, ini, buttons, section);
    // The title comes from TITLE in the section, or is the section's own name when that key is
    // missing.
    dialog.setWindowTitle(ini.GetString(QStringLiteral("TITLE"), QString::fromLatin1(section)));
}

} // namespace kit
