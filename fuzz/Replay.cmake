# The fuzz targets in the normal (gcc, ASan + UBSan) test build: each is linked with a plain main that
# runs it once over a few packaged files of its kind, so the targets keep compiling and the packaged
# inputs keep passing through them under the sanitizers, without clang or libFuzzer.
set(QUIBO_ASSETS ${CMAKE_SOURCE_DIR}/assets)
set(QUIBO_REPLAY_scene ${QUIBO_ASSETS}/Scenes)
set(QUIBO_REPLAY_template ${QUIBO_ASSETS}/Resources/Prefabs)
set(QUIBO_REPLAY_skeleton ${QUIBO_ASSETS}/Resources/Animations/Egg_Shell.skel.json
    ${QUIBO_ASSETS}/Resources/Animations/Stories/Eagle.skel.json)
set(QUIBO_REPLAY_animator ${QUIBO_ASSETS}/Resources/Animations/Transition)
set(QUIBO_REPLAY_configuration ${QUIBO_ASSETS}/Resources/Config)
set(QUIBO_REPLAY_preferences ${CMAKE_SOURCE_DIR}/fuzz/seeds/preferences)
set(QUIBO_REPLAY_image ${QUIBO_ASSETS}/Icons/quibo-abc-16.png ${QUIBO_ASSETS}/Icons/quibo-abc-64.png
    ${CMAKE_SOURCE_DIR}/tests/fixtures/Resources/RenderTest)
set(QUIBO_REPLAY_audio ${CMAKE_SOURCE_DIR}/tests/fixtures/Resources/AudioTest)
set(QUIBO_REPLAY_promotion ${CMAKE_SOURCE_DIR}/fuzz/seeds/promotion)
# The small generated fonts, honest and hostile, and the packaged one: too long for a fuzzing seed,
# but a moment's work to replay.
set(QUIBO_FONT_FIXTURES ${CMAKE_SOURCE_DIR}/tests/fixtures/Resources/FontTest)
set(QUIBO_REPLAY_font ${QUIBO_FONT_FIXTURES}/Tiny.ttf ${QUIBO_FONT_FIXTURES}/Giant.ttf
    ${QUIBO_FONT_FIXTURES}/Hostile.ttf ${QUIBO_ASSETS}/Resources/Fonts/Andika-Regular.ttf)
foreach(target scene template skeleton animator configuration preferences image audio promotion font)
  add_executable(fuzz_replay_${target} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_${target}.cpp
                 ${CMAKE_SOURCE_DIR}/fuzz/FuzzSupport.cpp ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  target_link_libraries(fuzz_replay_${target} PRIVATE quibo_systems quibo_all)
  target_compile_options(fuzz_replay_${target} PRIVATE ${QUIBO_WARNINGS})
  target_compile_definitions(fuzz_replay_${target} PRIVATE QUIBO_SOURCE_ASSETS="${QUIBO_ASSETS}")
  add_test(NAME FuzzTargetReplay.${target} COMMAND fuzz_replay_${target} ${QUIBO_REPLAY_${target}})
  set_tests_properties(FuzzTargetReplay.${target} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endforeach()
