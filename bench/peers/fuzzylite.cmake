# fuzzylite (Debian: libfuzzylite-dev) and ovrin_fuzzylite_system, the
# library that builds our systems in it. Included by bench/ (the
# side-by-side benchmark) and tests/ (the agreement test); the target is
# made once. OVRIN_FUZZYLITE_FOUND tells whether it exists.
if(NOT TARGET ovrin_fuzzylite_system)
  find_library(OVRIN_FUZZYLITE_LIBRARY fuzzylite)
  find_path(OVRIN_FUZZYLITE_INCLUDE fl/Headers.h)
  if(OVRIN_FUZZYLITE_LIBRARY AND OVRIN_FUZZYLITE_INCLUDE)
    add_library(ovrin_fuzzylite_system STATIC ${CMAKE_CURRENT_LIST_DIR}/fuzzylite_system.cpp)
    target_include_directories(ovrin_fuzzylite_system PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
    target_include_directories(ovrin_fuzzylite_system SYSTEM PUBLIC ${OVRIN_FUZZYLITE_INCLUDE})
    target_compile_definitions(ovrin_fuzzylite_system PUBLIC
                               OVRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(ovrin_fuzzylite_system PUBLIC ovrin_description ovrin_formats ovrin_core ovrin_host
                          ${OVRIN_FUZZYLITE_LIBRARY})
  endif()
endif()
if(TARGET ovrin_fuzzylite_system)
  set(OVRIN_FUZZYLITE_FOUND TRUE)
else()
  set(OVRIN_FUZZYLITE_FOUND FALSE)
endif()
