// Files of the settings store hold the saved device password, so they are private to
// the user: folder 0700, file 0600, from the moment they exist.
#pragma once

#include <QString>

namespace privatefile
{

// $XDG_CONFIG_HOME/ZYR7300LINK, or ~/.config/ZYR7300LINK when the variable is unset,
// empty or relative (the base directory specification ignores relative values).
QString storeFolder();

// Creates the folder chain and the file when missing (file created 0600, folder 0700)
// and forces the file back to 0600. False when the file cannot be made or protected.
bool ensure(const QString& path);

// Forces an existing file back to 0600 (after a rewrite).
void protect(const QString& path);

} // namespace privatefile
