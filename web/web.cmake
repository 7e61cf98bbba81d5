# The web build (configured with Debian's emcmake; see scripts/web-build.sh): the magazine
# compiled to WebAssembly for a page, with the C libraries built for the web by
# scripts/web-deps.sh. The build-time tools do not run in a browser: the font tables, the
# resource directory and the container come from the native build in ZV_HOST_BUILD.
set(ZV_HOST_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH "The native build whose generated files the web build takes")
set(ZV_WEB_DEPS "" CACHE PATH "Where scripts/web-deps.sh installed the web's libraries")
set(zv_host_container ${ZV_HOST_BUILD}/issue-pack/container.bin)
set(zv_host_directory ${ZV_HOST_BUILD}/issue-pack/resource_directory.cpp)
set(zv_host_fonts ${ZV_HOST_BUILD}/generated/bitmap_fonts.cpp)
foreach(f IN ITEMS ${zv_host_container} ${zv_host_directory} ${zv_host_fonts})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: build the native program first (make build), then the web build")
  endif()
endforeach()
if(NOT EXISTS ${ZV_WEB_DEPS}/lib/libxmp.a OR NOT EXISTS ${ZV_WEB_DEPS}/lib/libsodium.a)
  message(FATAL_ERROR "ZV_WEB_DEPS=${ZV_WEB_DEPS} holds no web libraries: run scripts/web-deps.sh first")
endif()

# The libraries under the names the folders link.
function(zv_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ZV_WEB_DEPS}/include)
  list(TRANSFORM ARGN PREPEND ${ZV_WEB_DEPS}/lib/)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
zv_web_library(PkgConfig::XMP libxmp.a)
zv_web_library(PkgConfig::SODIUM libsodium.a)
zv_web_library(PkgConfig::PNG libpng16.a libz.a)
zv_web_library(ZLIB::ZLIB libz.a)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# libxmp's header, built for the web, includes emscripten.h inside its extern "C": included
# first, it is C++ already when xmp.h asks for it.
add_compile_options(-include emscripten.h)
# The program leaves its loops by exceptions (the quick exit, fatal stops, Ctrl+Break), which
# emscripten only catches when asked to.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(zv_bitmap_fonts STATIC ${zv_host_fonts})
target_include_directories(zv_bitmap_fonts PUBLIC ${PROJECT_SOURCE_DIR}/src)
set(ZV_RESOURCE_DIRECTORY_CPP ${zv_host_directory})

add_subdirectory(src)

# zv.js and zv.wasm; the program file zedo#1.exe is zv.wasm with the container behind it.
add_executable(zv_page ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp ${ZV_RESOURCE_DIRECTORY_CPP})
target_link_libraries(zv_page PRIVATE zv_app zv_web)
set_target_properties(zv_page PROPERTIES OUTPUT_NAME zv SUFFIX .js)
# Asyncify: the program's waits (emscripten_sleep in the host's Pump) return to the browser
# and come back where they were, so the magazine's loops run as written.
target_link_options(zv_page PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=zv_yield,zv_sleep -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,callMain,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_zv_music_problem
  -sENVIRONMENT=web -sEXIT_RUNTIME=0)

# The page's own files: everything in web/ but this file and the service worker, which the
# build writes (scripts/web-offline.py) with the page's files and their version in it.
file(GLOB zv_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
list(FILTER zv_page_files EXCLUDE REGEX "\\.cmake$|/sw\\.js$")
set(zv_page_names ${zv_page_files})
list(TRANSFORM zv_page_names REPLACE ".*/" "")
set(zv_service_worker ${PROJECT_SOURCE_DIR}/web/sw.js)
set(zv_web_program "${CMAKE_BINARY_DIR}/zedo#1.exe")
set(zv_web_stamp ${CMAKE_BINARY_DIR}/program-file.stamp)
set(zv_favicon ${ZV_HOST_BUILD}/icon/64/zendavor.png)
# The installed page's icons (web/manifest.webmanifest): the favicon and these.
set(zv_icon_sizes 128 192 512)
set(zv_icon_names ${zv_icon_sizes})
list(TRANSFORM zv_icon_names REPLACE "(.+)" "icon-\\1.png")
set(zv_icon_sources ${zv_icon_sizes})
list(TRANSFORM zv_icon_sources REPLACE "(.+)" "${ZV_HOST_BUILD}/icon/\\1/zendavor.png")
set(zv_icon_copies)
foreach(size IN LISTS zv_icon_sizes)
  list(APPEND zv_icon_copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZV_HOST_BUILD}/icon/${size}/zendavor.png
       ${CMAKE_BINARY_DIR}/icon-${size}.png)
endforeach()
set(zv_icon_built ${zv_icon_names})
list(TRANSFORM zv_icon_built PREPEND ${CMAKE_BINARY_DIR}/)
# build-web/ holds the page beside the build; build-web/dist/ the page alone, each file also
# compressed, to be put on a server (make web-serve serves it).
add_custom_command(OUTPUT ${zv_web_stamp}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/web-program-file.py ${CMAKE_BINARY_DIR}/zv.wasm ${zv_host_container}
          "${zv_web_program}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${zv_page_files} ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${zv_favicon} ${CMAKE_BINARY_DIR}/favicon.png
  ${zv_icon_copies}
  # The service worker after everything it keeps: its version is a hash of them.
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/web-offline.py ${zv_service_worker} ${CMAKE_BINARY_DIR}
          ${zv_page_names} favicon.png ${zv_icon_names} zv.js "zedo#1.exe"
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/web-dist.py ${CMAKE_BINARY_DIR}/dist ${zv_favicon}
          ${zv_page_files} ${CMAKE_BINARY_DIR}/sw.js ${zv_icon_built}
          ${CMAKE_BINARY_DIR}/zv.js "${zv_web_program}"
  COMMAND ${CMAKE_COMMAND} -E touch ${zv_web_stamp}
  DEPENDS zv_page ${zv_host_container} ${zv_favicon} ${zv_icon_sources} ${PROJECT_SOURCE_DIR}/scripts/web-program-file.py
          ${PROJECT_SOURCE_DIR}/scripts/web-dist.py ${PROJECT_SOURCE_DIR}/scripts/web-offline.py ${zv_service_worker}
          ${zv_page_files}
  COMMENT "The program file for the page (zedo#1.exe), its service worker and the page to deploy (dist/)")
add_custom_target(zv_web_page ALL DEPENDS ${zv_web_stamp})
