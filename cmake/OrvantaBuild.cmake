# Shared build settings: warnings, sanitizers, ccache, one static library per area.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
add_compile_definitions(QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER)

if(ORVANTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # g++ 12 reports false "may be used uninitialized" on std::variant moves under the sanitizers.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
endif()

# orvanta_add_area(<target> DIRS <folders>... [DEPS <libs>...])
# Every .cpp below the folders goes into one static library; new files need no CMake edit.
function(orvanta_add_area target)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(_src)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE _more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    list(APPEND _src ${_more})
  endforeach()
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/src/pch/pch.cpp)
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  # Each library compiles the shared header itself: one shared PCH would need identical
  # Qt module definitions everywhere.
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch/pch.h)
  set_property(GLOBAL APPEND PROPERTY ORVANTA_AREAS ${target})
endfunction()
