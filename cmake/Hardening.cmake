# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its own packages with, for every optimised build, so that the
# programs the tests run are the programs the package ships. Debug builds (and the sanitizer
# and fuzz builds made from them) are left as the compiler makes them: _FORTIFY_SOURCE works
# only with the optimiser, and the sanitizers check memory more closely than all of these.
# None of the flags changes how floating point is computed.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Every build is position-independent, as Debian's compiler makes programs anyway, so that the
# loader places them at a random address. Qt's own -fPIC still comes after -fPIE for the code
# that includes its headers, as Qt requires.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)

# A compiler that sets a _FORTIFY_SOURCE level of its own has it replaced, not redefined.
set(hardening_options -fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
# These two exist only on some processors; without them the build goes on, less protected.
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "QUILLON_COMPILER_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported})
    list(APPEND hardening_options ${flag})
  else()
    message(WARNING "The compiler does not take ${flag}: the programs are built without it")
  endif()
endforeach()

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:${hardening_options}>")
# The relocations are resolved at start and then made read-only.
add_link_options("$<${optimised}:-Wl,-z,relro;-Wl,-z,now>")
