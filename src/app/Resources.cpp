/*
 * Registers the embedded resource bundle once, however often it's called.
 */
#include "app/Resources.h"

#include <QtGlobal>

void InitAppResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(gwx7300);
        return true;
    }();
    (void)done;
}
