# The sanitizer pass's runtime options, for ./test and scripts/under-load.sh.
# Qt's sound and font back ends keep a few allocations for the life of the process
# (tests/lsan.supp). Allocation stacks are taken the fast way: full unwinding at every
# allocation made each test four to seven times slower, and every test passes without
# it. Should a report's stack stop short of the library a suppression names,
# LSAN_OPTIONS=fast_unwind_on_malloc=0 ./test unwinds in full again.
gwx_sanitizer_env() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
