# Boost and the standard library cost the compiler more than most of our files do, so the files of a folder are
# compiled in batches, which is about four times as fast. File-local names must therefore be unique within a folder.
#
# CMake's own unity build would mix folders, and its absolute paths would keep ccache from serving another checkout.
option(QORN_BATCH_SOURCES "Compile the files of a folder in batches" ON)
set(QORN_BATCH_SIZE 10)

# Sets `result` to the files to compile for the given sources.
function(qorn_batch_sources result)
    set(units "")
    set(folders "")
    foreach(source IN LISTS ARGN)
        # A using-directive would reach into the next file, and a load-time constructor would be linked into every
        # test that needs one of its neighbours.
        file(STRINGS ${source} stands_alone REGEX "^using namespace|__attribute__\\(\\(constructor")
        if(stands_alone OR NOT QORN_BATCH_SOURCES)
            list(APPEND units ${source})
            continue()
        endif()
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE name)
        cmake_path(GET name PARENT_PATH folder)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} OUTPUT_VARIABLE path)
        string(REPLACE / - folder ${folder})
        list(APPEND folders ${folder})
        list(APPEND includes_${folder} "#include \"${path}\"")
    endforeach()

    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
        list(LENGTH includes_${folder} count)
        math(EXPR last "${count} - 1")
        foreach(first RANGE 0 ${last} ${QORN_BATCH_SIZE})
            list(SUBLIST includes_${folder} ${first} ${QORN_BATCH_SIZE} batch)
            list(JOIN batch "\n" text)
            set(unit ${CMAKE_CURRENT_BINARY_DIR}/${folder}-${first}.cpp)
            file(CONFIGURE OUTPUT ${unit} CONTENT "${text}\n")
            # The compiler takes an included source file for a header, where file-local types would be a mistake.
            set_source_files_properties(${unit} PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
            list(APPEND units ${unit})
        endforeach()
    endforeach()
    set(${result} ${units} PARENT_SCOPE)
endfunction()
