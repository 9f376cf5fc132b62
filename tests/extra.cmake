# Tests that are not GoogleTest binaries.

# The .tflite exporter: PyTorch -> .tflite -> real TensorFlow Lite agrees with PyTorch.
add_test(NAME tflite_writer COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/tflite/test_writer.py)
set_tests_properties(tflite_writer PROPERTIES TIMEOUT 300)

# Episode 1 played through the whole game headless on a fresh data folder: every level won.
add_test(NAME play_levels_episode1
         COMMAND sh -c "rm -rf \"$1\" && exec \"$0\" --play-levels 1-20 --hearts 20 --data \"$1\""
                 $<TARGET_FILE:marrowick> ${CMAKE_BINARY_DIR}/play-levels-data)
set_tests_properties(play_levels_episode1 PROPERTIES TIMEOUT 1500
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# From the end of episode 1 through episode 2's entrance into its first levels.
add_test(NAME play_levels_into_episode2
         COMMAND sh -c "rm -rf \"$1\" && exec \"$0\" --play-levels 19-22 --hearts 20 --data \"$1\""
                 $<TARGET_FILE:marrowick> ${CMAKE_BINARY_DIR}/play-levels-episode2-data)
set_tests_properties(play_levels_into_episode2 PROPERTIES TIMEOUT 900
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# The newcomer's headless tour (what `scripts/run.sh` shows without a display) still gets where it says.
add_test(NAME headless_tour COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/tour.sh ${CMAKE_BINARY_DIR}/tour)
set_tests_properties(headless_tour PROPERTIES TIMEOUT 300 ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR}")

# Through the reference back end, set up as `scripts/run.sh --online` does: into the downloaded
# episode 4 from the end of episode 3, then from episode 4 into episode 5.
if(TARGET marrowick-server)
  add_test(NAME play_levels_online
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/with-backend.sh --build ${CMAKE_BINARY_DIR}
                   --data ${CMAKE_BINARY_DIR}/play-online/server --settings ${CMAKE_BINARY_DIR}/play-online/backend.json
                   --logs ${CMAKE_BINARY_DIR}/play-online --
                   sh -c "rm -rf \"$1\" \"$2\" && \"$0\" --play-levels 60-61 --hearts 20 --data \"$1\" && exec \"$0\" --play-levels 80-81 --hearts 20 --data \"$2\""
                   $<TARGET_FILE:marrowick> ${CMAKE_BINARY_DIR}/play-online/ep4 ${CMAKE_BINARY_DIR}/play-online/ep5)
  set_tests_properties(play_levels_online PROPERTIES TIMEOUT 900
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endif()

# The back end's tests use its library, its fuzz entry and its executable.
if(TARGET tests_server)
  target_link_libraries(tests_server PRIVATE marrowick_server_core)
  target_include_directories(tests_server PRIVATE ${CMAKE_SOURCE_DIR}/server/fuzz)
  target_compile_definitions(tests_server PRIVATE MW_SERVER_BIN="$<TARGET_FILE:marrowick-server>")
  add_dependencies(tests_server marrowick-server)
endif()

# The game against the back end, once more with the back end on PostgreSQL.
if(TARGET tests_e2e)
  target_link_libraries(tests_e2e PRIVATE marrowick_server_core)
  # The game processes get the headless drivers from the test (tests/harness/Process.h).
  gtest_discover_tests(tests_e2e TEST_SUFFIX .postgres DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS e2e ENVIRONMENT MW_E2E_STORAGE=postgres)
endif()

# The storage on SQLite and PostgreSQL, several instances behind nginx, a short load run.
if(TARGET tests_server_pg)
  target_link_libraries(tests_server_pg PRIVATE marrowick_server_core)
  target_compile_definitions(tests_server_pg PRIVATE MW_SERVER_BIN="$<TARGET_FILE:marrowick-server>"
                             MW_LOAD_BIN="$<TARGET_FILE:marrowick-load>")
  add_dependencies(tests_server_pg marrowick-server marrowick-load)
endif()

# Tracking and cross-promotion run against the back end in-process, and the kill tests run
# both executables.
foreach(area tracking crosspromo)
  if(TARGET tests_${area})
    target_link_libraries(tests_${area} PRIVATE marrowick_server_core)
    target_compile_definitions(tests_${area} PRIVATE MW_SERVER_BIN="$<TARGET_FILE:marrowick-server>")
    add_dependencies(tests_${area} marrowick marrowick-server)
  endif()
endforeach()

# The cloud save's tests run the back end in-process.
if(TARGET tests_cloud)
  target_link_libraries(tests_cloud PRIVATE marrowick_server_core)
endif()

# Two game processes and the back end.
if(TARGET tests_e2e_cloud)
  add_dependencies(tests_e2e_cloud marrowick marrowick-server)
endif()

# The browser version in headless Chromium: main menu, level 1 drawn and won, a reload that
# keeps the progress (tests/web/run.sh; skipped when emscripten or Chromium is missing). Alone:
# its page runs on the browser's real clock.
add_test(NAME web_browser COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${CMAKE_BINARY_DIR}/web-test)
set_tests_properties(web_browser PROPERTIES TIMEOUT 1800 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE
                     ENVIRONMENT "BUILD_WEB_DIR=${CMAKE_BINARY_DIR}/web")

# The browser build's classifier runtime (portable kernels) through the same runtime tests
# as the desktop's: the references of tests/tflite/data, the real TensorFlow Lite, resizes, refusals.
add_executable(tests_tflite_portable ${CMAKE_CURRENT_SOURCE_DIR}/tflite/RuntimeTest.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/tflite/ConformanceTest.cpp)
target_link_libraries(tests_tflite_portable PRIVATE tflite_c_portable GTest::gtest GTest::gtest_main)
target_include_directories(tests_tflite_portable PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tflite)
target_compile_definitions(tests_tflite_portable PRIVATE MW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MW_ASSETS_DIR="${MW_ASSETS_DIR}")
gtest_discover_tests(tests_tflite_portable TEST_PREFIX "portable." DISCOVERY_TIMEOUT 60)

# The whole-game benchmarks reach the screens they measure (their figures never fail a run).
if(MW_BUILD_BENCH)
  add_test(NAME bench_smoke COMMAND bash ${CMAKE_SOURCE_DIR}/bench/smoke.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(bench_smoke PROPERTIES TIMEOUT 300)
endif()
