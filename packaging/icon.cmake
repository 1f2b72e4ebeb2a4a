# The game's own copy of its icon, drawn from timpa.svg at the sizes
# taskbars and window switchers ask for (X carries every one of them with
# each window, so none larger than they show): Qt reads no SVG without its Svg
# module, which the game does without. Desktops read the installed SVG
# themselves. The benchmark's and the cost check's drivers link it too, so
# they start as the game does.
find_program(TIMPA_RSVG rsvg-convert REQUIRED)
set(TIMPA_ICON_SIZES 16 24 32 48 64 128)
set(TIMPA_ICON_PNGS "")
foreach(size ${TIMPA_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icon/timpa-${size}.png)
  add_custom_command(OUTPUT ${png}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/timpa.svg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
    COMMAND ${TIMPA_RSVG} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/packaging/timpa.svg
    VERBATIM)
  list(APPEND TIMPA_ICON_PNGS ${png})
endforeach()
add_library(timpa_icon OBJECT)
qt_add_resources(timpa_icon timpa_icon PREFIX /timpa BASE ${CMAKE_BINARY_DIR}/icon FILES ${TIMPA_ICON_PNGS})
target_link_libraries(timpa PRIVATE timpa_icon)
