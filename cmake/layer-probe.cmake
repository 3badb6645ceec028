# Builds one probe of the layers (trelmo/CMakeLists.txt): -DBUILD_DIR, -DPROBE
# (the target), -DHEADER (what its one file includes) and -DEXPECT (fails or
# builds). A probe that must fail has to fail for want of that header.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "builds")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROBE} includes ${HEADER}, a layer it may use, and does not build:\n${output}")
  endif()
  message(STATUS "${PROBE} builds")
elseif(result EQUAL 0)
  message(FATAL_ERROR "${PROBE} includes ${HEADER}, a layer above its own, and builds")
else()
  string(REPLACE "." "\\." header_pattern "${HEADER}")
  if(NOT output MATCHES "${header_pattern}'?:? (No such file or directory|file not found)")
    message(FATAL_ERROR "${PROBE} does not build, but not for want of ${HEADER}:\n${output}")
  endif()
  message(STATUS "${PROBE} does not build: ${HEADER} is not found")
endif()
