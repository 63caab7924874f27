# Runs the picture generator into OUTPUT and fails unless it wrote exactly the BMP and icon files
# found in ASSETS, each byte for byte the same. With WRITE set, it puts them into ASSETS instead,
# in place of the ones there: a failed run leaves ASSETS as it was, and a picture the generator
# no longer makes does not linger.
# Usage: cmake [-DEMULATOR=...] [-DWRITE=ON] -DGENERATOR=... -DOUTPUT=... -DASSETS=... -P compare.cmake
# where EMULATOR is what a cross build runs the generator under.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${EMULATOR} ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "spritegen failed: ${status}")
endif()

file(GLOB generated RELATIVE ${OUTPUT} ${OUTPUT}/*.bmp ${OUTPUT}/icon-*.png)
file(GLOB committed RELATIVE ${ASSETS} ${ASSETS}/*.bmp ${ASSETS}/icon-*.png)
if(WRITE)
    if(NOT generated)
        message(FATAL_ERROR "spritegen wrote no pictures into ${OUTPUT}")
    endif()
    list(TRANSFORM committed PREPEND ${ASSETS}/)
    list(TRANSFORM generated PREPEND ${OUTPUT}/)
    file(REMOVE ${committed})
    file(COPY ${generated} DESTINATION ${ASSETS})
    list(LENGTH generated count)
    message(STATUS "${count} pictures written to ${ASSETS}")
    return()
endif()
list(SORT generated)
list(SORT committed)

set(extra ${generated})
list(REMOVE_ITEM extra ${committed})
set(missing ${committed})
list(REMOVE_ITEM missing ${generated})

set(different "")
foreach(name IN LISTS generated)
    if(name IN_LIST committed)
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                                ${OUTPUT}/${name} ${ASSETS}/${name}
                        RESULT_VARIABLE same)
        if(NOT same EQUAL 0)
            list(APPEND different ${name})
        endif()
    endif()
endforeach()

list(LENGTH generated count)
if(extra OR missing OR different OR count EQUAL 0)
    message(FATAL_ERROR "assets/ is out of date; redraw it: cmake --build --preset pictures\n"
                        "  generated but not committed: ${extra}\n"
                        "  committed but not generated: ${missing}\n"
                        "  different: ${different}")
endif()
message(STATUS "all ${count} pictures match")
