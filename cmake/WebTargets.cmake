# The browser build's page: build/web/breachline.{html,js,wasm,data} with the web app manifest
# and icon, from the same libraries as the native game.
target_sources(bl_render PRIVATE ${CMAKE_SOURCE_DIR}/cmake/web/ThirdPartyImplementations.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/cmake/web/ThirdPartyImplementations.cpp
  PROPERTIES COMPILE_OPTIONS "-w")

set(BREACHLINE_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "where the page is written")
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/data/fonts/DejaVuSans.ttf)
if(EXISTS /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  list(APPEND web_fonts /usr/share/fonts/truetype/wqy/wqy-microhei.ttc@/data/fonts/wqy-microhei.ttc)
endif()
set(web_preload "")
foreach(entry ${CMAKE_SOURCE_DIR}/data@/data ${web_fonts})
  list(APPEND web_preload "SHELL:--preload-file ${entry}")
endforeach()

set_target_properties(breachline PROPERTIES SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${BREACHLINE_WEB_OUT})
target_link_options(breachline PRIVATE
  ${web_preload}
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/saves.js"
  -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','callMain']"
  "-sEXPORTED_FUNCTIONS=['_main','_bl_web_console']")
set_property(TARGET breachline APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
  ${CMAKE_SOURCE_DIR}/web/saves.js)

# The manifest and the icon beside the page, so a phone can add it to the home screen.
add_custom_target(web_page_files ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BREACHLINE_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
          ${CMAKE_SOURCE_DIR}/web/icon.svg ${BREACHLINE_WEB_OUT}/
  VERBATIM)
