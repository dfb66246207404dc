// Nothing but the carrier of the test programs' precompiled header (CMakeLists.txt).
