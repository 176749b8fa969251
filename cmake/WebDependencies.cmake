# What the web build links against instead of the desktop's system libraries.

# WebAssembly's 128-bit vectors (every current browser and Node have them): the surface's
# vector code and the vectorised loops stay vectors, as on the desktop. Lane-wise IEEE
# arithmetic: the same bits as scalar code.
add_compile_options(-msimd128)

# Emscripten's sysroot carries the EGL and GL ES headers, and its linker supplies both libraries
# (GL ES 1.x through its fixed-function emulation over WebGL).
add_library(PkgConfig::EGL INTERFACE IMPORTED)
add_library(PkgConfig::GLESV1 INTERFACE IMPORTED)

# Two rules of OpenGL ES the program relies on and WebGL does not keep by itself: a call made
# while no context is current does nothing (GLWithoutContext.cpp, in front of each of these
# entry points), and binding an unused texture name creates that texture (GLContextRules.js).
# The entry points are read from the wrappers' own list, so that no wrapper goes without its
# --wrap flag (it would link silently and never run) and no flag without its wrapper.
set(gl_without_context ${PROJECT_SOURCE_DIR}/platform/web/GLWithoutContext.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${gl_without_context})
file(READ ${gl_without_context} gl_source)
string(REGEX MATCHALL "\n *X\\(gl[A-Za-z0-9]+," gl_entries "${gl_source}")
list(TRANSFORM gl_entries REPLACE "^\n *X\\((gl[A-Za-z0-9]+),$" "\\1"
     OUTPUT_VARIABLE GL_CALLS_WITHOUT_CONTEXT)
string(REGEX MATCHALL "\n *X\\(" gl_x_lines "${gl_source}")
list(LENGTH GL_CALLS_WITHOUT_CONTEXT gl_call_count)
list(LENGTH gl_x_lines gl_x_count)
if(gl_call_count EQUAL 0 OR NOT gl_call_count EQUAL gl_x_count)
  message(FATAL_ERROR "${gl_without_context}: read ${gl_call_count} GL entry points from "
                      "${gl_x_count} lines of its list; keep each entry as X(glName, ...) on a "
                      "line of its own")
endif()
add_library(water_webgl_rules STATIC ${PROJECT_SOURCE_DIR}/platform/web/GLWithoutContext.cpp)
# EGL's pbuffer entry point, which Emscripten leaves out: it answers that there are none.
add_library(water_egl_without_pbuffers STATIC
  ${PROJECT_SOURCE_DIR}/platform/web/EGLWithoutPbuffers.cpp)
target_link_libraries(PkgConfig::EGL INTERFACE water_egl_without_pbuffers)
set(gl_rules ${PROJECT_SOURCE_DIR}/platform/web/GLContextRules.js)
list(TRANSFORM GL_CALLS_WITHOUT_CONTEXT PREPEND "-Wl,--wrap=" OUTPUT_VARIABLE gl_wraps)
# glGetIntegerv's wrapper is written out below the list (it also asks the page's screen).
list(APPEND gl_wraps -Wl,--wrap=glGetIntegerv)
target_link_libraries(PkgConfig::GLESV1 INTERFACE water_webgl_rules)
target_link_options(PkgConfig::GLESV1 INTERFACE
  -sLEGACY_GL_EMULATION=1
  "SHELL:--js-library ${gl_rules}"
  ${gl_wraps})
set_property(TARGET PkgConfig::GLESV1 APPEND PROPERTY INTERFACE_LINK_DEPENDS ${gl_rules})

# zlib compiled from Debian's zlib source package, the version of the desktop's zlib1g-dev
# (scripts/install-deps.sh unpacks it), so that the web reads the map files with the same zlib.
set(WATER_ZLIB_SOURCE_DIR ${PROJECT_SOURCE_DIR}/build/third_party/zlib CACHE PATH
    "Unpacked zlib sources the web build compiles")
if(NOT EXISTS ${WATER_ZLIB_SOURCE_DIR}/zlib.h)
  message(FATAL_ERROR "No zlib sources in ${WATER_ZLIB_SOURCE_DIR}: run scripts/install-deps.sh, "
                      "which unpacks Debian's zlib source package there")
endif()
set(zlib_sources adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
list(TRANSFORM zlib_sources PREPEND ${WATER_ZLIB_SOURCE_DIR}/)
add_library(water_zlib STATIC ${zlib_sources})
# Without HAVE_UNISTD_H zlib declares lseek itself, with a signature that does not match.
target_compile_definitions(water_zlib PRIVATE HAVE_UNISTD_H)
target_include_directories(water_zlib SYSTEM PUBLIC ${WATER_ZLIB_SOURCE_DIR})
# zlib's own code, compiled as its authors ship it: our warning set is not its standard.
target_compile_options(water_zlib PRIVATE -w)
set_target_properties(water_zlib PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
add_library(ZLIB::ZLIB ALIAS water_zlib)

# Optimised links run Emscripten's JavaScript tools, which find Debian's Node modules (acorn)
# only through NODE_PATH.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
