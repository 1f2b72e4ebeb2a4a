# Writes the level file with "false" (no line break) when it is not there.
if(NOT EXISTS "${LEVEL_FILE}")
  file(WRITE "${LEVEL_FILE}" "false")
endif()
