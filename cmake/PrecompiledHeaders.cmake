# Ninja rebuilds what is older than its inputs, but a package update gives each header it installs
# the package's time, older than a precompiled header built before: clang then refuses the
# precompiled header for its changed time, and GCC uses it stale. So each build first takes a
# fingerprint of the folders the compiler takes headers from, each header's path, time and size,
# and rewrites a header the precompiled ones include only when that changes: they are rebuilt then.
set(SYSTEM_HEADERS_STAMP ${CMAKE_BINARY_DIR}/system-headers/stamp.h)
set(SYSTEM_HEADERS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/system-headers-stamp.cmake)
set(SYSTEM_HEADERS_OWN "${PROJECT_SOURCE_DIR};${PROJECT_BINARY_DIR}")

# The folders are the compiler's own and those the targets given below take headers from, each
# target's in a file of its own, but for the project's: its headers are newer than what was built
# from them, as Ninja expects.
set(SYSTEM_HEADERS_LISTS ${CMAKE_BINARY_DIR}/system-headers)
add_custom_target(system_headers
    COMMAND ${CMAKE_COMMAND} -DSTAMP=${SYSTEM_HEADERS_STAMP}
            "-DDIRS=${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}" -DLISTS=${SYSTEM_HEADERS_LISTS}
            "-DOWN=${SYSTEM_HEADERS_OWN}" -P ${SYSTEM_HEADERS_SCRIPT}
    BYPRODUCTS ${SYSTEM_HEADERS_STAMP} VERBATIM)

# snake_precompile_headers(TARGET HEADER...): the target's precompiled headers, rebuilt also when
# a header outside the project changes in any way.
function(snake_precompile_headers target)
    file(GENERATE OUTPUT ${SYSTEM_HEADERS_LISTS}/${target}.dirs
        CONTENT "$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,\n>\n")
    target_precompile_headers(${target} PRIVATE ${SYSTEM_HEADERS_STAMP} ${ARGN})
    add_dependencies(${target} system_headers)
endfunction()
