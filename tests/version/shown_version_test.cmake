# cmake -P: the version the captions show for each release, major:minor:shown.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/shown_version.cmake)

set(cases
    1:50:1.5
    1:5:1.5
    1:05:1.05
    1:500:1.5
    1:10:1.1
    2:00:2.0
    2:0:2.0
    10:25:10.25)
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE ":" ";" fields "${case}")
  list(GET fields 0 major)
  list(GET fields 1 minor)
  list(GET fields 2 expected)
  dorvexa_shown_version(shown ${major} ${minor})
  if(NOT shown STREQUAL expected)
    string(APPEND failures "\n  ${major}.${minor} shows as ${shown}, not ${expected}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "wrong shown versions:${failures}")
endif()
