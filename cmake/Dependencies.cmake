# Everything comes from the distribution's packages; scripts/setup installs them.
find_package(Threads REQUIRED)
find_package(Boost 1.74 CONFIG REQUIRED COMPONENTS chrono filesystem thread)

# Imports a library that ships no CMake package.
function(qorn_import_library name header)
    find_library(QORN_${name}_LIBRARY ${name} REQUIRED)
    find_path(QORN_${name}_INCLUDE_DIR ${header} REQUIRED)
    add_library(external::${name} UNKNOWN IMPORTED)
    set_target_properties(external::${name} PROPERTIES
        IMPORTED_LOCATION ${QORN_${name}_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${QORN_${name}_INCLUDE_DIR})
endfunction()

qorn_import_library(iniparser iniparser/iniparser.h)
qorn_import_library(tinyxml tinyxml.h)
