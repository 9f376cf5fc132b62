# The page: marrowick.html (from shell.html), marrowick.js, marrowick.wasm and marrowick.data
# (the packaged content, fonts included, preloaded into /marrowick before the game starts).
set(_web ${CMAKE_SOURCE_DIR}/cmake/web)
set(_src ${CMAKE_SOURCE_DIR})
# Fonts are read from the paths the desktop finds them at (engine/text/Font.cpp).
set(_fonts
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
# "SHELL:" keeps cmake from folding the repeated option into one.
set(_preload
  "SHELL:--preload-file ${_src}/assets/Resources@/marrowick/assets/Resources"
  "SHELL:--preload-file ${_src}/assets/StreamingAssets@/marrowick/assets/StreamingAssets"
  "SHELL:--preload-file ${_src}/content@/marrowick/content"
  "SHELL:--exclude-file *.md")
foreach(f ${_fonts})
  if(EXISTS ${f})
    list(APPEND _preload "SHELL:--preload-file ${f}@${f}")
  else()
    message(WARNING "font ${f} not found: the page will show no text in its script")
  endif()
endforeach()
set_target_properties(marrowick PROPERTIES SUFFIX ".html")
target_link_options(marrowick PRIVATE
  ${_preload}
  "SHELL:--shell-file ${_web}/shell.html"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=4194304
  -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1
  # SDL's audio calls these page functions; the first resumes the audio on the first touch,
  # click or key, as browsers require. (A file: the shell would eat the "$" of the names.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library_funcs.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','addRunDependency','removeRunDependency']")
set_property(TARGET marrowick APPEND PROPERTY LINK_DEPENDS ${_web}/shell.html)

# One guess timed under node (bench/web_budgets.sh): the page's classifier runtime and model.
add_executable(web_guess_bench ${CMAKE_SOURCE_DIR}/bench/web/guess_bench.cpp)
target_link_libraries(web_guess_bench PRIVATE tflite_c)
set_target_properties(web_guess_bench PROPERTIES SUFFIX ".js")
target_link_options(web_guess_bench PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/Resources/models/model_middle.tflite@/model.tflite")
