# Flags shared by every target of the project.
#
# -ffp-contract=off: results must follow the written operation order; fused
#   multiply-adds would round differently.
# Hidden visibility: only the documented C routines are exported.
add_library(ovrin_flags INTERFACE)
target_compile_options(ovrin_flags INTERFACE
  -ffp-contract=off
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(OVRIN_WERROR)
  target_compile_options(ovrin_flags INTERFACE -Werror)
endif()
if(OVRIN_SANITIZE)
  target_compile_options(ovrin_flags INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(ovrin_flags INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()

# -fno-strict-aliasing for the code that reads or lays out the host's stack
# words: the stack is read as 32-bit words, doubles and bytes at once, as the
# host formats require. The host core and both hosts link this; libovrin's
# own header readers need it too, so it is still part of every target's
# flags until the library links it alone.
add_library(ovrin_stack_words INTERFACE)
target_compile_options(ovrin_stack_words INTERFACE -fno-strict-aliasing)
target_link_libraries(ovrin_flags INTERFACE ovrin_stack_words)

set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
