// Nothing but the carrier of a precompiled header that several libraries reuse
// (gwx_pch_carrier in cmake/Gwx.cmake).
