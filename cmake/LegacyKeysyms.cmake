# Writes the table of X11's legacy key symbols by the character each one
# types (Latin-2/3/4/9, Cyrillic, Greek, Arabic, Hebrew, Thai...), read from
# the system's keysymdef.h: X keymaps list these letters under those symbols.
# Only exact entries ("/* U+xxxx */"); characters below 0x100 are their own
# symbols. Without the header (no X11) the table is empty.
# usage: cmake -DHEADER=keysymdef.h -DOUTPUT=file.cpp -P LegacyKeysyms.cmake
set(pairs "")
if(EXISTS "${HEADER}")
  file(STRINGS "${HEADER}" lines REGEX "^#define XK_[A-Za-z0-9_]+ +0x[0-9a-fA-F]+ +/\\* U\\+[0-9A-Fa-f]+ ")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "0x([0-9a-fA-F]+) +/\\* U\\+([0-9A-Fa-f]+)" found "${line}")
    set(keysym "${CMAKE_MATCH_1}")
    set(code "${CMAKE_MATCH_2}")
    math(EXPR keysymValue "0x${keysym}")
    math(EXPR codeValue "0x${code}")
    if(codeValue GREATER_EQUAL 256 AND keysymValue LESS 16777216 AND NOT keysymValue EQUAL codeValue)
      # Zero-padded so that a text sort is a numeric one.
      string(LENGTH "${code}" digits)
      math(EXPR padding "6 - ${digits}")
      string(REPEAT "0" ${padding} zeros)
      string(TOLOWER "${zeros}${code}:${keysym}" pair)
      list(APPEND pairs "${pair}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES pairs)
  list(SORT pairs)
endif()

set(rows "")
foreach(pair IN LISTS pairs)
  string(REPLACE ":" ", 0x" row "${pair}")
  string(APPEND rows "    { 0x${row} },\n")
endforeach()
if(rows STREQUAL "")
  set(body "LegacyKeysymTable legacyKeysymTable() noexcept { return {}; }\n")
else()
  set(body "namespace\n{\nconstexpr LegacyKeysym kLegacyKeysyms[] = {\n${rows}};\n} // namespace\n\n"
           "LegacyKeysymTable legacyKeysymTable() noexcept { return { std::begin (kLegacyKeysyms), std::end (kLegacyKeysyms) }; }\n")
endif()
set(text "// Generated at build time from ${HEADER} by cmake/LegacyKeysyms.cmake.\n#include \"editing/KeySymbols.h\"\n\n#include <iterator>\n\nnamespace tarvo\n{\n${body}} // namespace tarvo\n")
# Rewritten only when it changes, so that nothing recompiles for nothing.
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
