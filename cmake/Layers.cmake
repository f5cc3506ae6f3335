# SPDX-License-Identifier: GPL-3.0-or-later
# Each layer's sources are the .cpp files of its folders (tests and benchmarks apart),
# so adding a file to a layer needs no edit here.
function(quillon_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
