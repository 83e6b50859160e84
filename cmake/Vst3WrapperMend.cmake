# The framework's VST3 wrapper, mended where it reads the end of a host's state.
#
# JuceVST3Component::setStateInformation in juce_VST3_Wrapper.cpp takes the 64-bit size
# written before "JUCEPrivateData" as it stands ("size -= privateDataSize +
# jucePrivDataIdentifierSize + sizeof (uint64);"): a size larger than the state wraps, the
# section is read far outside the bytes and the wrapped rest reaches the plug-in as an int
# of any value. setJucePrivateStateInformation reads the section with the recursive
# "ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes))": a deep tree
# overflows the stack. The mended copy hands the bytes to tarvo::splitVst3State
# (project/Vst3PrivateSection.h), which checks the size against the bytes received and
# reads the tree's root only. The copy is made at configure time in the build folder and
# compiled in place of the module's VST3 source; configure stops when the framework's
# text is not the one mended here.

set(_mend_target juce_audio_plugin_client_VST3)
get_target_property(_mend_sources ${_mend_target} INTERFACE_SOURCES)
set(_mend_entry ${_mend_sources})
list(FILTER _mend_entry INCLUDE REGEX "/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$")
list(LENGTH _mend_entry _mend_found)
if(NOT _mend_found EQUAL 1)
  message(FATAL_ERROR "VST3 wrapper mend: ${_mend_target} has no single juce_audio_plugin_client_VST3.cpp source")
endif()
get_filename_component(_mend_module ${_mend_entry} DIRECTORY)
set(_mend_original ${_mend_module}/VST3/juce_VST3_Wrapper.cpp)
set(_mend_copy ${CMAKE_BINARY_DIR}/generated/vst3-wrapper/juce_VST3_Wrapper.cpp)
file(READ ${_mend_original} _mend_text)
string(REPLACE "\r\n" "\n" _mend_text "${_mend_text}")

# Replaces the exact text `old` by `new` in _mend_text, once; stops the configure otherwise.
function(tarvo_mend what old new)
  string(FIND "${_mend_text}" "${old}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "VST3 wrapper mend: ${what} not found in ${_mend_original}; "
                        "the framework changed, check cmake/Vst3WrapperMend.cmake")
  endif()
  string(REPLACE "${old}" "${new}" mended "${_mend_text}")
  set(_mend_text "${mended}" PARENT_SCOPE)
endfunction()

tarvo_mend("the common header include"
[=[#include <juce_audio_processors/format_types/juce_VST3Common.h>
]=]
[=[#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "project/Vst3PrivateSection.h"
]=])

tarvo_mend("setJucePrivateStateInformation"
[=[    void setJucePrivateStateInformation (const void* data, int sizeInBytes)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr)
            {
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
            }
        }
    }
]=]
[=[    void setJucePrivateStateInformation (bool bypassed)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr)
                setBypassed (bypassed);
        }
    }
]=])

tarvo_mend("setStateInformation's private section"
[=[        auto size = (uint64) sizeAsInt;

        // Check if this data was written with a newer JUCE version
        // and if it has the JUCE private data magic code at the end
        auto jucePrivDataIdentifierSize = std::strlen (kJucePrivateDataIdentifier);

        if ((size_t) size >= jucePrivDataIdentifierSize + sizeof (int64))
        {
            auto buffer = static_cast<const char*> (data);

            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)
            {
                // found a JUCE private data section
                uint64 privateDataSize;

                std::memcpy (&privateDataSize,
                             buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64)),
                             sizeof (uint64));

                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }
        }

        if (size > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (size));
]=]
[=[        const auto parts = ::tarvo::splitVst3State (data, sizeAsInt > 0 ? (size_t) sizeAsInt : 0);

        if (parts.bypassed.has_value())
            setJucePrivateStateInformation (*parts.bypassed);

        if (parts.pluginBytes > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (parts.pluginBytes));
]=])

# Written beside and copied only when it differs, so a configure alone rebuilds nothing.
file(WRITE ${_mend_copy}.new "${_mend_text}")
file(COPY_FILE ${_mend_copy}.new ${_mend_copy} ONLY_IF_DIFFERENT)
file(REMOVE ${_mend_copy}.new)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_mend_original})
list(FIND _mend_sources ${_mend_entry} _mend_at)
list(REMOVE_AT _mend_sources ${_mend_at})
list(INSERT _mend_sources ${_mend_at} ${_mend_copy})
set_property(TARGET ${_mend_target} PROPERTY INTERFACE_SOURCES ${_mend_sources})
# The copy's relative includes ("../utility/...") resolve from the module's VST3 folder.
set_source_files_properties(${_mend_copy} PROPERTIES INCLUDE_DIRECTORIES ${_mend_module}/VST3)
