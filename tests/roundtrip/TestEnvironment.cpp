// The round trip runs in the same folders as the page tests: a temporary settings home
// and a current folder holding the joined language file.
#include "pages/TestEnvironment.cpp"
