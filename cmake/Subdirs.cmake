# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order.
function(karvelo_add_subdirectories)
  file(GLOB entries RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(entry IN_LIST KARVELO_SKIP_DIRS)
      continue()  # a developer's partial build: -DKARVELO_SKIP_DIRS="desktop;render"
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
