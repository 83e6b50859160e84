# The two panel pictures are drawn at build time from the control table by a
# small console tool (tools/panelart) and compiled in as binary data, as runs
# along their rows (ui/editor/PanelRuns.h), which decode far faster than PNG; the
# tool writes the same pictures as PNG files beside them, to look at.
juce_add_console_app(tarvo-panelart PRODUCT_NAME "tarvo-panelart")
target_sources(tarvo-panelart PRIVATE
  ${CMAKE_SOURCE_DIR}/tools/panelart/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/panelart/PanelArt.cpp
  ${CMAKE_SOURCE_DIR}/ui/editor/PanelControls.cpp
  ${CMAKE_SOURCE_DIR}/ui/editor/PanelRuns.cpp
  ${CMAKE_SOURCE_DIR}/ui/editor/AreaScaler.cpp)
target_include_directories(tarvo-panelart PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(tarvo-panelart PRIVATE JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0)
target_link_libraries(tarvo-panelart PRIVATE juce::juce_graphics juce::juce_recommended_config_flags)

set(TARVO_PANEL_DIR ${CMAKE_BINARY_DIR}/panels)
set(TARVO_PANEL_IMAGES ${TARVO_PANEL_DIR}/panel_p2_clair.runs ${TARVO_PANEL_DIR}/panel_p2_sombre.runs)
set(TARVO_PANEL_PICTURES ${TARVO_PANEL_DIR}/panel_p2_clair.png ${TARVO_PANEL_DIR}/panel_p2_sombre.png)
set(TARVO_PANEL_FONTS /usr/share/fonts/truetype/jetbrains-mono)
set(TARVO_PANEL_LIST ${CMAKE_BINARY_DIR}/juce_binarydata_TarvoPanels/JuceLibraryCode/input_file_list)
# The binary-data step wants its files at configure time: empty ones stand in
# until the first build draws them.
file(MAKE_DIRECTORY ${TARVO_PANEL_DIR})
foreach(image IN LISTS TARVO_PANEL_IMAGES)
  if(NOT EXISTS ${image})
    file(TOUCH ${image})
  endif()
endforeach()
# The binary-data step depends on its list file only: the list is written again
# as an output here (from a copy made now), so new pictures are encoded again in
# the same build, and a clean that deletes the list leaves it whole.
set(TARVO_PANEL_LIST_COPY ${TARVO_PANEL_DIR}/input_file_list)
list(JOIN TARVO_PANEL_IMAGES "\n" panel_list_text)
file(WRITE ${TARVO_PANEL_LIST_COPY} "${panel_list_text}\n")
add_custom_command(OUTPUT ${TARVO_PANEL_IMAGES} ${TARVO_PANEL_PICTURES} ${TARVO_PANEL_LIST}
  COMMAND tarvo-panelart ${TARVO_PANEL_FONTS} ${TARVO_PANEL_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${TARVO_PANEL_LIST_COPY} ${TARVO_PANEL_LIST}
  COMMAND ${CMAKE_COMMAND} -E touch ${TARVO_PANEL_LIST}
  DEPENDS tarvo-panelart
  VERBATIM)
add_custom_target(tarvo-panel-images DEPENDS ${TARVO_PANEL_IMAGES} ${TARVO_PANEL_LIST})
juce_add_binary_data(TarvoPanels
  NAMESPACE TarvoPanels
  HEADER_NAME TarvoPanels.h
  SOURCES ${TARVO_PANEL_IMAGES})
add_dependencies(TarvoPanels tarvo-panel-images)
