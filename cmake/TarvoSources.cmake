# The plug-in's shared-code target "TARVO" is the one library that holds the
# JUCE modules and every source of the system; the wrappers, the tests and the
# tools all link it.
set(TARVO_FORMATS VST3)
if(TARVO_STANDALONE)
  set(TARVO_FORMATS VST3 Standalone)
endif()

juce_add_plugin(TARVO
  COMPANY_NAME "Korvel Audio"
  PRODUCT_NAME "TARVO"
  VERSION 1.0.0
  PLUGIN_MANUFACTURER_CODE Kvrl
  PLUGIN_CODE Trvo
  IS_SYNTH TRUE
  NEEDS_MIDI_INPUT TRUE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS TRUE
  VST3_CATEGORIES Instrument Synth
  FORMATS ${TARVO_FORMATS}
  COPY_PLUGIN_AFTER_BUILD FALSE)
include(${CMAKE_CURRENT_LIST_DIR}/Vst3WrapperMend.cmake)

juce_add_binary_data(TarvoResources
  NAMESPACE TarvoResources
  HEADER_NAME TarvoResources.h
  SOURCES /usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf)
include(${CMAKE_CURRENT_LIST_DIR}/PanelImages.cmake)

file(GLOB_RECURSE TARVO_SYSTEM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/machines/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_SOURCE_DIR}/editing/*.cpp
  ${CMAKE_SOURCE_DIR}/project/*.cpp
  ${CMAKE_SOURCE_DIR}/ui/*.cpp)
target_sources(TARVO PRIVATE ${TARVO_SYSTEM_SOURCES})

# The X11 legacy key symbols by character, read from the system's header.
set(TARVO_KEYSYM_HEADER /usr/include/X11/keysymdef.h)
set(TARVO_KEYSYM_TABLE ${CMAKE_BINARY_DIR}/generated/LegacyKeysyms.cpp)
set(TARVO_KEYSYM_INPUTS ${CMAKE_CURRENT_LIST_DIR}/LegacyKeysyms.cmake)
if(EXISTS ${TARVO_KEYSYM_HEADER})
  list(APPEND TARVO_KEYSYM_INPUTS ${TARVO_KEYSYM_HEADER})
endif()
add_custom_command(OUTPUT ${TARVO_KEYSYM_TABLE}
  COMMAND ${CMAKE_COMMAND} -DHEADER=${TARVO_KEYSYM_HEADER} -DOUTPUT=${TARVO_KEYSYM_TABLE}
          -P ${CMAKE_CURRENT_LIST_DIR}/LegacyKeysyms.cmake
  DEPENDS ${TARVO_KEYSYM_INPUTS}
  VERBATIM)
target_sources(TARVO PRIVATE ${TARVO_KEYSYM_TABLE})
target_include_directories(TARVO PUBLIC ${CMAKE_SOURCE_DIR})

target_compile_definitions(TARVO PUBLIC
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_PLUGINHOST_VST3=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  LINK_PLATFORM_LINUX=1)

# The metal machines' oscillator bank vectorises its selects only where the
# compiler may ignore floating-point traps (the code never reads the exception
# flags). Not for the whole build: elsewhere it turns well-predicted branches
# into slower selects.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(
    ${CMAKE_SOURCE_DIR}/machines/metal/MetalCluster.cpp
    ${CMAKE_SOURCE_DIR}/machines/metal/MtCym.cpp
    ${CMAKE_SOURCE_DIR}/machines/metal/MtHat.cpp
    TARGET_DIRECTORY TARVO
    PROPERTIES COMPILE_OPTIONS "-fno-trapping-math")
endif()

target_link_libraries(TARVO
  PRIVATE
    TarvoResources
    TarvoPanels
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_dsp
    juce::juce_gui_extra
  PUBLIC
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags
    PkgConfig::AUDIOCODECS
    pugixml::shared
    Threads::Threads)

# The standalone app is our own: it fills the window slots of the bar's window
# controls before the framework's window builds the editor.
if(TARVO_STANDALONE)
  target_sources(TARVO_Standalone PRIVATE ${CMAKE_SOURCE_DIR}/standalone/StandaloneApp.cpp
    ${CMAKE_SOURCE_DIR}/standalone/TarvoWindow.cpp ${CMAKE_SOURCE_DIR}/standalone/ManagerHold.cpp)
  target_compile_definitions(TARVO_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
  # The window asks the window manager's state of it on a connection of its own.
  find_package(X11 REQUIRED)
  target_link_libraries(TARVO_Standalone PRIVATE X11::X11)
endif()

# Executables that use the system (tests, tools) see what the wrappers see.
function(tarvo_use_core target)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:TARVO,INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:TARVO,COMPILE_DEFINITIONS>)
  target_link_libraries(${target} PRIVATE TARVO)
endfunction()

add_subdirectory(tools)
if(TARVO_FUZZ)
  add_subdirectory(fuzz)
endif()
if(TARVO_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
