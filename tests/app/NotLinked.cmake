# Fails when the program BINARY loads at start-up (itself or through the libraries it links) any
# of the system libraries the game opens only when it first needs them, or what they bring in.
#   cmake -DBINARY=path -P NotLinked.cmake
set(late_libraries libSDL2_image libSDL2_ttf libopenal libfontconfig libfribidi libunibreak libthai libdatrie
  libtiff libwebp libjpeg libLerc libjbig libdeflate libsndio libfreetype libharfbuzz libgraphite2)
execute_process(COMMAND ldd ${BINARY} OUTPUT_VARIABLE loaded RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR loaded STREQUAL "")
  message(FATAL_ERROR "ldd cannot list the libraries of ${BINARY}")
endif()
set(found "")
foreach(library ${late_libraries})
  if(loaded MATCHES "(^|[\n\t /])${library}[.-][^\n]*")
    string(STRIP "${CMAKE_MATCH_0}" line)
    list(APPEND found "${line}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "${BINARY} loads at start-up what it should open when first needed:\n  ${lines}")
endif()
message(STATUS "${BINARY} loads none of: ${late_libraries}")
