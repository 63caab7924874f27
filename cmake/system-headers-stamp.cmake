# Writes STAMP, a header holding the fingerprint of the headers in the folders DIRS and in those
# the *.dirs files in the folder LISTS name (a folder a line), leaving out those under the folders
# OWN: the path, time and size of each. STAMP is left alone, time and all, while the fingerprint
# stays the same.
set(dirs ${DIRS})
file(GLOB lists "${LISTS}/*.dirs")
foreach(list IN LISTS lists)
    file(STRINGS "${list}" named)
    list(APPEND dirs ${named})
endforeach()
set(kept "")
foreach(dir IN LISTS dirs)
    set(own FALSE)
    foreach(prefix IN LISTS OWN)
        cmake_path(IS_PREFIX prefix "${dir}" NORMALIZE own_here)
        if(own_here)
            set(own TRUE)
        endif()
    endforeach()
    if(NOT own AND IS_DIRECTORY "${dir}")
        list(APPEND kept "${dir}")
    endif()
endforeach()
list(REMOVE_DUPLICATES kept)
if(NOT kept)
    message(FATAL_ERROR "none of the folders ${dirs} holds headers from outside the project")
endif()

execute_process(
    COMMAND find ${kept} ( -type f -o -type l ) -printf "%p %T@ %s %l\n"
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C sort -u
    OUTPUT_VARIABLE listing RESULTS_VARIABLE results)
# A folder find cannot read leaves its headers out of the fingerprint but does not stop the build.
list(GET results 0 listed)
list(GET results 1 sorted)
if(NOT sorted STREQUAL "0")
    message(FATAL_ERROR "the list of the headers in ${kept} could not be sorted: ${sorted}")
elseif(NOT listed STREQUAL "0")
    message(WARNING "not all headers in ${kept} could be listed: ${listed}")
endif()
string(SHA256 fingerprint "${listing}")
set(content "// The headers outside the project, by path, time and size: ${fingerprint}\n")
if(EXISTS "${STAMP}")
    file(READ "${STAMP}" old)
endif()
if(NOT old STREQUAL content)
    file(WRITE "${STAMP}" "${content}")
endif()
