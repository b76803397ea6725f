# The kinds of target that the project builds. A target takes every source file of its folders.

set(QORN_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <deque> <functional> <list> <map> <memory> <optional> <string> <vector>
    <boost/thread/condition_variable.hpp> <boost/thread/locks.hpp> <boost/thread/mutex.hpp>
    <boost/thread/recursive_mutex.hpp> <boost/thread/thread.hpp>)

# Sets `result` to the source files in and below the given folders.
function(qorn_find_sources result)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# A static library on top of the shared code.
function(qorn_add_archive name)
    qorn_batch_sources(sources ${ARGN})
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC qorn-common)
    target_precompile_headers(${name} REUSE_FROM qorn-common)
endfunction()

# Writes the version script that exports exactly the symbols named in the given lists.
function(qorn_write_version_script script)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
    set(entries "")
    foreach(list IN LISTS ARGN)
        file(STRINGS ${list} symbols REGEX "^[^#]")
        foreach(symbol IN LISTS symbols)
            string(APPEND entries "        \"${symbol}\";\n")
        endforeach()
    endforeach()
    file(CONFIGURE OUTPUT ${script} CONTENT "{\nglobal:\n    extern \"C++\" {\n${entries}    };\nlocal:\n    *;\n};\n")
endfunction()

# One of the three deliverables, from `folder` and its own copy of the shared code.
#
# It exports what `folder`/exports.txt and common/exports.txt name and nothing else: that keeps the singletons of
# two libraries in one process apart, and lets dlclose unload it. Exported functions bind locally, exported data
# does not, because a host program assigns to it. `name`-code holds the same objects for the unit tests.
function(qorn_add_deliverable name folder description)
    set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    qorn_find_sources(sources ${folder})
    file(GLOB exports CONFIGURE_DEPENDS ${folder}/exports.txt)
    if(sources)
        qorn_add_archive(${name}-code ${sources})
        target_link_libraries(${name}-code PUBLIC ${ARGN})
    endif()
    if(NOT exports)
        return()
    endif()

    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    set(lists ${folder}/exports.txt ${CMAKE_CURRENT_SOURCE_DIR}/common/exports.txt)
    qorn_write_version_script(${script} ${lists})

    add_library(${name} SHARED $<TARGET_OBJECTS:${name}-code> $<TARGET_OBJECTS:qorn-common>)
    target_link_libraries(${name} PUBLIC qorn-headers PRIVATE qorn-dependencies ${ARGN})
    target_link_options(${name} PRIVATE
        LINKER:--version-script=${script},--no-undefined,--as-needed,-Bsymbolic-functions)
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${script} QORN_EXPORT_LISTS "${lists}")
    qorn_install_library(${name} "${description}")
endfunction()

# Writes to `file` the path of every program and shared library that the build makes, one a line. Call it once every
# target has been added.
function(qorn_list_linked_files file)
    set(folders ${PROJECT_SOURCE_DIR})
    set(paths "")
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND folders ${subfolders})
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
                string(APPEND paths "$<TARGET_FILE:${target}>\n")
            endif()
        endforeach()
    endwhile()
    file(GENERATE OUTPUT ${file} CONTENT "${paths}")
endfunction()
