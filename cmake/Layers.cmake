# The layers of the source tree, from the bottom: platform (the standard library and POSIX),
# platform_qt (the stand-ins on Qt), the header-only scale_profile, template (pure units),
# template_forms (the windows and start-up), programs. Each layer's target exports only its
# own headers, so that a layer sees the layers it links and no others: an include that runs
# upward, or sideways to a layer not linked, fails to build.
#
# Sources name a header by its folder ("platform/FileIo.h"). A layer's include folder in the
# build tree holds one link, named as its source folder and pointing to it; the layer's
# target exports that include folder alone.
function(export_layer_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
