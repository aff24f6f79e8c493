# Fails the configuration when end-to-end scenarios would never run: a *_test.cpp of the calling
# folder that is not built into a driver, or a group of scenarios (the first name of TEST_F or
# TEST_P) that no ctest entry runs. built: the folder's sources in a driver; groups: the groups
# that ctest entries run.
function(check_e2e_groups built groups)
  file(GLOB present RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(file ${present})
    if(NOT file IN_LIST built)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${file} is built into no end-to-end driver")
    endif()
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${file} lines REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]+,")
    foreach(line ${lines})
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" group "${line}")
      if(NOT group IN_LIST groups)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${file}: no ctest entry runs the group ${group}")
      endif()
    endforeach()
  endforeach()
endfunction()
