# Compiler settings every target of the project links, instead of global flags.

add_library(dorvexa_warnings INTERFACE)
target_compile_options(dorvexa_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                  -Wno-sign-conversion)

add_library(dorvexa_options INTERFACE)
target_link_libraries(dorvexa_options INTERFACE dorvexa_warnings)

if(DORVEXA_SANITIZE)
  target_compile_options(dorvexa_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(dorvexa_options INTERFACE -fsanitize=address,undefined)
endif()

# With libFuzzer every library of the project is built with its coverage
# instrumentation, so that whatever a fuzz target drives steers the fuzzer;
# the fuzz targets themselves add -fsanitize=fuzzer.
if(DORVEXA_FUZZERS)
  target_compile_options(
    dorvexa_options
    INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>:-fsanitize=fuzzer-no-link>)
endif()
