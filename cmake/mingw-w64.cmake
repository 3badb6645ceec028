# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix thread model).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SCORVALE_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Target triplet of the mingw-w64 tools")
find_program(CMAKE_C_COMPILER NAMES ${SCORVALE_MINGW_PREFIX}-gcc-posix ${SCORVALE_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${SCORVALE_MINGW_PREFIX}-g++-posix ${SCORVALE_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${SCORVALE_MINGW_PREFIX}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${SCORVALE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run the Windows programs under Wine (tests/windows/wine_run.py), keeping
# the build's Wine prefixes in its wine/ directory.
get_filename_component(_scorvale_wine_run "${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine_run.py" ABSOLUTE)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS "${_scorvale_wine_run}")
  find_program(SCORVALE_PYTHON3 python3)
  if(SCORVALE_PYTHON3)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SCORVALE_PYTHON3} ${_scorvale_wine_run} --state ${CMAKE_BINARY_DIR}/wine)
  endif()
endif()
