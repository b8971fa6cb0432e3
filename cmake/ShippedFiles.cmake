# ship_beside(TARGET ITEMS...): copies each shipped file or folder (paths relative to
# the current source folder) next to TARGET's executable on every build, so a program
# run from the build finds its templates and settings as an installed one would.
function(ship_beside target)
  set(commands "")
  foreach(item IN LISTS ARGN)
    set(src "${CMAKE_CURRENT_SOURCE_DIR}/${item}")
    set(dst "$<TARGET_FILE_DIR:${target}>/${item}")
    if(IS_DIRECTORY "${src}")
      list(APPEND commands
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${dst}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${src}" "${dst}")
    else()
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${dst}")
    endif()
  endforeach()
  # A target of its own that always runs: an edited template is shipped again even
  # when no code changed.
  add_custom_target(${target}_shipped ALL ${commands} VERBATIM)
  add_dependencies(${target}_shipped ${target})
endfunction()
