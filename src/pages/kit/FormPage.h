// The moves of a settings page that are the same on every form: building the form from
// the settings table, loading its captions and title, writing the Save block from the
// line order, and a Save that reads back what it sent. A page calls them from its own
// members, so its constructor, OnInitDialog, WriteSettings and OnSave keep only what is
// particular to it:
//
//     kit::buildForm(*this, m_frame, kSettings, kContentWidth);        // constructor
//     kit::loadForm(*this, m_ini, kSettings, kSection, kGroup);         // OnInitDialog
//     kit::writeSettings(*this, m_sender, toFile, file, kSave);         // WriteSettings
//     kit::save(*this, m_sender, kit::PageBusy::Post, [this] { Reload(); });   // OnSave
#pragma once

#include "pages/kit/Settings.h"

#include <QGridLayout>

namespace kit
{

// The table's controls in the frame's body, laid out as a form, the frame's buttons in
// their row and the column the form keeps to on a wide window.
template<class Page, std::size_t N>
void buildForm(CDialog& page, PageFrame& frame, const Setting<Page> (&settings)[N], int contentWidth)
{
    createControls(page, frame.body(), settings);
    frame.body()->setLayout(formLayout(page, settings));
    frame.placeButtons();
    frame.setMaximumContentWidth(contentWidth);
}

// The language file opened, the table's captions from the page's section and the title
// of the page's group box from titleKey there (the section's name where it has none).
template<class Page, std::size_t N>
void loadForm(CDialog& page, CIniFile& ini, const Setting<Page> (&settings)[N], const char* section, int groupId,
    const char* titleKey = "TITLE")
{
    openLanguageFile(ini);
    loadCaptions(page, ini, settings, section);
    page.SetDlgItemText(groupId, ini.GetString(QString::fromLatin1(titleKey), QString::fromLatin1(section)));
}

// The page's setting block: the members taken from the controls, then the lines of the
// order, framed to the device or written to the script. more(block) adds what the page
// sends beyond its table before the commit (rows, lines sent only on a condition).
// False when the block was refused (another device operation runs): nothing was sent,
// and the page must not follow it with a reload either.
template<class Page, std::size_t M, class More>
bool writeSettings(Page& page, const PageSender& sender, int toFile, CStdioFile* file,
    const std::array<WireLine<Page>, M>& order, More&& more)
{
    page.UpdateData(true);
    SettingBlock block(sender, toFile, file);
    if (!block)
        return false;
    writeLines(page, block, order);
    more(block);
    block.Commit();
    return true;
}

template<class Page, std::size_t M>
bool writeSettings(
    Page& page, const PageSender& sender, int toFile, CStdioFile* file, const std::array<WireLine<Page>, M>& order)
{
    return writeSettings(page, sender, toFile, file, order, [](SettingBlock&) {});
}

// Whether a Save tells the main window that the page is busy (its Save buttons and
// tables disabled for a while) before the block goes out.
enum class PageBusy { Post, Quiet };

// A Save: the page's block to the device (WriteSettings takes the members from the
// controls), then readBack() (a reload or a dump request), held as one device operation,
// so a Save refused while another operation runs sends nothing and leaves the page as
// it is.
template<class Page, class ReadBack> void save(Page& page, const PageSender& sender, PageBusy busy, ReadBack&& readBack)
{
    const DeviceTransaction transaction = sender.Transaction();
    if (!transaction)
        return;
    if (busy == PageBusy::Post)
        sender.PostPageBusy();
    page.WriteSettings(0, nullptr);
    readBack();
}

} // namespace kit
