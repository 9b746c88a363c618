# cmake -DSOURCE_DIR=... -P LayerCheck.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header of a layer above its own, or
# when a GUI-free file includes a header of a Qt part. The layers, lowest
# first: the GUI-free cores, then the Qt parts, then the tools and the
# program's main. A folder's core is "name", its Qt part "name/gui".
set(layers
    platform shell library model simulation postprocessor
    resources shell/gui postprocessor/gui simulation/gui editor texteditor
    cli cli/gui shell/main)
set(gui_layers resources shell/gui postprocessor/gui simulation/gui editor texteditor
    cli/gui shell/main)

# The layer of a path relative to the source tree (or of an include path).
function(layer_of path out)
  string(REGEX MATCH "^([a-z]+)/((gui|main)/)?" prefix "${path}")
  set(folder "${CMAKE_MATCH_1}")
  set(part "${CMAKE_MATCH_3}")
  if(part AND "${folder}/${part}" IN_LIST layers)
    set(${out} "${folder}/${part}" PARENT_SCOPE)
  else()
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

set(violations "")
foreach(folder platform shell library model simulation postprocessor resources editor texteditor
        cli)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    layer_of("${rel}" own)
    list(FIND layers "${own}" own_rank)
    set(own_is_gui FALSE)
    if(own IN_LIST gui_layers)
      set(own_is_gui TRUE)
    endif()
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      layer_of("${header}" target)
      list(FIND layers "${target}" target_rank)
      if(target_rank LESS 0)
        continue()
      endif()
      if(target_rank GREATER own_rank)
        string(APPEND violations "  ${rel}: ${header} belongs to ${target}, above ${own}\n")
      elseif(NOT own_is_gui AND target IN_LIST gui_layers)
        string(APPEND violations "  ${rel}: ${header} is Qt code, ${own} is GUI-free\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  string(REPLACE ";" " " order "${layers}")
  message(FATAL_ERROR "Includes against the layers (lowest first: ${order}):\n${violations}")
endif()
