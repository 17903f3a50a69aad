# What the build looks for, each with the Debian package that has it. Every find in the build
# goes through requisito(), so the configure can write down the packages it looked for
# (requisitos.txt in the build folder) and tests/requisitos.py can hold that list against the
# one README.md names and scripts/instalar installs.

# requisito(<package> <find command> <its arguments>...): the find, REQUIRED, with a failure that
# names the package to install.
macro(requisito paquete orden)
    set_property(GLOBAL APPEND PROPERTY REQUISITOS ${paquete})
    cmake_language(CALL ${orden} ${ARGN})
    # The variable a find_path, find_library or find_program sets, or <Name>_FOUND.
    if("${orden}" STREQUAL "find_package")
        set(_encontrado ${ARGV2}_FOUND)
    else()
        set(_encontrado ${ARGV2})
    endif()
    if(NOT ${_encontrado})
        message(FATAL_ERROR "${ARGV2} not found: install Debian's ${paquete} "
                            "(scripts/instalar programas installs what the programs need)")
    endif()
endmacro()

# What the configure itself needs: CMake, the compiler the presets name and the program of the
# generator they name (Ninja; Make for a tree configured without the presets).
set_property(GLOBAL PROPERTY REQUISITOS cmake)
if(NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(GLOBAL APPEND PROPERTY REQUISITOS g++)
endif()
if(CMAKE_GENERATOR STREQUAL "Ninja")
    set_property(GLOBAL APPEND PROPERTY REQUISITOS ninja-build)
elseif(CMAKE_GENERATOR STREQUAL "Unix Makefiles")
    set_property(GLOBAL APPEND PROPERTY REQUISITOS make)
endif()

# Called last: the list, one package a line, sorted.
function(escribir_requisitos)
    get_property(paquetes GLOBAL PROPERTY REQUISITOS)
    list(REMOVE_DUPLICATES paquetes)
    list(SORT paquetes)
    list(JOIN paquetes "\n" texto)
    file(WRITE "${PROJECT_BINARY_DIR}/requisitos.txt" "${texto}\n")
endfunction()
