# The Windows programs' version resources, made from the project version so that
# the number is written in one place only (project() in the top CMakeLists.txt).
set(TRASOLIN_PUBLISHER "The Trasolin developers")
set(TRASOLIN_COPYRIGHT "Copyright (c) 2026 ${TRASOLIN_PUBLISHER}. MIT License.")

# Adds a version resource to the program TARGET, with DESCRIPTION as its
# FileDescription.
function(trasolin_version_resource target description)
  set(name ${target})
  set(rc ${CMAKE_BINARY_DIR}/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/pkg/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
