# Shared build settings: warnings, sanitizers, a cache that hits, a fast linker, and one
# library per layer that can see and link only the layers below it.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The precompiled headers are only cacheable with these sloppiness settings; paths below the
  # source folder are hashed relative to it, so clones in other folders share the cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
add_compile_definitions(QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER)

# Debug info in .dwo files beside the objects: links read and write far less.
if(CMAKE_BUILD_TYPE MATCHES "Debug|RelWithDebInfo")
  add_compile_options(-gsplit-dwarf)
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
else()
  find_program(LLD_PROGRAM ld.lld)
  if(LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# A change inside one library relinks that library only; programs pick it up at run time.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

if(ORVANTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # g++ 12 reports false "may be used uninitialized" on std::variant moves under the sanitizers.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
endif()

# orvanta_add_layer(<target> DIRS <folders>... PCH <header> [DEPS <libs>...])
# Every .cpp below the folders goes into one shared library; new files need no CMake edit.
# The library sees only its own folders and those of the layers it links (each layer's
# folders are published through a folder of links of its own), so an include that reaches
# up a layer does not compile, and --no-undefined makes a call that reaches up fail to link.
function(orvanta_add_layer target)
  cmake_parse_arguments(A "" "PCH" "DIRS;DEPS" ${ARGN})
  set(_src)
  set(_root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${_root})
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE _more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    list(APPEND _src ${_more})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${d} ${_root}/${d} SYMBOLIC)
  endforeach()
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/pch ${_root}/pch SYMBOLIC)
  add_library(${target} SHARED ${_src})
  target_include_directories(${target} PUBLIC ${_root})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch/${A_PCH})
  set_property(GLOBAL APPEND PROPERTY ORVANTA_LAYERS ${target})
endfunction()
