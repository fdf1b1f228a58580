# ovrin_fuzzylite_system, the library that builds our systems in fuzzylite,
# over the fuzzylite target the top level finds (ovrin_fuzzylite). Included
# by bench/ (the side-by-side benchmark) and tests/ (the agreement test); the
# target is made once.
if(TARGET ovrin_fuzzylite AND NOT TARGET ovrin_fuzzylite_system)
  add_library(ovrin_fuzzylite_system STATIC ${CMAKE_CURRENT_LIST_DIR}/fuzzylite_system.cpp)
  target_include_directories(ovrin_fuzzylite_system PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  target_compile_definitions(ovrin_fuzzylite_system PUBLIC OVRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(ovrin_fuzzylite_system PUBLIC ovrin_description ovrin_formats ovrin_core
                        ovrin_host ovrin_fuzzylite)
endif()
