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
