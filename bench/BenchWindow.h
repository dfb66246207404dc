// The main windows the in-process benchmarks feed, each with every page in it. A window
// is made on first use and closed by main() while the QApplication still stands: windows
// left to static destruction outlived the application and its event dispatcher, so their
// pages' timers complained as they went and the program crashed on its way out.
#pragma once

class CVarnexDlg;

namespace benchwindow
{

// Each group of benchmarks keeps a window of its own, as the state one leaves behind
// (rows filled, a terminal full of text) is not what the next one measures.
enum class Slot { Dispatch, Pages, Count };

// The slot's window, shown; firstPage (-1: none) is shown once, when it is made. It is
// the application's main window from then on.
CVarnexDlg& window(Slot slot, int firstPage = -1);

// Closes every window made.
void closeAll();

} // namespace benchwindow
