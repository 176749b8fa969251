# What the web build links against instead of the desktop's system libraries.

# WebAssembly's 128-bit vectors (every current browser and Node have them): the surface's
# vector code and the vectorised loops stay vectors, as on the desktop. Lane-wise IEEE
# arithmetic: the same bits as scalar code.
add_compile_options(-msimd128)

# Emscripten's sysroot carries the EGL and GL ES headers, and its linker supplies EGL and
# WebGL's GL ES 2. GL ES 1.x is our own layer over WebGL (platform/web/GLES1OverWebGL.cpp, over
# the plain state of the gles1_state library), for exactly the calls the program makes.
add_library(PkgConfig::EGL INTERFACE IMPORTED)
add_library(PkgConfig::GLESV1 INTERFACE IMPORTED)

# EGL's pbuffer entry point, which Emscripten leaves out: it answers that there are none.
add_library(water_egl_without_pbuffers STATIC
  ${PROJECT_SOURCE_DIR}/platform/web/EGLWithoutPbuffers.cpp)
target_link_libraries(PkgConfig::EGL INTERFACE water_egl_without_pbuffers)
add_library(water_gles1_over_webgl STATIC ${PROJECT_SOURCE_DIR}/platform/web/GLES1OverWebGL.cpp)
target_link_libraries(water_gles1_over_webgl PRIVATE gles1_state)
target_link_libraries(PkgConfig::GLESV1 INTERFACE water_gles1_over_webgl)
# The layer draws what it gathered before a frame's context stops being current.
target_link_options(PkgConfig::GLESV1 INTERFACE -Wl,--wrap=eglMakeCurrent -Wl,--wrap=eglWaitGL)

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
