# cmake -P offline-files.cmake: writes the installable page's files into the page folder, once the
# page is built: the icons, the manifest, the registering script and the service worker, whose
# list is the page's files as they exist and whose cache is named by the version and their digest.
# In: PAGE_DIR, SOURCE_DIR, VERSION_FILE, ICON_DIR, PAGE_FILES (';'-separated), START_PAGE,
# THEME_COLOUR, BACKGROUND_COLOUR.

if(NOT EXISTS ${VERSION_FILE})
  message(FATAL_ERROR "${VERSION_FILE} is missing: configure the build again")
endif()
file(READ ${VERSION_FILE} WATER_VERSION)
string(STRIP "${WATER_VERSION}" WATER_VERSION)

# The icons our generator drew for the desktop, at the sizes a home screen asks for.
file(MAKE_DIRECTORY ${PAGE_DIR}/icons)
set(icons "")
foreach(size 256 512)
  set(icon ${ICON_DIR}/${size}x${size}/apps/water-demo.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "${icon} is missing: the page's icons come from the desktop build: "
                        "cmake --build --preset release --target water_icons")
  endif()
  configure_file(${icon} ${PAGE_DIR}/icons/water-demo-${size}.png COPYONLY)
  list(APPEND icons icons/water-demo-${size}.png)
endforeach()

set(WATER_THEME_COLOUR ${THEME_COLOUR})
set(WATER_BACKGROUND_COLOUR ${BACKGROUND_COLOUR})
set(WATER_START_PAGE ${START_PAGE})
configure_file(${SOURCE_DIR}/manifest.webmanifest.in ${PAGE_DIR}/manifest.webmanifest @ONLY)
configure_file(${SOURCE_DIR}/register.js.in ${PAGE_DIR}/register.js @ONLY)

# The worker lists only files that exist; their digest tells one build from another even when
# the version stays (a rebuilt page replaces the kept one).
set(files ${PAGE_FILES} register.js manifest.webmanifest ${icons})
set(digests "")
set(quoted "")
foreach(file ${files})
  if(NOT EXISTS ${PAGE_DIR}/${file})
    message(FATAL_ERROR "${PAGE_DIR}/${file} is missing: the page's build did not write it, "
                        "so the offline list (web/pwa/CMakeLists.txt) must not name it")
  endif()
  file(SHA256 ${PAGE_DIR}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(WATER_BUILD_ID ${WATER_VERSION}-${digest})
list(JOIN quoted ", " WATER_OFFLINE_FILES)
configure_file(${SOURCE_DIR}/service-worker.js.in ${PAGE_DIR}/service-worker.js @ONLY)
