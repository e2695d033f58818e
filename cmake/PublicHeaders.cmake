# A target's users see its public headers and nothing else of its folder.
#
#   public_headers(target header...)
#
# Each header named (a path relative to the current source folder, kept as
# its include path) is linked into a folder of the target's own in the build
# tree, and that folder becomes the target's public include directory. The
# target's own sources find their folder's headers as usual, by the quoted
# include's search of the including file's folder.
function(public_headers target)
  set(folder ${PROJECT_BINARY_DIR}/public_headers/${target})
  file(REMOVE_RECURSE ${folder})
  foreach(header IN LISTS ARGN)
    get_filename_component(parent ${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${folder}/${header} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${folder})
  else()
    target_include_directories(${target} PUBLIC ${folder})
  endif()
endfunction()
