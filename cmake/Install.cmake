# `cmake --install` gives the three libraries, the public headers and a pkg-config file for each library.
include(GNUInstallDirs)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qorn TYPE INCLUDE)

function(qorn_install_library name description)
    # A library that loads another by name then finds the one beside it, wherever the two are installed, and in the
    # build tree alike. Built otherwise, it would carry the space that CMake keeps for the installed path as empty
    # entries, which the loader reads as the working directory.
    set_target_properties(${name} PROPERTIES INSTALL_RPATH $ORIGIN BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${name})

    # The paths are relative to the file, so that the installed tree can be moved into a device's image.
    cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_INCLUDEDIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}
        OUTPUT_VARIABLE includes)
    file(CONFIGURE OUTPUT ${name}.pc @ONLY CONTENT [[
libdir=${pcfiledir}/..
includedir=${libdir}/@includes@

Name: lib@name@
Description: @description@
Version: @PROJECT_VERSION@
Cflags: -I${includedir}
Libs: -L${libdir} -l@name@
]])
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
