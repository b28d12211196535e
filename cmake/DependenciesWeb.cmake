# The same outside libraries for the WebAssembly build, under the target names the native build
# uses, so no module knows which build it is in. SDL2, Bullet and SQLite come from
# build/web-deps (scripts/install-deps-web); OpenAL and WebGL 2 from Emscripten itself; the
# header-only libraries from the system's headers, one folder each (never all of /usr/include).
set(BREACHLINE_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "scripts/install-deps-web output")
option(BREACHLINE_WEB_THREADS "Browser build with threads (needs a cross-origin isolated page)" OFF)
if(BREACHLINE_WEB_THREADS)
  set(web_prefix ${BREACHLINE_WEB_DEPS}/prefix-mt)
  set(web_deps_command "scripts/install-deps-web --threads")
  # Every object shares one memory: the libraries above were built with -pthread too.
  add_compile_options(-pthread)
  add_link_options(-pthread -sPTHREAD_POOL_SIZE=8)
else()
  set(web_prefix ${BREACHLINE_WEB_DEPS}/prefix)
  set(web_deps_command "scripts/install-deps-web")
endif()
if(NOT EXISTS ${web_prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "web libraries missing in ${web_prefix}: run ${web_deps_command}")
endif()

# Only the named header folders of the system, through links in one folder of our own.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann fmt spdlog CLI stb)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(bl_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS;DEFINES" ${ARGN})
  target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  target_link_libraries(${name} INTERFACE ${arg_LIBS})
  target_link_options(${name} INTERFACE ${arg_OPTIONS})
  target_compile_definitions(${name} INTERFACE ${arg_DEFINES})
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
bl_web_interface(glm::glm INCLUDES ${web_headers})
bl_web_interface(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
bl_web_interface(spdlog::spdlog INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY)
bl_web_interface(CLI11::CLI11 INCLUDES ${web_headers})
bl_web_interface(PkgConfig::STB INCLUDES ${web_headers}/stb)
bl_web_interface(SQLite::SQLite3 INCLUDES ${web_prefix}/include LIBS ${web_prefix}/lib/libsqlite3.a)
bl_web_interface(SDL2::SDL2 INCLUDES ${web_prefix}/include ${web_prefix}/include/SDL2
  LIBS ${web_prefix}/lib/libSDL2.a)
bl_web_interface(PkgConfig::BULLET INCLUDES ${web_prefix}/include/bullet
  LIBS ${web_prefix}/lib/libBulletDynamics.a ${web_prefix}/lib/libBulletCollision.a
       ${web_prefix}/lib/libLinearMath.a)
bl_web_interface(OpenAL::OpenAL LIBS -lopenal)
bl_web_interface(PkgConfig::GLESV2 OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3)
bl_web_interface(PkgConfig::EGL)
# No libcurl in the browser: the network layer goes through the browser's fetch.
bl_web_interface(CURL::libcurl OPTIONS -sFETCH)

# Navigation: the same library, compiled for the web by scripts/install-deps-web.
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${web_prefix}/include/recastnavigation)
target_link_libraries(recast INTERFACE ${web_prefix}/lib/libDetourCrowd.a
  ${web_prefix}/lib/libDetourTileCache.a ${web_prefix}/lib/libDetour.a ${web_prefix}/lib/libRecast.a)

# The web toolchain's standard library files coroutines under std::experimental.
add_compile_options(-fcoroutines-ts -isystem ${CMAKE_SOURCE_DIR}/cmake/web-include)
# EM_ASM's JavaScript names its arguments $0, $1 ...
add_compile_options(-Wno-dollar-in-identifier-extension)

# glTF models: the header-only reader, its implementation compiled once in the web build.
if(NOT EXISTS ${web_headers}/tinygltf/tiny_gltf.h)
  file(MAKE_DIRECTORY ${web_headers}/tinygltf)
  file(CREATE_LINK /usr/include/tiny_gltf.h ${web_headers}/tinygltf/tiny_gltf.h SYMBOLIC)
endif()
bl_web_interface(TinyGLTF::TinyGLTF INCLUDES ${web_headers}/tinygltf ${web_headers}
  ${web_headers}/stb)
