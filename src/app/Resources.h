// The program's embedded icons and sounds live in the app library; a static library's
// resources must be registered by a call from code that is linked in.
#pragma once

void InitAppResources();
