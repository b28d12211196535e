# bl_platform_sources(LIST): a file Foo.web.cpp is the browser's version of Foo.cpp: in the web
# build it replaces Foo.cpp, elsewhere it is left out.
function(bl_platform_sources list)
  set(kept "")
  foreach(file ${${list}})
    if(file MATCHES "\\.web\\.cpp$")
      if(EMSCRIPTEN)
        list(APPEND kept ${file})
      endif()
      continue()
    endif()
    string(REGEX REPLACE "\\.cpp$" ".web.cpp" web_version ${file})
    if(EMSCRIPTEN AND EXISTS ${web_version})
      continue()
    endif()
    list(APPEND kept ${file})
  endforeach()
  set(${list} ${kept} PARENT_SCOPE)
endfunction()

# bl_module(NAME DEPS ...): a library made of every .cpp under the calling folder.
# Globbing keeps each folder's file list in the folder itself; CONFIGURE_DEPENDS re-globs on build.
function(bl_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  bl_platform_sources(sources)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# bl_test_folder(LIBS ...): one test executable per folder under tests/, each test found by ctest.
function(bl_test_folder)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  get_filename_component(parent ${parent} NAME)
  set(target test_${parent}_${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(BREACHLINE_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/SanitizerOptions.cpp)
  endif()
  target_compile_definitions(${target} PRIVATE
    BREACHLINE_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}"
    BREACHLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(bl_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# bl_fuzz_target(NAME LIBS ...): a libFuzzer target from NAME.cpp. Under clang it links libFuzzer;
# otherwise it builds with a small driver that replays the corpus folder fuzz/corpus/NAME, and
# ctest runs that replay so every decoder's known inputs stay clean under the sanitizers.
function(bl_fuzz_target name)
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND BREACHLINE_LIBFUZZER)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    add_test(NAME fuzz_replay.${name}
      COMMAND fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
endfunction()

# bl_embed_text(TARGET FILE HEADER NAME): the text of FILE (a shipped data file) as the constant
# NAME in the generated header HEADER (included as "HEADER"), made when the build is configured
# and made again when the file changes. A reader's built-in fallback is the shipped file itself,
# so the content has one source.
function(bl_embed_text target file header name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} BL_EMBEDDED_TEXT)
  set(BL_EMBEDDED_NAME ${name})
  get_filename_component(BL_EMBEDDED_FILE ${file} NAME)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/EmbeddedText.h.in
    ${CMAKE_CURRENT_BINARY_DIR}/generated/${header} @ONLY)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()
