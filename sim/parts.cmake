# The sources of the simulator's play/, pack/ and editor/ layers, without the command line and
# the HTTP server, and the module's readers they use: one list per layer for its library
# (sim/CMakeLists.txt), and all three for the editor's request fuzzer (fuzz/CMakeLists.txt), which
# builds them sanitized.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH velomark_source_root)
set(VELOMARK_SIM_PLAY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/play/hud_loss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/json_number.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/layout_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/money_settle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/picture_proportions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/png_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/preview_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/preview_states.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/run_outputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/scenario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/scenario_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/settings_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/snapshot_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/widget_draws.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/widgets.cpp
  ${velomark_source_root}/core/number_conversion.cpp
  ${velomark_source_root}/platform/profile_format.cpp
  ${velomark_source_root}/platform/profile_reader.cpp
)
# The bundled HUD, built into the pack layer (sim/pack/bundled_hud.h) in the folder that
# includes this list.
set(VELOMARK_BUNDLED_HUD ${velomark_source_root}/assets/SAMPFUNCS/Velomark)
file(GLOB_RECURSE VELOMARK_BUNDLED_HUD_FILES CONFIGURE_DEPENDS ${VELOMARK_BUNDLED_HUD}/*.png)
list(PREPEND VELOMARK_BUNDLED_HUD_FILES ${VELOMARK_BUNDLED_HUD}/Velomark.ini)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/bundled_hud_files.cpp
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/bundled_hud_files.cpp
          -DBASE=${VELOMARK_BUNDLED_HUD} "-DFILES=${VELOMARK_BUNDLED_HUD_FILES}"
          -DHEADER=sim/pack/bundled_hud.h -DSTRUCT=BundledFile -DFUNCTION=BundledHudFiles
          -P ${velomark_source_root}/cmake/embed_files.cmake
  DEPENDS ${VELOMARK_BUNDLED_HUD_FILES} ${velomark_source_root}/cmake/embed_files.cmake
  VERBATIM)
set(VELOMARK_SIM_PACK_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pack/bundled_hud.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/bundled_hud_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/hud_writes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/installed_hud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/pack_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/pack_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/pack_install.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/pack_reading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/pack_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/pack_trial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/release_checksums.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/release_install.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/screen_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/settings_update.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pack/sha256.cpp
)
set(VELOMARK_SIM_EDITOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/editor/base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/editor_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/editor_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/editor_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/editor_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/first_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/frame_answer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/folder_port.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/frame_pieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/game_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/json_answer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/json_depth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/loaded_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/pack_routes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/pack_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/page_facts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/random_token.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/request_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/request_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/request_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/settings_answer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/settings_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/shown_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/texture_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/tried_pack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/web_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor/widget_boxes.cpp
)
set(VELOMARK_SIM_PARTS_SOURCES ${VELOMARK_SIM_PLAY_SOURCES} ${VELOMARK_SIM_PACK_SOURCES}
  ${VELOMARK_SIM_EDITOR_SOURCES})
