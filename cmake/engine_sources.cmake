# The engine's sources, for the main build and for the builds that compile
# it again (Windows under Wine, the fuzz targets). Set SCORVALE_ROOT first.
file(GLOB SCORVALE_ENGINE_SOURCES CONFIGURE_DEPENDS
  ${SCORVALE_ROOT}/trelmo/league/*.cpp
  ${SCORVALE_ROOT}/trelmo/handicap/*.cpp
  ${SCORVALE_ROOT}/trelmo/reports/*.cpp
  # Window-free logic of the desktop program's commands lives in *_logic.cpp.
  ${SCORVALE_ROOT}/trelmo/app/*_logic.cpp
  ${SCORVALE_ROOT}/trelmo/entry/*_logic.cpp
  ${SCORVALE_ROOT}/trelmo/maintenance/*_logic.cpp)
