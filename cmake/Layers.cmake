# The layers of the source tree, from the bottom: platform (the standard library and POSIX),
# platform_qt (the stand-ins on Qt), scale_profile (the record of what differs between the
# programs, header only), scoring (pure units without widgets), batch (cases and files of
# cases scored without a window, without Qt), windows (the windows and start-up),
# command_line (the Qt front of the batch layer: options, regional separator, PDF),
# programs. Each layer's target exports only its own headers, so that a layer sees the
# layers it links and no others: an include that runs upward, or sideways to a layer not
# linked, fails to build, however it is spelt.
#
# Sources name a header by its folder ("platform/FileIo.h"). A layer's include folder in the
# build tree is a real folder named as its source folder, holding one link per header of
# that folder and nothing else: a ".." inside it climbs into the layer's own include root,
# where no other layer is. A quoted include that climbs from the including file's own folder
# ("../scoring/X.h") would still reach the source tree, so every layer's build first checks
# that no #include in the sources holds "..".
option(CHECK_INCLUDES "Fail the build on any #include that holds \"..\"" ON)

if(CHECK_INCLUDES)
  set(checked_sources)
  foreach(folder src tests bench fuzz packaging)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND checked_sources ${found})
  endforeach()
  set(stamp ${PROJECT_BINARY_DIR}/layers/includes-checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${checked_sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that no #include climbs out of its layer with \"..\""
    VERBATIM)
  add_custom_target(include_check DEPENDS ${stamp})
endif()

function(export_layer_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  # Made afresh at every configure, so that a header removed from the sources goes too.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src/${folder}
       ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  foreach(header ${headers})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}/${header} ${root}/${folder}/${header}
         SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
    if(CHECK_INCLUDES)
      add_dependencies(${target} include_check)
    endif()
  endif()
endfunction()
