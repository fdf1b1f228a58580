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
# host formats require. libovrin (whose gateway and readers take host
# headers), the host core, both hosts and the tests that lay out stacks by
# hand link this; the formats, the command and the rest do not need it.
add_library(ovrin_stack_words INTERFACE)
target_compile_options(ovrin_stack_words INTERFACE -fno-strict-aliasing)

set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
