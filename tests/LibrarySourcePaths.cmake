# Fails when a built library holds the absolute source folder in a string outside its debug
# sections: a debug build rightly points its debug information at the sources, but what the
# library logs or ships names files from the project root. Allowed are the development
# resource root, a resource folder that an installed build configures empty, and the run path
# into the build tree (which may lie in the source folder) that installing replaces.
#
#   cmake -DLIBRARY=<file> -DSOURCE_DIR=<folder> -DBUILD_DIR=<folder> -DALLOWED=<string>
#         -DOBJCOPY=<program> -DSTRIPPED=<scratch file> -P LibrarySourcePaths.cmake
execute_process(COMMAND "${OBJCOPY}" --strip-debug "${LIBRARY}" "${STRIPPED}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot copy ${LIBRARY} without its debug sections")
endif()
# Only the strings that hold the folder are listed: a library's other bytes may hold list
# separators and brackets that no CMake list survives.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" folder "${SOURCE_DIR}/")
file(STRINGS "${STRIPPED}" texts REGEX "${folder}")
file(REMOVE "${STRIPPED}")

set(offending "")
foreach(text IN LISTS texts)
    string(FIND "${text}" "${BUILD_DIR}/" inBuildTree)
    if(NOT text STREQUAL ALLOWED AND NOT inBuildTree EQUAL 0)
        string(APPEND offending "\n  ${text}")
    endif()
endforeach()
if(offending)
    message(FATAL_ERROR "${LIBRARY} holds the source folder ${SOURCE_DIR}:${offending}")
endif()
