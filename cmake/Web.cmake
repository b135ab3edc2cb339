# The WebAssembly build (emcmake, see scripts/build-web): the libraries the desktop build finds
# as Debian packages, made here under the same target names, so the modules' CMakeLists.txt
# stay as they are apart from skipping their find calls.
#
# MF_WEB_DEPS: a folder under build/ that scripts/build-web filled with
#   include/      symlinks to the header-only packages (nlohmann, CLI, stb, boost) and to
#                 Recast/Detour's headers as recastnavigation/*.h
#   bullet3-3.24/ and recastnavigation-1.5.1/, unpacked from ../shared/third_party
# Never /usr/include itself: its C library headers are not emscripten's.

if(NOT MF_WEB_DEPS)
  message(FATAL_ERROR "MF_WEB_DEPS is not set: configure the web build through scripts/build-web")
endif()
set(MF_WEB_INCLUDE ${MF_WEB_DEPS}/include)

# One thread: the page runs without pthreads, so it needs no cross-origin isolation headers.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

foreach(header_only nlohmann_json::nlohmann_json CLI11::CLI11 Boost::stacktrace_backtrace)
  add_library(${header_only} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${header_only} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MF_WEB_INCLUDE})
endforeach()

# Everything the desktop build takes from pkg-config; on the web the GL ES 3 / EGL / GLFW /
# OpenAL layers are emscripten's own, chosen at link time (mf_web_app).
foreach(provided PkgConfig::MF_GLES PkgConfig::MF_EGL PkgConfig::MF_GLFW OpenAL::OpenAL)
  add_library(${provided} INTERFACE IMPORTED GLOBAL)
endforeach()

# stb's image writer is compiled by Debian into libstb; here one translation unit of ours.
set(mf_stb_source ${CMAKE_BINARY_DIR}/stb_image_write.c)
file(WRITE ${mf_stb_source} "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")
enable_language(C)
add_library(mf_web_stb STATIC ${mf_stb_source})
target_include_directories(mf_web_stb PUBLIC ${MF_WEB_INCLUDE})
add_library(PkgConfig::MF_STB ALIAS mf_web_stb)

# Bullet: the three libraries the game uses, from the same version's sources.
set(mf_bullet ${MF_WEB_DEPS}/bullet3-3.24/src)
file(GLOB_RECURSE mf_bullet_sources
  ${mf_bullet}/LinearMath/*.cpp ${mf_bullet}/BulletCollision/*.cpp ${mf_bullet}/BulletDynamics/*.cpp)
add_library(mf_web_bullet STATIC ${mf_bullet_sources})
target_include_directories(mf_web_bullet SYSTEM PUBLIC ${mf_bullet})
target_compile_options(mf_web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS mf_web_bullet)

# Recast and Detour: engine/navigation finds them through these variables.
set(mf_recast ${MF_WEB_DEPS}/recastnavigation-1.5.1)
file(GLOB mf_recast_sources ${mf_recast}/Recast/Source/*.cpp)
file(GLOB mf_detour_sources ${mf_recast}/Detour/Source/*.cpp)
file(GLOB mf_crowd_sources ${mf_recast}/DetourCrowd/Source/*.cpp)
add_library(mf_web_recast STATIC ${mf_recast_sources})
add_library(mf_web_detour STATIC ${mf_detour_sources})
add_library(mf_web_detour_crowd STATIC ${mf_crowd_sources})
target_include_directories(mf_web_recast PRIVATE ${mf_recast}/Recast/Include)
target_include_directories(mf_web_detour PRIVATE ${mf_recast}/Detour/Include)
target_include_directories(mf_web_detour_crowd PRIVATE ${mf_recast}/Detour/Include ${mf_recast}/DetourCrowd/Include)
foreach(lib mf_web_recast mf_web_detour mf_web_detour_crowd)
  target_compile_options(${lib} PRIVATE -w)
endforeach()
set(RECAST_INCLUDE_DIR ${MF_WEB_INCLUDE} CACHE PATH "" FORCE)
set(RECAST_LIBRARY mf_web_recast CACHE STRING "" FORCE)
set(DETOUR_LIBRARY mf_web_detour CACHE STRING "" FORCE)
set(DETOUR_CROWD_LIBRARY mf_web_detour_crowd CACHE STRING "" FORCE)

# emscripten 3.1.6's C++ library has no <coroutine> yet; ours stands in for it.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/app/mergefront/web/compat)
# The desktop build finds header-only packages in /usr/include without asking; here every
# module gets the folder of symlinks.
include_directories(SYSTEM ${MF_WEB_INCLUDE})

# Exceptions are caught in the code (data errors, parse errors): emscripten turns catching off
# unless told.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# mf_web_app(TARGET): the program as a page: index.html from the shell, the data files and the
# fonts preloaded into the virtual file system, WebGL 2, OpenAL on Web Audio, IndexedDB.
function(mf_web_app target)
  set(web ${PROJECT_SOURCE_DIR}/app/mergefront/web)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV,callMain]
    -lopenal -lidbfs.js
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html)
endfunction()
