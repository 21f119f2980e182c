# Fails, naming each file and line, when an #include in src, tests, bench, fuzz or packaging
# holds "..": a header is named by its layer's folder ("scoring/ResultsReport.h"), never by
# a path that climbs, which could reach a layer the including one does not link.
# Run by the build (cmake/Layers.cmake): cmake -DROOT=<source folder> -DSTAMP=<file> -P ...
set(offences)
foreach(folder src tests bench fuzz packaging)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\.")
    if(NOT hits)
      continue()
    endif()
    file(READ ${source} text)
    file(RELATIVE_PATH name ${ROOT} ${source})
    foreach(hit ${hits})
      string(FIND "${text}" "${hit}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks line)
      math(EXPR line "${line} + 1")
      string(STRIP "${hit}" hit)
      list(APPEND offences "${name}:${line}: ${hit}")
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR
    "An #include holds \"..\"; name the header by its layer's folder "
    "(\"scoring/ResultsReport.h\"), which the layer can see only if it links that layer:\n"
    "  ${listed}")
endif()
file(TOUCH ${STAMP})
