// What the main window calls on a page. A page class derives from CDialog (its window)
// and from PageHooks (its hooks) and registers itself by page id (PageRegistry.h); the
// main window then creates it, lays it out, shows it through its navigation item and
// calls the hooks below in the fixed orders of the registry's tables. Every hook does
// nothing by default, so a page implements only those its tables give it.
#pragma once

#include "app/PagePattern.h"

#include <QByteArrayView>

class CSerialPort;
class PageLink;
class CStdioFile;

// The rows of the receive path's routing tables: block R (every row tested for every
// line) and chain C (the first row that matches ends the chain). A row that names a
// setter of a page reaches that page as OnRoute(row, ...), so a page maps each row it
// owns to its setter; rows that set a control by id are done by the router itself.
enum class RouteRow : unsigned char {
    // clang-format off
    R1 = 1, R2, R3, R4, R5, R6, R7,
    C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12, C13, C14, C15, C16, C17, C18, C19, C20,
    C21, C22, C23, C24, C25, C26, C27, C28, C29, C30, C31, C32, C33, C34, C35, C36, C37, C38, C39, C40,
    C41, C42, C43, C44, C45, C46, C47, C48, C49, C50, C51, C52, C53, C54, C55, C56, C57, C58, C59, C60,
    C61, C62, C63, C64, C65, C66, C67, C68, C69, C70, C71, C72, C73, C74, C75, C76, C77, C78,
    // clang-format on
};

constexpr RouteRow RowR(int n)
{
    return static_cast<RouteRow>(static_cast<int>(RouteRow::R1) + n - 1);
}
constexpr RouteRow RowC(int n)
{
    return static_cast<RouteRow>(static_cast<int>(RouteRow::C1) + n - 1);
}

class PageHooks
{
public:
    virtual ~PageHooks() = default;

    // One of the 22 parser slots: the whole received line (without its line end); the
    // page tests it for its own keys and ignores the rest.
    virtual void ParseLine(QByteArrayView line) { (void)line; }

    // A routing row that names a setter of this page. text is the rest of the line from
    // the row's byte offset (empty when the line is shorter); index is the row's number
    // taken from the line (the digit of "$CS", "$SOS", "$EM", "$CSNAME") or -1. The page
    // checks index against its table before use.
    virtual void OnRoute(RouteRow row, QByteArrayView text, int index)
    {
        (void)row;
        (void)text;
        (void)index;
    }

    // Before a full read (34 pages): blank the values the device will send again.
    virtual void ResetControls() { }

    // Script save (26 pages): write the page's comment line and its setting lines into
    // the open text-mode script file.
    virtual void ExportScript(CStdioFile& file) { (void)file; }

    // Hooks that one page each has: the comm tool page is given every received chunk
    // before lines are cut and saves its test numbers when the program closes; the event
    // log page is given every line that holds "$RTU:".
    virtual void AppendReceived(const char* data, int count)
    {
        (void)data;
        (void)count;
    }
    virtual void SaveSettings() { }
    virtual void AddEvent(QByteArrayView line) { (void)line; }

    // Commands that talk to the device: Save, reload, the row editor and the row delete
    // by default; a page adds the buttons of its own that send. While another device
    // operation runs, such a command is refused before its handler runs, so it sends
    // nothing and leaves the page as it is (no reload posted, nothing blanked).
    virtual bool IsDeviceCommand(int id) const
    {
        switch (id) {
        case pagectl::kSave:
        case pagectl::kSave2:
        case pagectl::kSave3:
        case pagectl::kReload:
        case pagectl::kReloadAlt:
        case pagectl::kRowEdit:
        case pagectl::kRowDelete:
            return true;
        default:
            return false;
        }
    }

    // The main window's serial port, set before the page's window exists (every page
    // but the event log; it stays null there).
    CSerialPort* m_pSerialPort = nullptr;
    // The main window as the page talks to it; set with the port. A page made without
    // a main window (or given a recording link by a test) uses what it is given.
    PageLink* m_pLink = nullptr;
};
